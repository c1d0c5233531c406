// The main window's undo and redo, and the recovery of documents that a program which did not
// end normally left behind.

#include "manager/KeyboardManager.h"
#include "model/KBLayout.h"
#include "support/Error.h"
#include "support/LogFile.h"
#include "support/RecoveryStore.h"
#include "ui/common/Prompt.h"
#include "ui/main/LayoutHistory.h"
#include "ui/main/fmuDoc.h"
#include "ui/main/fmuMain.h"
#include "ui/main/fmuRecovery.h"

#include <QDir>
#include <QMessageBox>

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
    int recovered = 0;
    if (!copies.isEmpty()) {
        TfmRecovery dialog(copies, this);
        const int answer = modal_(dialog);
        if (answer == TfmRecovery::Recover) {
            recovered = RecoverCopies(copies);
        } else if (answer == TfmRecovery::Discard) {
            for (const TRecoveryCopy& copy : copies)
                recovery_->Drop(copy);
        }
        // Closed otherwise, the dialog decides nothing: offered again at the next start.
    }
    recovery_->ReleaseOrphans();
    return recovered;
}

int TfmMain::RecoverCopies(const QList<TRecoveryCopy>& copies) {
    int recovered = 0;
    QList<TRecoveryCopy> failed;
    QStringList reasons;
    for (const TRecoveryCopy& copy : copies) {
        QString reason;
        try {
            OpenRecovered(copy);
        } catch (const EError& e) {
            reason = e.Message();
        } catch (const std::exception& e) {
            reason = QString::fromLocal8Bit(e.what());
        }
        if (reason.isEmpty()) {
            // Kept by this program now: the old copy could only overwrite newer work.
            recovery_->Drop(copy);
            ++recovered;
            continue;
        }
        log_.Error(
            QStringLiteral("Recovery copy \"%1\" not recovered: %2").arg(copy.TextPath, reason));
        failed << copy;
        reasons << tr("%1 (%2): %3")
                       .arg(copy.Info.Name, QDir::toNativeSeparators(copy.TextPath), reason);
    }
    if (failed.isEmpty())
        return recovered;
    const auto answer = prompt_.Ask(
        this, TPromptKind::Warning, tr("Recover layouts"),
        tr("These layouts could not be recovered:\n\n%1\n\nDiscard their recovery copies? "
           "Copies that are kept stay where they are and are not offered again until they "
           "change.")
            .arg(reasons.join(QStringLiteral("\n\n"))),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No, QMessageBox::No);
    for (const TRecoveryCopy& copy : failed) {
        if (answer == QMessageBox::Yes)
            recovery_->Drop(copy);
        else
            recovery_->Keep(copy);
    }
    return recovered;
}

void TfmMain::OpenRecovered(const TRecoveryCopy& copy) {
    const QByteArray text = recovery_->ReadText(copy);
    std::unique_ptr<TfmDoc> doc = CreateDocument();
    TKBLayout& layout = doc->Layout();
    manager_.LayoutFromText(layout, text);
    // It belongs to its own file, and holds what that file does not.
    layout.MarkSaved(copy.Info.FileName);
    layout.Modify();
    doc->setWindowTitle(copy.Info.Name);
    doc->SetFormatIndex(copy.Info.FormatIndex);
    TfmDoc* added = AddDocument(std::move(doc));
    // Kept by this program from now on, before the old copy goes.
    added->UpdateRecoveryCopy();
}
