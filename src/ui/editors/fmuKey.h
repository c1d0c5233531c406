#pragma once

#include "model/KBLayoutLink.h"
#include "ui/editors/EditorServices.h"
#include "ui/editors/KeyEditor.h"

#include <QDialog>
#include <memory>

namespace Ui {
class KeyDialog;
}

class QLineEdit;
class TfmCodes;
class TfmNotes;
class TTypingSteps;

// "Key": what the selected keys of the active layout send and sound. Not modal and kept on
// top; it follows the active document and its selection while it is visible. Fields showing
// no common value (the keys differ) are written only once the user has edited them, so
// looking at keys never changes them.
class TfmKeyDlg : public QDialog {
    Q_OBJECT

public:
    TfmKeyDlg(TfmCodes& codes, TfmNotes& notes, TEditorServices services,
              QWidget* parent = nullptr);
    ~TfmKeyDlg() override;

    // The layout to edit, or none; the main window gives it the active document's layout.
    void SetLayout(TKBLayout* layout);
    TKBLayout* Layout() const { return link_.Layout(); }
    TKeyEditor& Editor() { return editor_; }

    // Fields from the selected keys (or empty without a layout).
    void Refresh();
    // Writes an edited press or release field; false (the field focused, the error shown)
    // when its text is no valid code sequence.
    bool WritePressField();
    bool WriteReleaseField();
    // The "..." buttons and the play button.
    void EditPressCodes(int mode);
    void EditReleaseCodes(int mode);
    void EditNotes();
    void PlayNotes();

    Ui::KeyDialog& Form() const { return *ui_; }

public slots:
    // Escape hides the dialog and drops unwritten edits of the code fields.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    // The close box writes the code fields first; an invalid one keeps the dialog open.
    void closeEvent(QCloseEvent* event) override;

private:
    void ClearFields();
    // The bytes the press and release codes take in an image, as typed.
    void ShowCodeBytes();
    // What the press codes in the field type, under the fields.
    void ShowTillText();
    void SetMacroControlsEnabled(bool enabled);
    void KeyTypeChosen(int index);
    // Runs a write of the editor, typed into `typedField` or made by another control; its
    // change notification does not refresh the fields.
    bool Write(const std::function<void()>& write, QWidget* typedField = nullptr);
    bool WriteCodesField(QLineEdit& field, void (TKeyEditor::*write)(const QString&),
                         QString (TKeyEditor::*read)() const);
    void EditCodes(QLineEdit& field, int mode, void (TKeyEditor::*write)(const QString&),
                   QString (TKeyEditor::*read)() const);
    bool WritePendingFields();

    TfmCodes& codes_;
    TfmNotes& notes_;
    TEditorServices services_;
    TTypingSteps* steps_;
    std::unique_ptr<Ui::KeyDialog> ui_;
    TKeyEditor editor_;
    TKBLayoutLink link_;
    bool writing_ = false;
    bool writingField_ = false;
};
