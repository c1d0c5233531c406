#pragma once

#include "model/CellRect.h"
#include "model/LayoutState.h"

#include <QObject>
#include <QString>
#include <optional>

class QUndoStack;
class TKBLayout;

// The undo history of one document. A user action (a command, or a write of an editing
// dialog) is one step however many changes it made: the layout is compared after the action
// with its state after the step before, and a difference becomes a step holding both states.
// Undo and redo give the layout one of those states back; they change the document only.
// The layout's modified mark follows the history: back at the saved state, it is cleared.
class TLayoutHistory : public QObject {
    Q_OBJECT

public:
    // The steps kept; the oldest goes when one more is made.
    static constexpr int StepLimit = 100;

    explicit TLayoutHistory(TKBLayout& layout, QObject* parent = nullptr);
    ~TLayoutHistory() override;

    QUndoStack& Stack() const { return *stack_; }

    // Starts the history at the layout as it is now, without steps. That state counts as the
    // saved one unless the layout is marked modified.
    void Start();
    // To be called on every change notification of the layout.
    void NoteChange();
    // An action called `name` begins; `typing` is not 0 for what was typed into a field of an
    // editing dialog, the same number while the typing goes on.
    void BeginStep(const QString& name, int typing);
    // The action has ended: what it changed becomes a step called `name`. Typing continues
    // the last step when that one has the same name and typing and began on the same
    // selection, so that typing a caption is one step; the state after it is taken when
    // something else happens.
    void EndStep(const QString& name, int typing);
    // The layout was written to its file: this is the saved state now.
    void MarkSaved();

    void Undo();
    void Redo();

signals:
    // A step was made, undone or redone.
    void Changed();

private:
    class TStep;

    // `withPlaces`: the step moved the model's keys, so going back moves them back.
    void Apply(const TLayoutState& state, const std::optional<TCellRect>& selection,
               bool withPlaces);
    // Takes the state after a step that typing continued.
    void Settle();
    void Moved();

    TKBLayout& layout_;
    QUndoStack* stack_;
    TLayoutState current_;
    TCellRect selectionBefore_;
    bool started_ = false;
    bool touched_ = false;
    bool restoring_ = false;
    // The step made last (the stack owns it), which typing may continue.
    TStep* last_ = nullptr;
    bool continuing_ = false;
};
