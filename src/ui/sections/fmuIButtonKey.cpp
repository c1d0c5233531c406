/*
 * Edits one iButton key in place. Open loads the key into the form, Execute runs the dialog
 * modally and, after OK, writes the melody, codes and action back. The number takes another path:
 * CheckNumber stores it while accept is still running. key_ ties these steps together; Open sets
 * it and Execute clears it, so the key must outlive the dialog's run.
 */
#include "ui/sections/fmuIButtonKey.h"

#include "model/IButton.h"
#include "support/Error.h"
#include "support/HexText.h"
#include "ui/sections/SectionWrites.h"
#include "ui_IButtonKeyDialog.h"

TfmIButtonKey::TfmIButtonKey(TfmCodes& codes, TfmNotes& notes, TEditorServices services,
                             QWidget* parent)
    : QDialog(parent), fields_(codes, notes, std::move(services)),
      ui_(std::make_unique<Ui::IButtonKeyDialog>()) {
    ui_->setupUi(this);
    ui_->actionList->addItems(LayerActionCaptions(tr("Send code")));
    fields_.AddCodes(*ui_->codesEdit, *ui_->codesButton, AddCodesEntries(TCodesNoun::ScanCodes));
    fields_.AddNotes(*ui_->notesEdit, *ui_->notesButton, *ui_->playButton);
}

TfmIButtonKey::~TfmIButtonKey() = default;

bool TfmIButtonKey::Execute(TIButtonKey& key) {
    Open(key);
    const bool accepted = fields_.Services().Modal(*this) == QDialog::Accepted;
    if (accepted) {
        // Checked by OK: these writes cannot fail any more.
        fields_.Services().Run([this, &key] {
            WriteNotesText(*key.Notes(), ui_->notesEdit->text());
            key.Codes()->SetText(ui_->codesEdit->text());
            // The cast relies on the list order matching the enum's values; accept has already
            // refused index -1.
            key.SetCodeType(static_cast<TIButtonKeyType>(ui_->actionList->currentIndex()));
        });
    }
    // The key belongs to the caller and may be deleted afterwards, as TfmIButton::AddKey does on
    // cancel. Without a key, accept skips its checks.
    key_ = nullptr;
    return accepted;
}

void TfmIButtonKey::Open(TIButtonKey& key) {
    key_ = &key;
    ui_->numberLabel->setEnabled(key.Registered());
    ui_->numberEdit->setEnabled(key.Registered());
    ui_->numberEdit->setText(key.NumberHex());
    ui_->notesEdit->setText(key.Notes()->GetText());
    ui_->codesEdit->setText(key.Codes()->GetText());
    // A code type above ctGo4 has no entry in the list, so none is selected, and accept refuses OK
    // until the user picks one.
    ui_->actionList->setCurrentIndex(key.CodeType() <= ctGo4 ? key.CodeType() : -1);
    if (key.Registered())
        ui_->numberEdit->setFocus();
    else
        ui_->actionList->setFocus();
}

bool TfmIButtonKey::CheckNumber() {
    // Open disables the number field for such a key, so there is nothing to read or store.
    if (!key_->Registered())
        return true;
    QLineEdit& number = *ui_->numberEdit;
    // The key's own number changes only when it passes, and nothing else can fail after it.
    return fields_.Write(number, [this, &number] {
        const QByteArray bytes = HexToBytes(number.text());
        // Text without hexadecimal digits reads as no number at all.
        if (bytes.isEmpty())
            throw EError(QStringLiteral("Key ID: %1")
                             .arg(QStringLiteral("Enter the key number in hexadecimal digits")));
        // Looked for here too: the model lets a key keep the number it has, and a file may
        // have given two keys the same one.
        if (const auto* list = dynamic_cast<const TIButtonKeys*>(key_->Owner())) {
            for (int i = 0; i < list->Count(); ++i) {
                const TIButtonKey& other = *list->Items(i);
                // The key itself is skipped, so OK with an unchanged number does not report a
                // clash with itself.
                if (&other != key_ && other.Registered() && other.Number() == bytes)
                    throw EError(QStringLiteral("Key ID: %1")
                                     .arg(QStringLiteral("IButton key with code %1 already exists!")
                                              .arg(BytesToHex(bytes))));
            }
        }
        key_->SetNumber(bytes);
    });
}

void TfmIButtonKey::accept() {
    if (key_) {
        if (ui_->actionList->currentIndex() < 0) {
            // Thrown inside Write just to get the usual message and the focus on the list.
            fields_.Write(*ui_->actionList,
                          [] { throw EError(QStringLiteral("Unknown code type")); });
            return;
        }
        // CheckNumber stays last because it changes the key. If a later check failed and the user
        // then cancelled, the key would keep the new number.
        if (!fields_.CheckNotes(*ui_->notesEdit) || !fields_.CheckCodes(*ui_->codesEdit) ||
            !CheckNumber())
            return;
    }
    QDialog::accept();
}
