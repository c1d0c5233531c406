#pragma once

#include "ui/sections/SectionFields.h"

#include <QDialog>
#include <memory>

namespace Ui {
class MSRDialog;
}

class QCheckBox;
class QLineEdit;
class TMSR;

// "Magnetic stripe reader": the reader section's switches, the prefix and suffix of its three
// tracks and its sound. OK writes into the section as it goes; a text that does not parse
// keeps the dialog open on its field, with the values before it written. Cancel puts the
// section back as it was when the dialog opened.
class TfmMSR : public QDialog {
    Q_OBJECT

public:
    TfmMSR(TfmCodes& codes, TfmNotes& notes, TEditorServices services, QWidget* parent = nullptr);
    ~TfmMSR() override;

    // Edits the section; true when the user chose OK.
    bool Execute(TMSR& msr);
    // What Execute does before the dialog runs.
    void Open(TMSR& msr);

    Ui::MSRDialog& Form() const { return *ui_; }

public slots:
    void accept() override;
    void reject() override;

private:
    QCheckBox* TrackCheck(int track) const;
    QLineEdit* PrefixEdit(int track) const;
    QLineEdit* SuffixEdit(int track) const;
    bool Write();

    TSectionFields fields_;
    std::unique_ptr<Ui::MSRDialog> ui_;
    TMSR* msr_ = nullptr;
    // The section as it was opened, once a failed OK has written part of it.
    std::unique_ptr<TMSR> original_;
};
