// The main window's file commands: new, open, save, save as, close, and the recent files.

#include "manager/KeyboardManager.h"
#include "model/KBLayout.h"
#include "support/AppSettings.h"
#include "ui/common/FileFilters.h"
#include "ui/common/Prompt.h"
#include "ui/main/fmuDoc.h"
#include "ui/main/fmuMain.h"
#include "ui/main/fmuNewLayout.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

std::unique_ptr<TfmDoc> TfmMain::CreateDocument() {
    return std::make_unique<TfmDoc>(
        manager_, settings_, prompt_, [this](const auto& command) { return Run(command); },
        static_cast<int>(Documents().size()) + 1);
}

TfmDoc* TfmMain::NewDocument() {
    std::unique_ptr<TfmDoc> doc = CreateDocument();
    // Nothing to lose yet: closing an untouched new layout asks nothing.
    doc->Layout().ClearModified();
    return AddDocument(std::move(doc));
}

void TfmMain::NewLayoutWithDialog() {
    newLayout_->Open(settings_.KeyboardID());
    if (modal_(*newLayout_) != QDialog::Accepted || newLayout_->ChosenID() < 0)
        return;
    // The choice is kept: the next dialog starts at it, and so does a new layout made elsewhere.
    settings_.SetKeyboardID(newLayout_->ChosenID());
    NewDocument();
}

void TfmMain::OpenWithDialog() {
    const QString filter = manager_.GetOpenFilter();
    const auto choice = prompt_.OpenFile(this, tr("Open"), FileFilters::NameFilters(filter), 1,
                                         QDir(manager_.LastDir()).filePath(manager_.FileName()));
    if (choice)
        OpenFile(choice->FileName, choice->FilterIndex - 1);
}

void TfmMain::OpenFile(const QString& fileName, int formatIndex) {
    std::unique_ptr<TfmDoc> doc = CreateDocument();
    doc->SetFileCaption(fileName);
    // The file's content may choose another format than the filter: Save keeps that one.
    const int usedIndex = manager_.OpenLayout(doc->Layout(), formatIndex, fileName);
    doc->SetFormatIndex(usedIndex);
    AddDocument(std::move(doc));
    // Only a file that opened is offered again.
    recentFiles_.Add(fileName, usedIndex);
    UpdateRecentMenu();
}

void TfmMain::OpenFiles(const QStringList& fileNames) {
    for (const QString& fileName : fileNames) {
        const QString path = QFileInfo(fileName).absoluteFilePath();
        Run([this, &path] {
            OpenFile(path, FileFilters::OpenIndexFor(manager_.GetOpenFilter(), path));
        });
    }
}

void TfmMain::OpenRecent(int index) {
    if (index >= recentFiles_.Entries().size())
        return;
    // A copy: opening moves the entry to the top of the list.
    const TRecentFiles::TEntry entry = recentFiles_.Entries().at(index);
    OpenFile(entry.FileName, entry.FormatIndex);
}

void TfmMain::UpdateRecentMenu() {
    const auto& entries = recentFiles_.Entries();
    if (recentSeparator_)
        recentSeparator_->setVisible(!entries.isEmpty());
    for (int i = 0; i < recentActions_.size(); ++i) {
        QAction* action = recentActions_.at(i);
        action->setVisible(i < entries.size());
        if (i < entries.size())
            action->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(entries.at(i).FileName));
    }
}

void TfmMain::SaveDocument() {
    TfmDoc& doc = RequireDocument();
    if (doc.Layout().FileName().isEmpty())
        SaveDocumentAs();
    else
        doc.Save();
}

void TfmMain::SaveDocumentAs() {
    TfmDoc& doc = RequireDocument();
    const QString fileName = doc.Layout().FileName();
    const QString proposed =
        fileName.isEmpty()
            ? QDir(manager_.LastDir()).filePath(doc.windowTitle())
            : QFileInfo(fileName).dir().filePath(QFileInfo(fileName).completeBaseName());
    if (doc.SaveAs(proposed)) {
        recentFiles_.Add(doc.Layout().FileName(), doc.FormatIndex());
        UpdateRecentMenu();
    }
}

void TfmMain::CloseAll() {
    RequireDocument();
    // A window that its close query keeps open does not stop the others.
    for (QMdiSubWindow* window : mdi_->subWindowList())
        window->close();
}
