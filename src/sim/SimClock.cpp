/*
 * Measures milliseconds since construction and puts the calling thread to sleep.
 */
#include "sim/SimClock.h"

#include <QThread>

TSystemSimClock::TSystemSimClock() {
    timer_.start();
}

int64_t TSystemSimClock::NowMs() const {
    return timer_.elapsed();
}

void TSystemSimClock::SleepMs(int64_t ms) {
    // A negative wait cast to unsigned would become a huge one.
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}
