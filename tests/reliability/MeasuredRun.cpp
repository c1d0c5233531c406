// Runs a program and reports what it cost. A child's peak memory counts the memory of the
// process it was spawned from, so the tests start this small program, which then forks the
// measured one from its own small image.
//   measured_run REPORT TIMEOUT_MS PROGRAM [ARGUMENT...]
// REPORT receives "exited code signal timedout cpu_seconds max_rss_kb".
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

double Seconds(const timeval& time) {
    return double(time.tv_sec) + double(time.tv_usec) / 1e6;
}

double Now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fputs("usage: measured_run REPORT TIMEOUT_MS PROGRAM [ARGUMENT...]\n", stderr);
        return 2;
    }
    const double deadline = Now() + std::atof(argv[2]) / 1000;
    const pid_t pid = fork();
    if (pid < 0)
        return 2;
    if (pid == 0) {
        execv(argv[3], argv + 3);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    bool timedOut = false;
    while (wait4(pid, &status, WNOHANG, &usage) == 0) {
        if (!timedOut && Now() > deadline) {
            timedOut = true;
            kill(pid, SIGKILL);
        }
        usleep(500);
    }
    FILE* report = std::fopen(argv[1], "w");
    if (!report)
        return 2;
    std::fprintf(report, "%d %d %d %d %.6f %ld\n", WIFEXITED(status) ? 1 : 0,
                 WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                 WIFSIGNALED(status) ? WTERMSIG(status) : 0, timedOut ? 1 : 0,
                 Seconds(usage.ru_utime) + Seconds(usage.ru_stime), usage.ru_maxrss);
    std::fclose(report);
    return 0;
}
