#pragma once

#include "ui/sections/SectionFields.h"

#include <QDialog>
#include <memory>

namespace Ui {
class KeyLockDialog;
}

class TKeyLock;

// "Keyboard keylock": what each position of the key lock does. The dialog edits a working
// copy of the section, position by position, and copies it back on OK; Cancel leaves the
// section as it was. The position last shown is shown again at the next opening.
class TfmKeyLock : public QDialog {
    Q_OBJECT

public:
    TfmKeyLock(TfmCodes& codes, TfmNotes& notes, TEditorServices services,
               QWidget* parent = nullptr);
    ~TfmKeyLock() override;

    // Edits the section; true when the user chose OK.
    bool Execute(TKeyLock& keyLock);
    // What Execute does before the dialog runs.
    void Open(const TKeyLock& keyLock);
    // Shows another position, after storing the shown one; an invalid text keeps it shown.
    void ChoosePosition(int index);

    int PositionIndex() const { return positionIndex_; }
    const TKeyLock& WorkingCopy() const { return *copy_; }
    Ui::KeyLockDialog& Form() const { return *ui_; }

public slots:
    void accept() override;

private:
    void ShowPosition(int index);
    bool StorePosition();
    // Whether the shown position's action is "Macros", the only one with codes to send.
    bool SendsCodes() const;
    void EnableCodes();

    TSectionFields fields_;
    std::unique_ptr<Ui::KeyLockDialog> ui_;
    std::unique_ptr<TKeyLock> copy_;
    int positionIndex_ = 0;
};
