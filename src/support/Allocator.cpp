#include "support/Allocator.h"

#include <cstdlib> // defines __GLIBC__ on glibc
#if defined(__GLIBC__)
#include <malloc.h>
#endif

void TuneAllocator() {
#if defined(__GLIBC__)
    // glibc merges its "fast" lists of freed small blocks whenever a large block is asked
    // for. After a layout or an XML document is freed, that merging took a third of the
    // time of saving and loading a large layout. Small blocks still come from the
    // per-thread cache without these lists.
    mallopt(M_MXFAST, 0);
#endif
}
