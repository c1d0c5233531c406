#pragma once

#include "ui/common/Prompt.h"

#include <QList>
#include <deque>
#include <functional>
#include <variant>

// The prompt seam for tests: answers come from a queue, every question is recorded. A question
// without a fitting answer is noted in Mistakes() and answered with Cancel or nothing, so a
// test never hangs on a dialog.
class TScriptedPrompt : public IPrompt {
public:
    enum class TQuestionType { Message, Error, OpenFile, SaveFile, Font, Color, Report, Print };

    struct TQuestion {
        TQuestionType Type = TQuestionType::Message;
        TPromptKind Kind = TPromptKind::Information;
        QString Title;
        QString Text;
        QMessageBox::StandardButtons Buttons;
        QStringList Filters;
        int FilterIndex = 0;
        QString FileName;
        QFont Font;
        QColor Color;
    };

    // Answers, in the order the questions will come.
    void AnswerButton(QMessageBox::StandardButton button);
    // A question with "Do not ask again": the button, and whether the box was ticked.
    void AnswerButtonOnce(QMessageBox::StandardButton button, bool dontAskAgain);
    void AnswerOpenFile(std::optional<TFileChoice> choice);
    void AnswerSaveFile(std::optional<TFileChoice> choice);
    void AnswerFont(std::optional<QFont> font);
    void AnswerColor(std::optional<QColor> color);
    // The report window: true for "Send report".
    void AnswerReport(bool send);
    // The print dialog: confirmed with the printer writing a PDF to this file, or cancelled.
    void AnswerPrint(std::optional<QString> pdfFile);

    // Runs as each question shows, where a test plays what the desktop does around a dialog
    // (the window manager activating the dialog's parent once it closes).
    void SetOnShow(std::function<void()> onShow) { onShow_ = std::move(onShow); }

    const QList<TQuestion>& Questions() const { return questions_; }
    QStringList Texts() const;
    // Questions that had no fitting answer, and answers never asked for.
    QStringList Mistakes() const;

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
    struct TFileAnswer {
        TQuestionType Type = TQuestionType::OpenFile;
        bool Chosen = false;
        TFileChoice Choice;
    };
    struct TReportAnswer {
        bool Send = false;
    };
    struct TOnceAnswer {
        QMessageBox::StandardButton Button = QMessageBox::NoButton;
        bool DontAskAgain = false;
    };
    struct TPrintAnswer {
        bool Confirmed = false;
        QString PdfFile;
    };
    using TAnswer = std::variant<QMessageBox::StandardButton, TFileAnswer, std::optional<QFont>,
                                 std::optional<QColor>, TReportAnswer, TPrintAnswer, TOnceAnswer>;

    void Record(const TQuestion& question);
    template <typename T> std::optional<T> Next(const TQuestion& question);
    std::optional<TFileChoice> NextFile(TQuestionType type, const QString& title,
                                        const QStringList& filters, int filterIndex,
                                        const QString& fileName);
    void AddFileAnswer(TQuestionType type, const std::optional<TFileChoice>& choice);

    std::deque<TAnswer> answers_;
    QList<TQuestion> questions_;
    QStringList mistakes_;
    std::function<void()> onShow_;
};
