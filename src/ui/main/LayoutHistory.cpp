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

    int id() const override { return typing_ ? 1 : -1; }

    bool mergeWith(const QUndoCommand* other) override {
        const auto* next = static_cast<const TStep*>(other);
        if (next->text() != text() || !(next->selection_ == selection_))
            return false;
        after_ = next->after_;
        return true;
    }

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

void TLayoutHistory::BeginStep() {
    selectionBefore_ = layout_.Selection();
    touched_ = false;
}

void TLayoutHistory::EndStep(const QString& name, bool typing) {
    if (!started_ || !std::exchange(touched_, false))
        return;
    TLayoutSnapshot after = TLayoutSnapshot::Take(manager_, layout_, &current_);
    if (after.SameContent(current_)) {
        // A change that changed nothing leaves a saved layout saved.
        if (stack_->isClean())
            layout_.ClearModified();
        return;
    }
    TLayoutSnapshot before = std::exchange(current_, after);
    stack_->push(
        new TStep(*this, name, typing, selectionBefore_, std::move(before), std::move(after)));
    emit Changed();
}

void TLayoutHistory::MarkSaved() {
    stack_->setClean();
}

void TLayoutHistory::Undo() {
    stack_->undo();
    Moved();
}

void TLayoutHistory::Redo() {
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
