#include "ui/main/LayoutHistory.h"

#include "model/KBLayout.h"

#include <QUndoCommand>
#include <QUndoStack>

// Both states of a step, the one before with the selection the action started on.
class TLayoutHistory::TStep : public QUndoCommand {
public:
    TStep(TLayoutHistory& history, const QString& name, bool typing, const TCellRect& selection,
          TLayoutSnapshot before, TLayoutSnapshot after)
        : QUndoCommand(name), history_(history), typing_(typing), selection_(selection),
          before_(std::move(before)), after_(std::move(after)) {}

    // A write of the same dialog to the same keys continues this step.
    bool ContinuedBy(const QString& name, bool typing, const TCellRect& selection) const {
        return typing_ && typing && name == text() && selection == selection_;
    }
    void SetAfter(const TLayoutSnapshot& after) { after_ = after; }

    void undo() override { history_.Apply(before_, selection_); }

    void redo() override {
        // Pushing a step redoes it: the action has done that already.
        if (std::exchange(pushed_, false))
            return;
        history_.Apply(after_, std::nullopt);
    }

private:
    TLayoutHistory& history_;
    bool typing_;
    bool pushed_ = true;
    TCellRect selection_;
    TLayoutSnapshot before_;
    TLayoutSnapshot after_;
};

TLayoutHistory::TLayoutHistory(TKeyboardManager& manager, TKBLayout& layout, QObject* parent)
    : QObject(parent), manager_(manager), layout_(layout), stack_(new QUndoStack(this)) {
    stack_->setUndoLimit(StepLimit);
}

TLayoutHistory::~TLayoutHistory() = default;

void TLayoutHistory::Start() {
    continuing_ = false;
    last_ = nullptr;
    stack_->clear();
    current_ = TLayoutSnapshot::Take(manager_, layout_);
    if (layout_.Modified())
        stack_->resetClean();
    started_ = true;
    touched_ = false;
}

void TLayoutHistory::NoteChange() {
    if (!restoring_)
        touched_ = true;
}

void TLayoutHistory::BeginStep(const QString& name, bool typing) {
    selectionBefore_ = layout_.Selection();
    touched_ = false;
    // Anything but more typing ends the typing: its state is taken before the action changes
    // the layout.
    if (continuing_ && !last_->ContinuedBy(name, typing, selectionBefore_))
        Settle();
}

void TLayoutHistory::EndStep(const QString& name, bool typing) {
    if (!started_ || !std::exchange(touched_, false))
        return;
    // Typing goes on in the last step: its state is taken once the typing ends, not per key.
    // The saved state stays as it was saved.
    const bool lastIsCurrent = last_ && stack_->index() == stack_->count() &&
                               stack_->command(stack_->count() - 1) == last_;
    if (lastIsCurrent && stack_->cleanIndex() != stack_->index() &&
        last_->ContinuedBy(name, typing, selectionBefore_)) {
        continuing_ = true;
        emit Changed();
        return;
    }
    Settle();
    TLayoutSnapshot after = TLayoutSnapshot::Take(manager_, layout_, &current_);
    if (after.SameContent(current_)) {
        // A change that changed nothing leaves a saved layout saved.
        if (stack_->isClean())
            layout_.ClearModified();
        return;
    }
    TLayoutSnapshot before = std::exchange(current_, after);
    last_ = new TStep(*this, name, typing, selectionBefore_, std::move(before), std::move(after));
    stack_->push(last_);
    emit Changed();
}

void TLayoutHistory::Settle() {
    if (!std::exchange(continuing_, false))
        return;
    current_ = TLayoutSnapshot::Take(manager_, layout_, &current_);
    last_->SetAfter(current_);
}

void TLayoutHistory::MarkSaved() {
    Settle();
    stack_->setClean();
}

void TLayoutHistory::Undo() {
    Settle();
    stack_->undo();
    Moved();
}

void TLayoutHistory::Redo() {
    Settle();
    stack_->redo();
    Moved();
}

void TLayoutHistory::Apply(const TLayoutSnapshot& state,
                           const std::optional<TCellRect>& selection) {
    restoring_ = true;
    try {
        TUpdateLock lock(layout_);
        state.Restore(manager_, layout_);
        if (selection)
            layout_.SetSelection(*selection);
    } catch (...) {
        restoring_ = false;
        throw;
    }
    restoring_ = false;
    current_ = state;
}

void TLayoutHistory::Moved() {
    if (stack_->isClean())
        layout_.ClearModified();
    emit Changed();
}
