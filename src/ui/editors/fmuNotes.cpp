/*
 * Edits a melody as plain text and hands it back as one string with semicolons between the lines.
 * Execute fills the field, runs the dialog modally and replaces the caller's string only after
 * acceptance. The syntax check in accept, the playback in Test and the result of Execute all go
 * through NotesText, so they work on the same normalized string. Files hold the text as it stands
 * in the field, line breaks included.
 */
#include "ui/editors/fmuNotes.h"

#include "model/Notes.h"
#include "support/AtomicFile.h"
#include "support/Error.h"
#include "ui/common/DialogOwner.h"
#include "ui/common/FileFilters.h"
#include "ui/common/Prompt.h"
#include "ui/editors/PlayButton.h"
#include "ui_NotesDialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

const QString TextFilter = QStringLiteral("Text file (*.txt)|*.txt|All files (*.*)|*.*");

} // namespace

TfmNotes::TfmNotes(TEditorServices services, QWidget* parent)
    : QDialog(parent), services_(std::move(services)), ui_(std::make_unique<Ui::NotesDialog>()) {
    ui_->setupUi(this);
    ui_->notesText->setAccessibleName(windowTitle());
    // OpenFile throws when the file cannot be opened, and exceptions must not travel through Qt's
    // signal delivery, so these commands go through services_.Run.
    const auto run = [this](void (TfmNotes::*action)()) {
        return [this, action] {
            services_.Run([this, action] { (this->*action)(); });
        };
    };
    connect(ui_->openButton, &QPushButton::clicked, this, run(&TfmNotes::OpenFile));
    connect(ui_->saveButton, &QPushButton::clicked, this, run(&TfmNotes::SaveFile));
    connect(ui_->testButton, &QPushButton::clicked, this, run(&TfmNotes::Test));
    connect(ui_->clearButton, &QPushButton::clicked, this, &TfmNotes::ClearText);
}

TfmNotes::~TfmNotes() = default;

bool TfmNotes::Execute(QString& notes, QWidget* owner) {
    const TDialogOwner opener(*this, owner);
    Open(notes);
    if (services_.Modal(*this) != QDialog::Accepted)
        return false;
    notes = NotesText();
    return true;
}

void TfmNotes::Open(const QString& notes) {
    ui_->notesText->setPlainText(notes);
    ui_->notesText->setFocus();
}

QString TfmNotes::NotesText() const {
    QStringList parts;
    for (const QString& line : ui_->notesText->toPlainText().split(QLatin1Char('\n'))) {
        // Blank lines and semicolons at a line's end are dropped so that joining adds no empty
        // notes: the lines "a;", "" and " b " become "a;b". Semicolons inside a line stay.
        QString part = line.trimmed();
        while (part.endsWith(QLatin1Char(';')))
            part.chop(1);
        if (!part.isEmpty())
            parts << part;
    }
    return parts.join(QLatin1Char(';'));
}

void TfmNotes::accept() {
    // The parsed notes are discarded; only the success of the parse counts. On failure the base
    // accept is not called, so the dialog stays open for correction.
    const bool valid = services_.Run([this] { TNotes{}.ParseText(NotesText()); });
    if (valid)
        QDialog::accept();
    else
        ui_->notesText->setFocus();
}

void TfmNotes::OpenFile() {
    const auto choice =
        services_.Prompt.OpenFile(this, tr("Open"), FileFilters::NameFilters(TextFilter), 1,
                                  QCoreApplication::applicationDirPath());
    if (!choice)
        return;
    QFile file(choice->FileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw EError(QStringLiteral("Cannot open file \"%1\". %2")
                         .arg(QDir::toNativeSeparators(choice->FileName), file.errorString()));
    // Reached only once the file is open, so a failed open leaves the text alone. The local 8-bit
    // encoding matches what SaveFile writes.
    ui_->notesText->setPlainText(QString::fromLocal8Bit(file.readAll()));
}

void TfmNotes::SaveFile() {
    const auto choice =
        services_.Prompt.SaveFile(this, tr("Save"), FileFilters::NameFilters(TextFilter), 1,
                                  QCoreApplication::applicationDirPath());
    if (!choice)
        return;
    // The default extension, also when "All files" was chosen.
    const QString fileName = FileFilters::WithExtension(choice->FileName, QStringLiteral("txt"));
    // The added line break does not alter the melody when the file is loaded again, because
    // NotesText skips the empty last line.
    WriteFileAtomically(fileName,
                        (ui_->notesText->toPlainText() + QLatin1Char('\n')).toLocal8Bit());
}

void TfmNotes::Test() {
    PlayFromButton(*ui_->testButton, services_.Play, NotesText());
}

void TfmNotes::ClearText() {
    ui_->notesText->clear();
    ui_->notesText->setFocus();
}
