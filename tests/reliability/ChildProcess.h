#pragma once

#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>
#include <sys/types.h>

// How a child process ended and what it cost.
struct TChildResult {
    bool Exited = false; // ended on its own (else by a signal)
    int ExitCode = -1;
    int Signal = 0;
    bool TimedOut = false; // killed because it outran the wait
    double CpuSeconds = 0; // user and system time
    double WallSeconds = 0;
    long MaxRssKb = 0; // peak resident memory
};

// A program run with its output in files, ended by SIGKILL when asked, and reaped with its
// resource use; QProcess reports neither the signal time nor the memory.
class TChildProcess {
public:
    // Environment overrides are "NAME=value" entries added to this process's environment.
    TChildProcess(const QString& program, const QStringList& arguments, const QString& outFile,
                  const QString& errFile, const QStringList& environment = {});
    ~TChildProcess();
    TChildProcess(const TChildProcess&) = delete;
    TChildProcess& operator=(const TChildProcess&) = delete;

    pid_t Pid() const { return pid_; }
    void Kill();
    // Nothing while the child runs.
    std::optional<TChildResult> TryWait();
    // Kills the child when it has not ended within the time-out.
    TChildResult Wait(std::chrono::milliseconds timeout);

private:
    TChildResult Reap(int options);

    pid_t pid_ = -1;
    std::chrono::steady_clock::time_point start_;
    std::optional<TChildResult> result_;
    bool killedForTime_ = false;
};

// Runs the program to its end (killed after the time-out) with its output in the files.
TChildResult RunChild(const QString& program, const QStringList& arguments, const QString& outFile,
                      const QString& errFile, std::chrono::milliseconds timeout,
                      const QStringList& environment = {});
