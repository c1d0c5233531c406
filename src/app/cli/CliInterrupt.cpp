/*
 * Turns Ctrl+C into a flag that the running job's loop polls, and restores the earlier handling
 * afterwards.
 */
#include "app/cli/CliInterrupt.h"

#include <pthread.h>

namespace {

volatile std::sig_atomic_t interrupted = 0;

extern "C" void OnInterrupt(int) {
    interrupted = 1;
}

} // namespace

TInterruptCatcher::TInterruptCatcher() {
    interrupted = 0;
    sigaction(SIGINT, nullptr, &previous_);
    if (previous_.sa_handler == SIG_IGN)
        return;
    struct sigaction action = {};
    action.sa_handler = OnInterrupt;
    // The first signal restores the default action, so a second one ends the program.
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigset_t interrupt;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    // Unblocked only now, so a waiting interrupt meets the new handler.
    pthread_sigmask(SIG_UNBLOCK, &interrupt, nullptr);
}

TInterruptCatcher::~TInterruptCatcher() {
    sigaction(SIGINT, &previous_, nullptr);
}

bool TInterruptCatcher::Requested() const {
    return interrupted != 0;
}
