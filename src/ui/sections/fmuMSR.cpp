/*
 * Shows a reader section in the dialog and, on OK, writes the fields straight into it. Open
 * remembers the section and fills the fields; accept calls Write, which copies the section before
 * its first change and stops at the first text refused. That copy survives further attempts, so
 * reject can bring back the opening state, while a successful OK drops it. Execute forgets the
 * section once the dialog has closed.
 */
#include "ui/sections/fmuMSR.h"

#include "model/MSR.h"
#include "ui/sections/SectionWrites.h"
#include "ui_MSRDialog.h"

TfmMSR::TfmMSR(TfmCodes& codes, TfmNotes& notes, TEditorServices services, QWidget* parent)
    : QDialog(parent), fields_(codes, notes, std::move(services)),
      ui_(std::make_unique<Ui::MSRDialog>()) {
    ui_->setupUi(this);
    // Listed in track order, since the loop joins entry 0 with the prefix and suffix fields of
    // track 1, and so on.
    const std::pair<QToolButton*, QToolButton*> buttons[TMSR::TrackCount] = {
        {ui_->track1PrefixButton, ui_->track1SuffixButton},
        {ui_->track2PrefixButton, ui_->track2SuffixButton},
        {ui_->track3PrefixButton, ui_->track3SuffixButton}};
    for (int track = 0; track < TMSR::TrackCount; ++track) {
        fields_.AddCodes(*PrefixEdit(track), *buttons[track].first, SelectScancodesEntries());
        fields_.AddCodes(*SuffixEdit(track), *buttons[track].second, SelectScancodesEntries());
    }
    fields_.AddNotes(*ui_->notesEdit, *ui_->notesButton, *ui_->playButton);
}

TfmMSR::~TfmMSR() = default;

QCheckBox* TfmMSR::TrackCheck(int track) const {
    return QList<QCheckBox*>{ui_->track1Check, ui_->track2Check, ui_->track3Check}.at(track);
}

QLineEdit* TfmMSR::PrefixEdit(int track) const {
    return QList<QLineEdit*>{ui_->track1PrefixEdit, ui_->track2PrefixEdit, ui_->track3PrefixEdit}
        .at(track);
}

QLineEdit* TfmMSR::SuffixEdit(int track) const {
    return QList<QLineEdit*>{ui_->track1SuffixEdit, ui_->track2SuffixEdit, ui_->track3SuffixEdit}
        .at(track);
}

bool TfmMSR::Execute(TMSR& msr) {
    Open(msr);
    const bool accepted = fields_.Services().Modal(*this) == QDialog::Accepted;
    // The section belongs to the caller, so no pointer to it is kept past the dialog.
    msr_ = nullptr;
    original_.reset();
    return accepted;
}

void TfmMSR::Open(TMSR& msr) {
    msr_ = &msr;
    // A copy left from an earlier section must not be restored into this one.
    original_.reset();
    for (int track = 0; track < TMSR::TrackCount; ++track) {
        const TMSRTrack& item = *msr.Tracks()->Items(track);
        TrackCheck(track)->setChecked(item.Enabled());
        PrefixEdit(track)->setText(item.Prefix()->GetText());
        SuffixEdit(track)->setText(item.Suffix()->GetText());
    }
    ui_->stopOnErrorCheck->setChecked(msr.LockOnErr());
    ui_->sendEnterCheck->setChecked(msr.SendEnter());
    ui_->flashLedsCheck->setChecked(msr.LightIndication());
    ui_->notesEdit->setText(msr.Notes()->GetText());
    ui_->track1Check->setFocus();
}

bool TfmMSR::Write() {
    TMSR& msr = *msr_;
    // A second OK after a refused text finds the section partly changed, so the copy taken at the
    // first attempt is kept.
    if (!original_) {
        original_ = std::make_unique<TMSR>();
        original_->Assign(msr);
    }
    TUpdateLock lock(msr);
    for (int track = 0; track < TMSR::TrackCount; ++track) {
        TMSRTrack& item = *msr.Tracks()->Items(track);
        // The switches have no text to refuse, so they are stored ahead of the fields that can
        // stop the write.
        StoreSwitch(item, item.Enabled(), TrackCheck(track)->isChecked(), &TMSRTrack::SetEnabled);
    }
    StoreSwitch(msr, msr.LockOnErr(), ui_->stopOnErrorCheck->isChecked(), &TMSR::SetLockOnErr);
    StoreSwitch(msr, msr.SendEnter(), ui_->sendEnterCheck->isChecked(), &TMSR::SetSendEnter);
    StoreSwitch(msr, msr.LightIndication(), ui_->flashLedsCheck->isChecked(),
                &TMSR::SetLightIndication);
    // If the suffix of track 2 is refused, track 1 and the prefix of track 2 are already written,
    // while track 3 and the notes are not.
    for (int track = 0; track < TMSR::TrackCount; ++track) {
        TMSRTrack& item = *msr.Tracks()->Items(track);
        for (const auto& [field, codes] : {std::pair{PrefixEdit(track), item.Prefix()},
                                           std::pair{SuffixEdit(track), item.Suffix()}}) {
            if (!fields_.Write(*field, [field, codes] { codes->SetText(field->text()); }))
                return false;
        }
    }
    QLineEdit& notes = *ui_->notesEdit;
    return fields_.Write(notes, [&] { WriteNotesText(*msr.Notes(), notes.text()); });
}

void TfmMSR::accept() {
    // Without an opened section there is nothing to write, and the dialog just closes.
    if (msr_ && !Write())
        return;
    original_.reset();
    QDialog::accept();
}

void TfmMSR::reject() {
    // A failed OK may have written part of the section: Cancel undoes it.
    if (msr_ && original_) {
        TUpdateLock lock(*msr_);
        msr_->Assign(*original_);
        original_.reset();
    }
    QDialog::reject();
}
