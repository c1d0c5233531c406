// The main of the benchmarks that measure the program's own file work: the allocator is set
// up as tastix and tastix-cli set it up.
#include "support/Allocator.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    TuneAllocator();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
