#pragma once

#include "ui/editors/EditorServices.h"

#include <QDialog>
#include <memory>

namespace Ui {
class NotesDialog;
}

// "Notes editor": a melody as text, read from and written to text files, played on the
// keyboard with "Test". OK only closes on a text that parses.
class TfmNotes : public QDialog {
    Q_OBJECT

public:
    explicit TfmNotes(TEditorServices services, QWidget* parent = nullptr);
    ~TfmNotes() override;

    // Edits `notes`; on OK `notes` is replaced and true returned. The editor opens above
    // `owner`'s window (none: the active window).
    bool Execute(QString& notes, QWidget* owner = nullptr);
    void Open(const QString& notes);
    // The text as one melody: lines (from a file or typed) follow each other as notes.
    QString NotesText() const;

    void OpenFile();
    void SaveFile();
    void Test();
    void ClearText();

    Ui::NotesDialog& Form() const { return *ui_; }

public slots:
    void accept() override;

private:
    TEditorServices services_;
    std::unique_ptr<Ui::NotesDialog> ui_;
};
