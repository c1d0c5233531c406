/*
 * Asks for two texts and replaces one by the other throughout a layout. Execute loads both
 * histories through Open, runs the dialog modally and calls Replace only after acceptance. Replace
 * reads the texts from the fields, which keep their contents after the dialog closes.
 */
#include "ui/find/fmuReplace.h"

#include "model/KBLayout.h"
#include "model/LogMessage.h"
#include "support/AppSettings.h"
#include "ui/common/Prompt.h"
#include "ui/find/SearchHistory.h"
#include "ui_ReplaceDialog.h"

TfmReplace::TfmReplace(TFindServices services, QWidget* parent)
    : QDialog(parent), services_(std::move(services)), ui_(std::make_unique<Ui::ReplaceDialog>()) {
    ui_->setupUi(this);
    setWindowFlag(Qt::WindowStaysOnTopHint);
}

TfmReplace::~TfmReplace() = default;

QString TfmReplace::FindText() const {
    return ui_->findList->currentText();
}

QString TfmReplace::ReplaceText() const {
    return ui_->replaceList->currentText();
}

void TfmReplace::Open() {
    SearchHistory::Show(*ui_->findList, services_.Settings.ReplaceFindHistory());
    SearchHistory::Show(*ui_->replaceList, services_.Settings.ReplaceToHistory());
    ui_->findList->setFocus();
}

void TfmReplace::accept() {
    TAppSettings& settings = services_.Settings;
    // The two fields have separate histories. Add ignores case, so "abc" leaves a history that
    // holds "ABC" unchanged.
    settings.SetReplaceFindHistory(SearchHistory::Add(settings.ReplaceFindHistory(), FindText(),
                                                      TAppSettings::MaxHistoryCount));
    settings.SetReplaceToHistory(SearchHistory::Add(settings.ReplaceToHistory(), ReplaceText(),
                                                    TAppSettings::MaxHistoryCount));
    QDialog::accept();
}

int TfmReplace::Replace(TKBLayout& layout) {
    services_.ClearMessages();
    // Declared outside the block so that the count outlives the lock, which is released before a
    // message box or the message window appears.
    int count = 0;
    {
        TUpdateLock lock(layout); // the document refreshes once
        count = layout.ReplaceText(FindText(), ReplaceText());
    }
    if (count < 1) {
        services_.Editor.Prompt.Inform(this, tr("Replace"),
                                       tr("Can not find \"%1\"").arg(FindText()));
        return count;
    }
    // One line sums up the whole run: three replacements of "A" by "B" give "[Replace] (A->B)
    // Replace number: 3".
    services_.Messages.Write(
        tr("[Replace] (%1->%2) Replace number: %3").arg(FindText(), ReplaceText()).arg(count),
        layout.ID(), 0);
    services_.ShowMessages();
    return count;
}

int TfmReplace::Execute(TKBLayout& layout) {
    Open();
    if (services_.Editor.Modal(*this) != QDialog::Accepted)
        return 0;
    return Replace(layout);
}
