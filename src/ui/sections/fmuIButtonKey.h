#pragma once

#include "ui/sections/SectionFields.h"

#include <QDialog>
#include <memory>

namespace Ui {
class IButtonKeyDialog;
}

class TIButtonKey;

// "IButton key": the number, action, codes and sound of one iButton key. OK closes only when
// every field is valid, so the key is written whole or not at all.
class TfmIButtonKey : public QDialog {
    Q_OBJECT

public:
    TfmIButtonKey(TfmCodes& codes, TfmNotes& notes, TEditorServices services,
                  QWidget* parent = nullptr);
    ~TfmIButtonKey() override;

    // Edits the key; true when the user chose OK.
    bool Execute(TIButtonKey& key);
    // What Execute does before the dialog runs.
    void Open(TIButtonKey& key);

    Ui::IButtonKeyDialog& Form() const { return *ui_; }

public slots:
    void accept() override;

private:
    bool CheckNumber();

    TSectionFields fields_;
    std::unique_ptr<Ui::IButtonKeyDialog> ui_;
    TIButtonKey* key_ = nullptr;
};
