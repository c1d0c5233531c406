#pragma once

#include "manager/LayoutSnapshot.h"
#include "model/CellRect.h"

#include <QObject>
#include <QString>
#include <optional>

class QUndoStack;
class TKBLayout;
class TKeyboardManager;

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

    TLayoutHistory(TKeyboardManager& manager, TKBLayout& layout, QObject* parent = nullptr);
    ~TLayoutHistory() override;

    QUndoStack& Stack() const { return *stack_; }

    // Starts the history at the layout as it is now, without steps. That state counts as the
    // saved one unless the layout is marked modified.
    void Start();
    // To be called on every change notification of the layout.
    void NoteChange();
    // An action called `name` begins.
    void BeginStep(const QString& name, bool typing);
    // The action has ended: what it changed becomes a step called `name`. A write of an
    // editing dialog (`typing`) continues the last step when that one has the same name and
    // began on the same selection, so that typing a caption is one step; the state after it
    // is taken when something else happens.
    void EndStep(const QString& name, bool typing);
    // The layout was written to its file: this is the saved state now.
    void MarkSaved();

    void Undo();
    void Redo();

signals:
    // A step was made, undone or redone.
    void Changed();

private:
    class TStep;

    void Apply(const TLayoutSnapshot& state, const std::optional<TCellRect>& selection);
    // Takes the state after a step that typing continued.
    void Settle();
    void Moved();

    TKeyboardManager& manager_;
    TKBLayout& layout_;
    QUndoStack* stack_;
    TLayoutSnapshot current_;
    TCellRect selectionBefore_;
    bool started_ = false;
    bool touched_ = false;
    bool restoring_ = false;
    // The step made last (the stack owns it), which typing may continue.
    TStep* last_ = nullptr;
    bool continuing_ = false;
};
