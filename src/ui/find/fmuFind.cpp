/*
 * Asks for a text and searches a layout for it. Execute fills the history through Open, runs the
 * dialog modally and calls Find only after acceptance. Accepting stores the text before the
 * search, so it enters the history even when nothing is found.
 */
#include "ui/find/fmuFind.h"

#include "model/KBLayout.h"
#include "support/AppSettings.h"
#include "ui/common/Prompt.h"
#include "ui/find/SearchHistory.h"
#include "ui_FindDialog.h"

TfmFind::TfmFind(TFindServices services, QWidget* parent)
    : QDialog(parent), services_(std::move(services)), ui_(std::make_unique<Ui::FindDialog>()) {
    ui_->setupUi(this);
    setWindowFlag(Qt::WindowStaysOnTopHint);
}

TfmFind::~TfmFind() = default;

QString TfmFind::Text() const {
    return ui_->findList->currentText();
}

void TfmFind::Open() {
    SearchHistory::Show(*ui_->findList, services_.Settings.FindHistory());
    ui_->findList->setFocus();
}

void TfmFind::accept() {
    services_.Settings.SetFindHistory(SearchHistory::Add(services_.Settings.FindHistory(), Text(),
                                                         TAppSettings::MaxHistoryCount));
    QDialog::accept();
}

int TfmFind::Find(TKBLayout& layout) {
    // Must come before FindText, whose hits become lines in the message window; clearing later
    // would wipe them.
    services_.ClearMessages();
    const int count = layout.FindText(Text());
    if (count > 0)
        services_.ShowMessages();
    else
        services_.Editor.Prompt.Inform(this, tr("Find"), tr("Can not find \"%1\"").arg(Text()));
    return count;
}

int TfmFind::Execute(TKBLayout& layout) {
    Open();
    if (services_.Editor.Modal(*this) != QDialog::Accepted)
        return 0;
    return Find(layout);
}
