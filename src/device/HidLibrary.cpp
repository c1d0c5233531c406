/*
 * Starts hidapi once per process, whichever thread comes first, and raises the error again on
 * later calls if that start failed.
 */
#include "device/HidLibrary.h"

#include "support/Error.h"

#include <hidapi.h>
#include <mutex>

namespace HidLibrary {

void Init() {
    static std::once_flag once;
    static int result = 0;
    std::call_once(once, [] { result = hid_init(); });
    if (result != 0)
        throw EError(QStringLiteral("Error loading library hidapi-hidraw"));
}

} // namespace HidLibrary
