#include "ui/main/LayoutHistory.h"

#include "model/KBLayout.h"

#include <QUndoCommand>
#include <QUndoStack>

// Both states of a step, the one before with the selection the action started on.
class TLayoutHistory::TStep : public QUndoCommand {
public:
    TStep(TLayoutHistory& history, const QString& name, int typing, const TCellRect& selection,
          TLayoutState before, TLayoutState after)
        : QUndoCommand(name), history_(history), typing_(typing), selection_(selection),
          before_(std::move(before)), after_(std::move(after)) {}

    // More of the same typing into the same keys continues this step.
    bool ContinuedBy(const QString& name, int typing, const TCellRect& selection) const {
        return typing_ != 0 && typing == typing_ && name == text() && selection == selection_;
    }
    const TLayoutState& Before() const { return before_; }
    void SetAfter(const TLayoutState& after) { after_ = after; }

    void undo() override { history_.Apply(before_, selection_, after_.MovedPlaces(before_)); }

    void redo() override {
        // Pushing a step redoes it: the action has done that already.
        if (std::exchange(pushed_, false))
            return;
        history_.Apply(after_, std::nullopt, after_.MovedPlaces(before_));
    }

private:
    TLayoutHistory& history_;
    int typing_;
    bool pushed_ = true;
    TCellRect selection_;
    TLayoutState before_;
    TLayoutState after_;
};

TLayoutHistory::TLayoutHistory(TKBLayout& layout, QObject* parent)
    : QObject(parent), layout_(layout), stack_(new QUndoStack(this)) {
    stack_->setUndoLimit(StepLimit);
}

TLayoutHistory::~TLayoutHistory() = default;

void TLayoutHistory::Start() {
    continuing_ = false;
    last_ = nullptr;
    stack_->clear();
    current_ = TLayoutState::Take(layout_);
    if (layout_.Modified())
        stack_->resetClean();
    started_ = true;
    touched_ = false;
}

void TLayoutHistory::NoteChange() {
    if (!restoring_)
        touched_ = true;
}

void TLayoutHistory::BeginStep(const QString& name, int typing) {
    selectionBefore_ = layout_.Selection();
    touched_ = false;
    // Anything but more typing ends the typing: its state is taken before the action changes
    // the layout.
    if (continuing_ && !last_->ContinuedBy(name, typing, selectionBefore_))
        Settle();
    // The model's keys are shared by its layouts: where another layout's test layout put them
    // is where this one's steps start from, so that undo here never moves them back.
    current_.RenewPlaces();
}

void TLayoutHistory::EndStep(const QString& name, int typing) {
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
    TLayoutState after = TLayoutState::Take(layout_, &current_);
    if (after.SameContent(current_)) {
        current_ = std::move(after);
        // A change that changed nothing leaves a saved layout saved.
        if (stack_->isClean())
            layout_.ClearModified();
        return;
    }
    TLayoutState before = std::exchange(current_, after);
    last_ = new TStep(*this, name, typing, selectionBefore_, std::move(before), std::move(after));
    stack_->push(last_);
    emit Changed();
}

void TLayoutHistory::Settle() {
    if (!std::exchange(continuing_, false))
        return;
    current_ = TLayoutState::Take(layout_, &current_);
    if (current_.SameContent(last_->Before())) {
        // Typing that ended where it began (the field's own undo took it back) is no step:
        // an obsolete command leaves the stack unapplied.
        last_->setObsolete(true);
        stack_->undo();
        last_ = nullptr;
        return;
    }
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

void TLayoutHistory::Apply(const TLayoutState& state, const std::optional<TCellRect>& selection,
                           bool withPlaces) {
    restoring_ = true;
    try {
        TUpdateLock lock(layout_);
        state.Restore(layout_, withPlaces);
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
