/*
 * Runs one job on several keyboards in parallel, with an entry for each that holds its manager,
 * layout, progress and worker thread. Start gives each worker an operation that asks for the
 * program information and then calls the job. When it ends, a callback records the time, marks the
 * entry done and wakes WaitFor. Layouts must be filled by CopyLayout before Start, as the workers
 * use them from then on.
 */
#include "manager/KeyboardBatch.h"

#include "device/KeyboardDriver.h"
#include "manager/DeviceSource.h"
#include "manager/KeyboardManager.h"
#include "manager/Operations.h"
#include "manager/Progress.h"
#include "model/KBLayout.h"
#include "support/LogFile.h"

namespace {

// The one keyboard a batch manager talks to, standing where the PS/2 entry would.
class TSingleDeviceSource : public IDeviceSource {
public:
    explicit TSingleDeviceSource(IKeyboardDevicePtr device) : device_(std::move(device)) {}
    IKeyboardDevicePtr CreatePS2Device(TKeyboardDevices&) override { return device_; }
    void FillDevices(TKeyboardDevices& devices) override {
        // Cleared first, so that filling the same list again does not list the keyboard twice.
        devices.Clear();
        devices.Add(device_);
    }

private:
    IKeyboardDevicePtr device_;
};

} // namespace

// The order of the fields matters: Manager keeps a reference to Progress, which must therefore be
// built before it and destroyed after it. The fields after Thread are destroyed before it, so the
// worker must have ended by then; the batch's destructor sees to that.
struct TKeyboardBatch::TEntry {
    TEntry(TKeyboardManager& source, const IKeyboardDevicePtr& device)
        : Device(device), Manager(source.DataDir(), source.Settings(), source.Log(),
                                  std::make_shared<TSingleDeviceSource>(device), &Progress),
          Thread(&source.Log()) {
        // Only the models: the merged code table stays the source's, installed for the process.
        Manager.LoadKeyboards(Manager.GetKeyboardPath(), false);
        // The driver alone: a batch leaves the remembered keyboard of the settings alone.
        Manager.KeyboardDriver().SetDevice(device);
        Manager.SetBackupDir(source.BackupDir());
        Layout = Manager.CreateLayout();
    }

    IKeyboardDevicePtr Device;
    TProgress Progress;
    TKeyboardManager Manager;
    // Owned by Manager's layouts, so it is not deleted here.
    TKBLayout* Layout = nullptr;
    TOperationThread Thread;
    mutable std::mutex Mutex; // the fields below, which the worker fills
    TDeviceInfo Info;
    bool HasInfo = false;
    std::chrono::steady_clock::time_point Started;
    std::chrono::milliseconds Time{0};
    bool Done = false;
};

namespace {

class TBatchOperation : public TManagerOperation {
public:
    using TOnInfo = std::function<void(const TDeviceInfo&)>;
    TBatchOperation(TKeyboardManager& manager, TKBLayout& layout, TKeyboardBatch::TJob job,
                    TOnInfo onInfo)
        : TManagerOperation(manager), layout_(layout), job_(std::move(job)),
          onInfo_(std::move(onInfo)) {}
    void Execute() override {
        // Asked and stored before the job, so that a keyboard whose job fails can still be named
        // by model and version. If the question itself throws, the job does not run.
        onInfo_(manager_.Driver().GetProgramInfo());
        job_(manager_, layout_);
    }
    QString Name() const override { return QStringLiteral("working on the keyboard"); }

private:
    TKBLayout& layout_;
    TKeyboardBatch::TJob job_;
    TOnInfo onInfo_;
};

} // namespace

TKeyboardBatch::TKeyboardBatch(TKeyboardManager& source,
                               const std::vector<IKeyboardDevicePtr>& devices) {
    for (const IKeyboardDevicePtr& device : devices)
        entries_.push_back(std::make_unique<TEntry>(source, device));
}

TKeyboardBatch::~TKeyboardBatch() {
    // All are told to stop before the first wait, so that the keyboards wind down together. The
    // waits are needed because the workers use the entries, which are destroyed next.
    Abort();
    for (const auto& entry : entries_)
        entry->Thread.Wait();
}

TKeyboardManager& TKeyboardBatch::Manager(int index) const {
    return entries_.at(index)->Manager;
}

TProgress& TKeyboardBatch::Progress(int index) const {
    return entries_.at(index)->Progress;
}

TKBLayout& TKeyboardBatch::Layout(int index) const {
    return *entries_.at(index)->Layout;
}

void TKeyboardBatch::CopyLayout(TKBLayout& layout) {
    if (entries_.empty())
        return;
    // Converted to text once; every keyboard reads its own copy.
    const QByteArray text = entries_.front()->Manager.LayoutToText(layout);
    for (const auto& entry : entries_)
        entry->Manager.LayoutFromText(*entry->Layout, text);
}

void TKeyboardBatch::Start(const TJob& job) {
    for (const auto& entry : entries_) {
        // The entries are held by pointer, so this reference stays good in the callbacks after the
        // loop has moved on.
        TEntry& e = *entry;
        e.Progress.Reset();
        // Set before the thread starts, so the callback can read it without the lock.
        e.Started = std::chrono::steady_clock::now();
        e.Thread.SetOnComplete([this, &e](TOperationThread&, const IOperationPtr&) {
            {
                // This lock ends with its block, before endedMutex_ is taken. WaitFor takes the
                // two in the opposite order, so holding both here could deadlock.
                std::lock_guard lock(e.Mutex);
                e.Time = std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::steady_clock::now() - e.Started);
                e.Done = true;
            }
            // Taken although Done is already set: a waiter that has just found a job unfinished
            // holds this lock until it sleeps, so the signal cannot fall in between and be lost.
            std::lock_guard lock(endedMutex_);
            ended_.notify_all();
        });
        e.Thread.Start(std::make_shared<TBatchOperation>(e.Manager, *e.Layout, job,
                                                         [&e](const TDeviceInfo& info) {
                                                             std::lock_guard lock(e.Mutex);
                                                             e.Info = info;
                                                             e.HasInfo = true;
                                                         }));
    }
}

bool TKeyboardBatch::WaitFor(std::chrono::milliseconds time) {
    // Called with endedMutex_ held; takes each entry's lock in turn. An empty batch counts as done
    // at once.
    const auto allDone = [this] {
        for (const auto& entry : entries_) {
            std::lock_guard lock(entry->Mutex);
            if (!entry->Done)
                return false;
        }
        return true;
    };
    std::unique_lock lock(endedMutex_);
    if (!ended_.wait_for(lock, time, allDone))
        return false;
    // A worker may have set Done and still be waiting for endedMutex_ to signal its end. Waiting
    // for that thread with the lock held would never finish.
    lock.unlock();
    for (const auto& entry : entries_)
        entry->Thread.Wait();
    return true;
}

void TKeyboardBatch::Abort() {
    for (const auto& entry : entries_)
        entry->Progress.Abort();
}

TKeyboardBatch::TResult TKeyboardBatch::Result(int index) const {
    const TEntry& e = *entries_.at(index);
    TResult result;
    // Two keyboards of one model share a display name; their paths tell them apart.
    result.Device =
        e.Device->GetPath().isEmpty() ? e.Device->GetDisplayName() : e.Device->GetPath();
    result.State = e.Thread.State();
    result.Message = e.Thread.ErrorText();
    // Guards the fields the worker fills. Without an answer from the keyboard the model stays 0
    // and the version empty; the time stays 0 until the job ends.
    std::lock_guard lock(e.Mutex);
    if (e.HasInfo) {
        result.Model = e.Info.Model;
        result.Version = e.Info.VersionText;
        result.VersionWord = e.Info.Version;
    }
    result.Time = e.Time;
    return result;
}
