#pragma once

#include <ctime>

// Milliseconds of processor time this thread has used: steadier than the wall clock on a
// machine shared with other work, and the measure the benchmarks' limits are stated in.
inline double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}
