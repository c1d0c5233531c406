/*
 * Shows the common values of the selected keys and writes changes back through editor_, with link_
 * reporting changes of the layout. Text and the plain controls write at once, whereas the press
 * and release fields write when editing finishes, and only if their modified flag is set. Each
 * write goes through Write, which sorts it into an undo step and holds off the refresh that its
 * own change would cause. Refresh loads the fields when the dialog appears and when the layout
 * changes from elsewhere. Leaving a layout or closing the dialog first writes pending code edits.
 */
#include "ui/editors/fmuKey.h"

#include "model/KBLayout.h"
#include "ui/common/AccessibleNames.h"
#include "ui/common/DialogOwner.h"
#include "ui/common/FieldHistoryKeys.h"
#include "ui/editors/CodeBytes.h"
#include "ui/common/TillTextLine.h"
#include "ui/editors/CodesFieldMenu.h"
#include "ui/editors/EditorCaption.h"
#include "ui/editors/KeyRecorder.h"
#include "ui/editors/KeyTypeList.h"
#include "ui/editors/PlayButton.h"
#include "ui/editors/TypingSteps.h"
#include "ui/editors/fmuCodes.h"
#include "ui/editors/fmuNotes.h"
#include "ui_KeyDialog.h"

#include <QCloseEvent>

// services_ is declared before steps_, so it is already filled when steps_ receives it. The steps
// object is a child of the dialog and is deleted by Qt.
TfmKeyDlg::TfmKeyDlg(TfmCodes& codes, TfmNotes& notes, TEditorServices services, QWidget* parent)
    : QDialog(parent), codes_(codes), notes_(notes), services_(std::move(services)),
      steps_(new TTypingSteps(services_, this)), ui_(std::make_unique<Ui::KeyDialog>()) {
    ui_->setupUi(this);
    MakeToolWindow(*this);
    for (QLineEdit* field : {ui_->textEdit, ui_->notesEdit, ui_->pressEdit, ui_->releaseEdit})
        PassEmptyFieldHistoryKeys(*field);
    ui_->keyTypeList->addItems(KeyTypeCaptions());
    for (QAbstractButton* button : {ui_->pressButton, ui_->releaseButton, ui_->notesButton})
        NameByToolTip(*button);

    // activated, like clicked and textEdited below, comes only from the user. Refresh can
    // therefore set the controls without writing the values back to the keys.
    connect(ui_->keyTypeList, &QComboBox::activated, this, &TfmKeyDlg::KeyTypeChosen);
    // textChanged also fires for text set by code, which keeps the byte line right after a refresh
    // and not just after typing.
    for (QLineEdit* field : {ui_->pressEdit, ui_->releaseEdit})
        connect(field, &QLineEdit::textChanged, this, &TfmKeyDlg::ShowCodeBytes);
    connect(ui_->pressEdit, &QLineEdit::editingFinished, this, &TfmKeyDlg::WritePressField);
    connect(ui_->pressEdit, &QLineEdit::textChanged, this, &TfmKeyDlg::ShowTillText);
    connect(ui_->releaseEdit, &QLineEdit::editingFinished, this, &TfmKeyDlg::WriteReleaseField);
    connect(ui_->pressButton, &QToolButton::clicked, this,
            [this] { services_.Run([this] { EditPressCodes(rmPress); }); });
    connect(ui_->releaseButton, &QToolButton::clicked, this,
            [this] { services_.Run([this] { EditReleaseCodes(rmRelease); }); });
    connect(ui_->repeatCheck, &QCheckBox::clicked, this,
            [this](bool checked) { Write([this, checked] { editor_.SetRepeatKey(checked); }); });
    connect(ui_->textEdit, &QLineEdit::textEdited, this, [this](const QString& text) {
        Write([this, text] { editor_.SetText(text); }, ui_->textEdit);
    });
    connect(ui_->notesButton, &QToolButton::clicked, this,
            [this] { services_.Run([this] { EditNotes(); }); });
    connect(ui_->playButton, &QToolButton::clicked, this,
            [this] { services_.Run([this] { PlayNotes(); }); });
    InstallCodesFieldMenu({ui_->pressEdit, ui_->releaseEdit}, SelectScancodesEntries(),
                          [this](QLineEdit& field, int mode) {
                              services_.Run([this, &field, mode] {
                                  if (&field == ui_->pressEdit)
                                      EditPressCodes(mode);
                                  else
                                      EditReleaseCodes(mode);
                              });
                          });

    // A hidden dialog skips changes, since showEvent loads the fields anyway. During a write a
    // refresh would replace the text under the user's cursor.
    link_.SetOnChange([this](TKBLayoutLink*) {
        if (isVisible() && !writing_)
            Refresh();
    });
    ClearFields();
}

TfmKeyDlg::~TfmKeyDlg() = default;

// Setting the same layout again returns early, so it neither writes nor discards a code edit in
// progress.
void TfmKeyDlg::SetLayout(TKBLayout* layout) {
    if (layout == link_.Layout())
        return;
    // Edits made for the old document go to the old document.
    WritePendingFields();
    editor_.SetLayout(layout);
    link_.SetLayout(layout);
    if (isVisible())
        Refresh();
}

// Setting a text clears the field's modified flag, so afterwards the code fields count as
// untouched and leaving them writes nothing.
void TfmKeyDlg::Refresh() {
    TKBLayout* layout = link_.Layout();
    // Without a document there is nothing to show or edit.
    setEnabled(layout != nullptr);
    if (!layout) {
        ClearFields();
        return;
    }
    const TKeyType keyType = editor_.KeyType();
    ui_->keyTypeList->setCurrentIndex(KeyTypeIndex(keyType));
    ui_->textEdit->setText(editor_.Text());
    ui_->notesEdit->setText(editor_.NotesText());
    ui_->repeatCheck->setChecked(editor_.RepeatKey());
    ui_->pressEdit->setText(editor_.PressCodesText());
    ui_->releaseEdit->setText(editor_.ReleaseCodesText());
    // Called directly because the field emits no textChanged when its text stays the same,
    // although the key type, on which the line also depends, may have changed.
    ShowTillText();
    setWindowTitle(EditorCaption(tr("Key"), *layout));
    SetMacroControlsEnabled(keyType == ktMacros);
}

void TfmKeyDlg::ClearFields() {
    ui_->keyTypeList->setCurrentIndex(-1);
    ui_->textEdit->clear();
    ui_->notesEdit->clear();
    ui_->pressEdit->clear();
    ui_->releaseEdit->clear();
    ui_->repeatCheck->setChecked(false);
    ui_->tillText->clear();
    setWindowTitle(tr("Key"));
}

// Only macro keys get this line; for other types, or when the codes yield no text, it is emptied.
void TfmKeyDlg::ShowTillText() {
    const QString typed =
        editor_.KeyType() == ktMacros ? TillTextLine(ui_->pressEdit->text()) : QString();
    ui_->tillText->setText(typed.isEmpty() ? QString() : tr("Till receives: %1").arg(typed));
}

void TfmKeyDlg::SetMacroControlsEnabled(bool enabled) {
    for (QWidget* control :
         {static_cast<QWidget*>(ui_->pressLabel), static_cast<QWidget*>(ui_->pressEdit),
          static_cast<QWidget*>(ui_->pressButton), static_cast<QWidget*>(ui_->releaseLabel),
          static_cast<QWidget*>(ui_->releaseEdit), static_cast<QWidget*>(ui_->releaseButton),
          static_cast<QWidget*>(ui_->repeatCheck)})
        control->setEnabled(enabled);
    // The byte line depends on whether the press field is enabled, and enabling it emits no
    // textChanged.
    ShowCodeBytes();
}

bool TfmKeyDlg::Write(const std::function<void()>& write, QWidget* typedField) {
    // The former value is put back instead of false, so that a write nested in another doesn't end
    // the outer one's protection from refreshes.
    const bool wasWriting = writing_;
    writing_ = true;
    const bool done = typedField ? steps_->Typed(*typedField, write) : steps_->Other(write);
    writing_ = wasWriting;
    return done;
}

void TfmKeyDlg::KeyTypeChosen(int index) {
    const TKeyType keyType = KeyTypeAt(index);
    Write([this, keyType] { editor_.SetKeyType(keyType); });
    // The refresh is held off during the write, so the controls that depend on the key type are
    // brought up to date here.
    SetMacroControlsEnabled(keyType == ktMacros);
    ShowTillText();
}

bool TfmKeyDlg::WriteCodesField(QLineEdit& field, void (TKeyEditor::*write)(const QString&),
                                QString (TKeyEditor::*read)() const) {
    // An unmodified field counts as success, which leaves differing keys alone. The second test
    // stops re-entry: if an error message takes the focus, the field can emit editingFinished
    // again while its write is still running, and the same text would be tried twice.
    if (!field.isModified() || writingField_)
        return true;
    writingField_ = true;
    const QString text = field.text();
    const bool done = Write([&] { (editor_.*write)(text); });
    writingField_ = false;
    // On failure the text and its modified flag stay, so the user can correct it and the next
    // attempt to leave writes again.
    if (!done) {
        // The error's field, even when the error came from leaving it for another window.
        field.window()->activateWindow();
        field.setFocus();
        return false;
    }
    // Shows the codes as the model spells them; this also ends the edit.
    field.setText((editor_.*read)());
    return true;
}

bool TfmKeyDlg::WritePressField() {
    return WriteCodesField(*ui_->pressEdit, &TKeyEditor::SetPressCodesText,
                           &TKeyEditor::PressCodesText);
}

bool TfmKeyDlg::WriteReleaseField() {
    return WriteCodesField(*ui_->releaseEdit, &TKeyEditor::SetReleaseCodesText,
                           &TKeyEditor::ReleaseCodesText);
}

bool TfmKeyDlg::WritePendingFields() {
    // An invalid press field ends the chain: the release field isn't tried, so the focus stays on
    // the first error.
    return WritePressField() && WriteReleaseField();
}

// Runs the codes dialog on a copy of the field's text, and on OK sends the result down the same
// path as typed codes. A typed edit not yet written is written even if the dialog returns the same
// text. The modified flag is set after setText, which clears it; without it WriteCodesField would
// do nothing.
void TfmKeyDlg::EditCodes(QLineEdit& field, int mode, void (TKeyEditor::*write)(const QString&),
                          QString (TKeyEditor::*read)() const) {
    QString codes = field.text();
    if (!codes_.Execute(codes, mode, this))
        return;
    // OK without a change writes nothing: the field may stand for keys that differ.
    if (codes == field.text() && !field.isModified())
        return;
    field.setText(codes);
    field.setModified(true);
    WriteCodesField(field, write, read);
}

void TfmKeyDlg::EditPressCodes(int mode) {
    EditCodes(*ui_->pressEdit, mode, &TKeyEditor::SetPressCodesText, &TKeyEditor::PressCodesText);
}

void TfmKeyDlg::EditReleaseCodes(int mode) {
    EditCodes(*ui_->releaseEdit, mode, &TKeyEditor::SetReleaseCodesText,
              &TKeyEditor::ReleaseCodesText);
}

// Cancelled or unchanged notes write nothing, so keys with differing notes aren't overwritten by
// the field's text.
void TfmKeyDlg::EditNotes() {
    QString notes = ui_->notesEdit->text();
    if (!notes_.Execute(notes, this) || notes == ui_->notesEdit->text())
        return;
    ui_->notesEdit->setText(notes);
    Write([this, notes] { editor_.SetNotesText(notes); });
}

void TfmKeyDlg::PlayNotes() {
    PlayFromButton(*ui_->playButton, services_.Play, ui_->notesEdit->text());
}

void TfmKeyDlg::reject() {
    // Must come before hide: hiding takes the focus from the field, which can emit editingFinished
    // and write the very edit that is being dropped.
    ui_->pressEdit->setModified(false);
    ui_->releaseEdit->setModified(false);
    hide();
}

void TfmKeyDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Refresh();
}

void TfmKeyDlg::closeEvent(QCloseEvent* event) {
    // The base handler of a visible dialog calls reject, which drops pending edits, so they have
    // to be written before it runs.
    if (!WritePendingFields()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TfmKeyDlg::ShowCodeBytes() {
    // isEnabled is also false when the whole dialog is disabled for lack of a layout, so the line
    // is emptied in that case as well as for keys that are not macros.
    if (!ui_->pressEdit->isEnabled()) {
        ui_->codeBytes->clear();
        return;
    }
    ui_->codeBytes->setText(CodeBytesLine(tr("Press codes"), ui_->pressEdit->text()) + u'\n' +
                            CodeBytesLine(tr("Release codes"), ui_->releaseEdit->text()));
}
