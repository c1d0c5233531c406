/*
 * Blocks the calling thread for the requested time; zero and negative times return at once, since
 * the unsigned cast would turn -1 into an enormous wait.
 */
#include "device/DeviceClock.h"

#include <QThread>

void TSystemDeviceClock::SleepMs(int ms) {
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}
