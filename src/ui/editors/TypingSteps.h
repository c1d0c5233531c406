#pragma once

#include "ui/editors/EditorServices.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

// The undo steps of an editing dialog's writes, as a user sees them: typing in one text field
// is one step, and moving to another field or using another control starts the next one.
// Every write is a step named after the dialog.
class TTypingSteps : public QObject {
    Q_OBJECT

public:
    TTypingSteps(const TEditorServices& services, QObject* parent);

    // A write of what was typed into `field`: it continues the step of the field's typing
    // until the field gets the focus anew or another write comes between.
    bool Typed(QWidget& field, const std::function<void()>& write);
    // A write of any other control: a step of its own.
    bool Other(const std::function<void()>& write);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Run(int typing, const std::function<void()>& write);

    TEditorServices services_;
    QPointer<QWidget> field_; // the field whose typing goes on
    int typing_ = 0;
};
