/*
 * Starts a program with posix_spawn, sends its output to files and collects its exit state and
 * resource use. The constructor starts the child, TryWait and Wait poll for its end, and Reap
 * alone stores result_. Once result_ is set the process id is no longer used, because the system
 * may give it to another process.
 */
#include "ChildProcess.h"

#include <QByteArray>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// argv and envp for posix_spawn, owning their strings.
class TCStrings {
public:
    explicit TCStrings(const QStringList& texts) {
        // All strings are stored before any pointer is taken: a growing vector moves its strings,
        // and a short string keeps its characters inside the object, so earlier pointers would
        // dangle.
        for (const QString& text : texts)
            strings_.push_back(text.toLocal8Bit().toStdString());
        for (std::string& text : strings_)
            pointers_.push_back(text.data());
        // posix_spawn finds the end of both arrays by this null pointer.
        pointers_.push_back(nullptr);
    }
    char* const* Data() { return pointers_.data(); }

private:
    std::vector<std::string> strings_;
    std::vector<char*> pointers_;
};

QStringList Environment(const QStringList& overrides) {
    QStringList result;
    for (char** entry = environ; *entry; ++entry) {
        const QString text = QString::fromLocal8Bit(*entry);
        // The name is compared together with its '=', so an override "HOMEPAGE=x" does not drop an
        // inherited "HOME=/root".
        const QString name = text.section(QLatin1Char('='), 0, 0) + QLatin1Char('=');
        bool replaced = false;
        for (const QString& override : overrides)
            replaced = replaced || override.startsWith(name);
        if (!replaced)
            result << text;
    }
    return result + overrides;
}

double Seconds(const timeval& time) {
    return double(time.tv_sec) + double(time.tv_usec) / 1e6;
}

} // namespace

TChildProcess::TChildProcess(const QString& program, const QStringList& arguments,
                             const QString& outFile, const QString& errFile,
                             const QStringList& environment)
    : start_(std::chrono::steady_clock::now()) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray out = outFile.isEmpty() ? QByteArray("/dev/null") : outFile.toLocal8Bit();
    const QByteArray err = errFile.isEmpty() ? QByteArray("/dev/null") : errFile.toLocal8Bit();
    // The child reads end of file at once instead of waiting on the terminal of the parent.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.constData(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.constData(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    TCStrings argv(QStringList{program} + arguments);
    TCStrings envp(Environment(environment));
    // The error comes back as the return value, not in errno. The program is a path, since
    // posix_spawn does not search PATH.
    const int error = posix_spawn(&pid_, program.toLocal8Bit().constData(), &actions, nullptr,
                                  argv.Data(), envp.Data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        throw std::runtime_error("Cannot start " + program.toStdString() + ": " +
                                 std::string(strerror(error)));
}

// A child not yet reaped is killed and waited for, so neither a running process nor a zombie
// outlives the object.
TChildProcess::~TChildProcess() {
    if (!result_) {
        Kill();
        Reap(0);
    }
}

void TChildProcess::Kill() {
    if (!result_)
        ::kill(pid_, SIGKILL);
}

// With options 0 this blocks until the child ends. With WNOHANG a running child makes wait4 return
// 0, so result_ stays empty and TryWait reports nothing.
TChildResult TChildProcess::Reap(int options) {
    int status = 0;
    rusage usage{};
    pid_t pid;
    do {
        pid = wait4(pid_, &status, options, &usage);
    } while (pid < 0 && errno == EINTR);
    if (pid != pid_)
        return {};
    TChildResult result;
    result.Exited = WIFEXITED(status);
    // An exit with code 3 gives ExitCode 3 and Signal 0; a SIGKILL gives ExitCode -1 and Signal 9.
    result.ExitCode = result.Exited ? WEXITSTATUS(status) : -1;
    result.Signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    result.TimedOut = killedForTime_;
    result.CpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    result.WallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    result.MaxRssKb = usage.ru_maxrss;
    result_ = result;
    return result;
}

std::optional<TChildResult> TChildProcess::TryWait() {
    if (!result_)
        Reap(WNOHANG);
    return result_;
}

TChildResult TChildProcess::Wait(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!TryWait()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            // Set before Reap, which copies it into the result.
            killedForTime_ = true;
            Kill();
            return Reap(0);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return *result_;
}

TChildResult RunChild(const QString& program, const QStringList& arguments, const QString& outFile,
                      const QString& errFile, std::chrono::milliseconds timeout,
                      const QStringList& environment) {
    TChildProcess child(program, arguments, outFile, errFile, environment);
    return child.Wait(timeout);
}
