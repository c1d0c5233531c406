#pragma once

#include "ui/common/FileDialogFolders.h"

#include <QColor>
#include <QFont>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <optional>

class QPrinter;
class QWidget;

// A file chosen in a file dialog. FilterIndex is 1-based, the way the manager picks formats.
struct TFileChoice {
    QString FileName;
    int FilterIndex = 1;
    bool operator==(const TFileChoice&) const = default;
};

enum class TPromptKind { Information, Question, Warning, Error };

inline constexpr char PromptBelowProperty[] = "tastixPromptBelow";

// Every question, message box and file dialog of the program goes through this seam, so
// tests answer them from a script instead of waiting on a modal window. `parent` only places
// the dialog on screen: over its window, or below the widget the window names in its
// `PromptBelowProperty`, so that the question leaves what that widget shows in sight.
class IPrompt {
public:
    virtual ~IPrompt() = default;

    // A message with the given buttons; returns the one pressed, `escape` when the box was
    // closed without choosing.
    virtual QMessageBox::StandardButton
    Ask(QWidget* parent, TPromptKind kind, const QString& title, const QString& text,
        QMessageBox::StandardButtons buttons,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton,
        QMessageBox::StandardButton escape = QMessageBox::Cancel) = 0;

    // A question with a "Do not ask again" check box, which `dontAskAgain` reports.
    virtual QMessageBox::StandardButton AskDontAskAgain(QWidget* parent, TPromptKind kind,
                                                        const QString& title, const QString& text,
                                                        QMessageBox::StandardButtons buttons,
                                                        QMessageBox::StandardButton defaultButton,
                                                        bool& dontAskAgain) = 0;

    // An error with an OK button.
    virtual void ShowError(QWidget* parent, const QString& text) = 0;

    // `filters` are Qt name filters ("XML layout (*.xml)"); `filterIndex` (1-based) is the one
    // preselected. Nothing when the user cancelled.
    virtual std::optional<TFileChoice> OpenFile(QWidget* parent, const QString& title,
                                                const QStringList& filters, int filterIndex,
                                                const QString& fileName) = 0;
    virtual std::optional<TFileChoice> SaveFile(QWidget* parent, const QString& title,
                                                const QStringList& filters, int filterIndex,
                                                const QString& fileName) = 0;

    virtual std::optional<QFont> ChooseFont(QWidget* parent, const QString& title,
                                            const QFont& initial) = 0;
    virtual std::optional<QColor> ChooseColor(QWidget* parent, const QString& title,
                                              const QColor& initial) = 0;

    // The error report window: the message of an error that points at a defect, with "OK"
    // and "Send report". True when the user chose to send the report.
    virtual bool OfferReport(QWidget* parent, const QString& message) = 0;

    // The system print dialog on this printer, which it sets up as the user chooses. True
    // when the user confirmed printing.
    virtual bool ChoosePrinter(QWidget* parent, QPrinter& printer) = 0;

    // Shorthands over Ask.
    void Inform(QWidget* parent, const QString& title, const QString& text);
    bool Confirm(QWidget* parent, const QString& title, const QString& text);
};

// The seam as the program uses it: Qt's own dialogs.
class TQtPrompt : public IPrompt {
public:
    TQtPrompt();

    QMessageBox::StandardButton Ask(QWidget* parent, TPromptKind kind, const QString& title,
                                    const QString& text, QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton,
                                    QMessageBox::StandardButton escape) override;
    QMessageBox::StandardButton AskDontAskAgain(QWidget* parent, TPromptKind kind,
                                                const QString& title, const QString& text,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton,
                                                bool& dontAskAgain) override;
    void ShowError(QWidget* parent, const QString& text) override;
    std::optional<TFileChoice> OpenFile(QWidget* parent, const QString& title,
                                        const QStringList& filters, int filterIndex,
                                        const QString& fileName) override;
    std::optional<TFileChoice> SaveFile(QWidget* parent, const QString& title,
                                        const QStringList& filters, int filterIndex,
                                        const QString& fileName) override;
    std::optional<QFont> ChooseFont(QWidget* parent, const QString& title,
                                    const QFont& initial) override;
    std::optional<QColor> ChooseColor(QWidget* parent, const QString& title,
                                      const QColor& initial) override;
    bool OfferReport(QWidget* parent, const QString& message) override;
    bool ChoosePrinter(QWidget* parent, QPrinter& printer) override;

private:
    // File dialogs start where this kind of file was last chosen.
    TFileDialogFolders folders_;
};
