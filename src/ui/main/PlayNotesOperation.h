#pragma once

#include "manager/Operation.h"

#include <QString>

class TKeyboardManager;

// Plays a melody, given as notes text, on the keyboard.
class TPlayNotesOperation : public IOperation {
public:
    TPlayNotesOperation(TKeyboardManager& manager, QString notesText)
        : manager_(manager), notesText_(std::move(notesText)) {}
    void Cancel() override {}
    void Execute() override;
    QString Name() const override { return QStringLiteral("playing melody"); }

private:
    TKeyboardManager& manager_;
    QString notesText_;
};
