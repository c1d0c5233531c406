#pragma once

#include "ui/sections/SectionFields.h"

#include <QDialog>
#include <memory>

namespace Ui {
class IButtonDialog;
}

class TfmIButtonKey;
class TIButton;
class TIButtonKey;

// "IButton key": the iButton reader section, with its list of keys edited in the iButton key
// dialog. The dialog edits a working copy of the keys and writes everything on OK; Cancel
// leaves the section as it was. The entry last chosen is chosen again at the next opening.
class TfmIButton : public QDialog {
    Q_OBJECT

public:
    TfmIButton(TfmCodes& codes, TfmNotes& notes, TfmIButtonKey& keyDialog, TEditorServices services,
               QWidget* parent = nullptr);
    ~TfmIButton() override;

    // Edits the section; true when the user chose OK.
    bool Execute(TIButton& section);
    // What Execute does before the dialog runs.
    void Open(const TIButton& section);

    // The key list's commands.
    void AddKey();
    void ChangeKey();
    void DeleteKey();
    void DeleteAllKeys();

    int EntryIndex() const { return entryIndex_; }
    const TIButton& WorkingCopy() const { return *copy_; }
    Ui::IButtonDialog& Form() const { return *ui_; }

public slots:
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillKeys();
    void EntryChosen(int row);
    void EnableKeyButtons();
    void Write(TIButton& section) const;
    // The default key for entry 0, else the registered key before it.
    TIButtonKey* EntryKey(int row) const;

    TSectionFields fields_;
    TfmIButtonKey& keyDialog_;
    std::unique_ptr<Ui::IButtonDialog> ui_;
    std::unique_ptr<TIButton> copy_;
    int entryIndex_ = 0;
};
