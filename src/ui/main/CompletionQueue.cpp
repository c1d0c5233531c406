/*
 * Posts calls from a worker to an object on the thread that built the queue; closing deletes that
 * object, and Qt drops its pending calls.
 */
#include "ui/main/CompletionQueue.h"

TCompletionQueue::TCompletionQueue() : context_(new QObject) {}

TCompletionQueue::~TCompletionQueue() {
    Close();
}

TOperationThread::TDelivery TCompletionQueue::Delivery() {
    // The returned function keeps a pointer to this queue, which must outlive it.
    return [this](std::function<void()> call) {
        // The lock keeps Close from deleting the context between the test and the post.
        std::lock_guard lock(mutex_);
        if (context_)
            QMetaObject::invokeMethod(context_, std::move(call), Qt::QueuedConnection);
    };
}

void TCompletionQueue::Close() {
    std::lock_guard lock(mutex_);
    delete context_;
    context_ = nullptr;
}
