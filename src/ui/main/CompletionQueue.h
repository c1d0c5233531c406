#pragma once

#include "manager/OperationThread.h"

#include <QObject>
#include <mutex>

// Hands the end of a device job to the GUI thread: the operation thread's completion call is
// queued there. Once closed, calls still queued or yet to come are dropped, which lets a
// waiting worker go on, so a window can go away while a job winds down.
class TCompletionQueue {
public:
    TCompletionQueue();
    ~TCompletionQueue();
    TCompletionQueue(const TCompletionQueue&) = delete;
    TCompletionQueue& operator=(const TCompletionQueue&) = delete;

    TOperationThread::TDelivery Delivery();
    void Close();

private:
    std::mutex mutex_;
    QObject* context_; // lives on the GUI thread; its queued calls die with it
};
