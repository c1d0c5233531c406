#pragma once

#include "support/Error.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <grp.h>
#include <memory>
#include <pwd.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// Another running program, for what only a second process shows (device locks, a user
// without root's rights): a forked child runs `action` and reports its result or the
// message of the error it raised.
class TChildProcess {
public:
    using TAction = std::function<QString()>;

    // Runs `action` in a child that then exits; returns its report. asNobody: the child
    // gives up root's rights first.
    static QString Run(const TAction& action, bool asNobody = false) {
        TChildProcess child(action, asNobody, false);
        return child.Report();
    }

    // Runs `action` in a child that stays alive afterwards until killed.
    static std::unique_ptr<TChildProcess> Hold(const TAction& action) {
        return std::unique_ptr<TChildProcess>(new TChildProcess(action, false, true));
    }

    ~TChildProcess() { Kill(); }

    const QString& Report() const { return report_; }

    // Ends the child the hard way, as a crash would, and waits for it.
    void Kill() {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }

private:
    TChildProcess(const TAction& action, bool asNobody, bool stay) {
        int fds[2];
        if (::pipe(fds) != 0)
            throw EError(QStringLiteral("pipe failed"));
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            const QByteArray report = RunAction(action, asNobody).toUtf8() + '\0';
            if (::write(fds[1], report.constData(), report.size()) < 0)
                ::_exit(1);
            if (stay)
                for (;;)
                    ::pause();
            ::_exit(0);
        }
        ::close(fds[1]);
        QByteArray report;
        char c;
        while (::read(fds[0], &c, 1) == 1 && c != '\0')
            report.append(c);
        ::close(fds[0]);
        report_ = QString::fromUtf8(report);
        if (!stay) {
            ::waitpid(pid_, nullptr, 0);
            pid_ = 0;
        }
    }

    static QString RunAction(const TAction& action, bool asNobody) {
        try {
            // Without root's rights the child is as unprivileged as it gets already.
            if (asNobody && ::geteuid() == 0) {
                const passwd* nobody = ::getpwnam("nobody");
                if (!nobody || ::setgroups(0, nullptr) != 0 || ::setgid(nobody->pw_gid) != 0 ||
                    ::setuid(nobody->pw_uid) != 0)
                    return QStringLiteral("cannot become nobody");
            }
            return action();
        } catch (const EError& e) {
            return e.Message();
        }
    }

    pid_t pid_ = 0;
    QString report_;
};
