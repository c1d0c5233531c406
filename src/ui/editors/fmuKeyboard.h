#pragma once

#include "ui/editors/EditorServices.h"

#include <QDialog>
#include <memory>

namespace Ui {
class KeyboardDialog;
}

class TKBLayout;
class TKeyboard;
class TKeyboards;

// "Keyboard model": binds a layout to another keyboard model, which rebuilds its keys
// (their content stays with their logical numbers). A model without room for some layers,
// the reader or key lock positions of the layout is bound only once the user agrees to lose
// them; otherwise the dialog stays open.
class TfmKeyboard : public QDialog {
    Q_OBJECT

public:
    TfmKeyboard(const TKeyboards& keyboards, TEditorServices services, QWidget* parent = nullptr);
    ~TfmKeyboard() override;

    // Shows the models with the layout's one selected; on OK binds the chosen one.
    bool Execute(TKBLayout& layout);
    // What Execute does before and after the dialog runs.
    void Open(const TKBLayout& layout);
    void Apply(TKBLayout& layout) const;
    // The ID of the chosen model; -1 without one.
    int ChosenID() const;

    Ui::KeyboardDialog& Form() const { return *ui_; }

public slots:
    void accept() override;

private:
    const TKeyboards& keyboards_;
    TEditorServices services_;
    std::unique_ptr<Ui::KeyboardDialog> ui_;
    const TKBLayout* layout_ = nullptr;
};

// What binding `layout` to `keyboard` removes from it, one phrase each ("layers 3 to 4",
// "the magnetic stripe reader"); empty when nothing goes.
QStringList PartsRemovedByModel(const TKBLayout& layout, const TKeyboard& keyboard);
