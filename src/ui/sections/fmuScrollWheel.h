#pragma once

#include "ui/sections/SectionFields.h"

#include <QDialog>
#include <memory>

namespace Ui {
class ScrollWheelDialog;
}

class QLineEdit;
class TScrollWheel;
class TWheelItem;

// "Scroll wheel": codes and sound of the wheel's four actions on two pages. OK closes only
// when every text is valid and then writes them all in one update.
class TfmScrollWheel : public QDialog {
    Q_OBJECT

public:
    TfmScrollWheel(TfmCodes& codes, TfmNotes& notes, TEditorServices services,
                   QWidget* parent = nullptr);
    ~TfmScrollWheel() override;

    // Edits the section; true when the user chose OK.
    bool Execute(TScrollWheel& wheel);
    // What Execute does before the dialog runs.
    void Open(const TScrollWheel& wheel);

    Ui::ScrollWheelDialog& Form() const { return *ui_; }

public slots:
    void accept() override;

private:
    // One action's fields and the page that shows them.
    struct TItemFields {
        TWheelItem* (TScrollWheel::*Item)() const;
        QLineEdit* Codes;
        QLineEdit* Notes;
        QWidget* Page;
    };
    QList<TItemFields> Items() const;

    TSectionFields fields_;
    std::unique_ptr<Ui::ScrollWheelDialog> ui_;
};
