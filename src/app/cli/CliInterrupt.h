#pragma once

#include <csignal>

// Ctrl+C asks the job to stop while it lives; a second Ctrl+C ends the program at once. An
// interrupt that came before (and waited, blocked) counts too; an ignored one stays ignored.
class TInterruptCatcher {
public:
    TInterruptCatcher();
    ~TInterruptCatcher();
    TInterruptCatcher(const TInterruptCatcher&) = delete;
    TInterruptCatcher& operator=(const TInterruptCatcher&) = delete;

    bool Requested() const;

private:
    struct sigaction previous_ = {};
};
