// The main window's undo and redo, and the recovery of documents that a program which did not
// end normally left behind.

#include "manager/KeyboardManager.h"
#include "model/KBLayout.h"
#include "support/Error.h"
#include "support/RecoveryStore.h"
#include "ui/main/LayoutHistory.h"
#include "ui/main/fmuDoc.h"
#include "ui/main/fmuMain.h"
#include "ui/main/fmuRecovery.h"

#include <QFile>

bool TfmMain::RunStep(const QString& name, int typing, const std::function<void()>& command) {
    if (stepDepth_ == 0) {
        stepName_ = name;
        stepTyping_ = typing;
    }
    return Run(command);
}

void TfmMain::Undo() {
    RequireDocument().History().Undo();
}

void TfmMain::Redo() {
    RequireDocument().History().Redo();
}

int TfmMain::RecoverDocuments() {
    if (!recovery_)
        return 0;
    const QList<TRecoveryCopy> copies = recovery_->TakeOrphans();
    if (copies.isEmpty()) {
        recovery_->DropOrphans(); // folders of ended programs with nothing left in them
        return 0;
    }
    TfmRecovery dialog(copies, this);
    const int answer = modal_(dialog);
    if (answer == TfmRecovery::Discard) {
        recovery_->DropOrphans();
        return 0;
    }
    if (answer != TfmRecovery::Recover) {
        recovery_->ReleaseOrphans(); // offered again at the next start
        return 0;
    }
    int recovered = 0;
    for (const TRecoveryCopy& copy : copies) {
        if (Run([this, &copy] { OpenRecovered(copy); }))
            ++recovered;
    }
    // A copy that could not be opened is offered again next time.
    if (recovered == copies.size())
        recovery_->DropOrphans();
    else
        recovery_->ReleaseOrphans();
    return recovered;
}

void TfmMain::OpenRecovered(const TRecoveryCopy& copy) {
    QFile file(copy.TextPath);
    if (!file.open(QIODevice::ReadOnly))
        throw EError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(copy.TextPath, file.errorString()));
    std::unique_ptr<TfmDoc> doc = CreateDocument();
    TKBLayout& layout = doc->Layout();
    manager_.LayoutFromText(layout, file.readAll());
    // It belongs to its own file, and holds what that file does not.
    layout.MarkSaved(copy.Info.FileName);
    layout.Modify();
    doc->setWindowTitle(copy.Info.Name);
    doc->SetFormatIndex(copy.Info.FormatIndex);
    TfmDoc* added = AddDocument(std::move(doc));
    // Kept by this program from now on, before the old copy goes.
    added->UpdateRecoveryCopy();
}
