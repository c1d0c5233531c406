#pragma once

#include <QString>
#include <memory>

class TKBLayout;

// A long device job, run by the operation thread.
class IOperation {
public:
    virtual ~IOperation() = default;
    // Stops the progress tracker, so that the job aborts at its next progress step.
    virtual void Cancel() = 0;
    // Runs the job on the calling thread; raises on failure.
    virtual void Execute() = 0;
    // What the job does, as the busy mark names it ("reading layout to file").
    virtual QString Name() const = 0;
};

using IOperationPtr = std::shared_ptr<IOperation>;

// A job that fills a layout, so that its completion handler can take the result.
class ILayoutOperation {
public:
    virtual ~ILayoutOperation() = default;
    virtual TKBLayout* GetLayout() const = 0;
};
