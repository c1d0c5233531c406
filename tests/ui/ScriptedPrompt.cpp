/*
 * Plays the user's part in dialogs from a queue of typed answers. The Answer methods append to the
 * queue; each question is described in a TQuestion and, but for error boxes, passed to Next(),
 * which records it and takes the front answer if its type fits. Anything that does not fit is
 * noted as a mistake and answered as if the user had backed out. A test should therefore end by
 * checking that Mistakes() is empty.
 */
#include "ScriptedPrompt.h"

#include <QPrinter>

void TScriptedPrompt::AnswerButton(QMessageBox::StandardButton button) {
    answers_.emplace_back(button);
}

// A type of its own in the queue, so a plain AnswerButton() does not satisfy a question that has
// the tick box, nor the other way round.
void TScriptedPrompt::AnswerButtonOnce(QMessageBox::StandardButton button, bool dontAskAgain) {
    answers_.emplace_back(TOnceAnswer{button, dontAskAgain});
}

void TScriptedPrompt::AnswerOpenFile(std::optional<TFileChoice> choice) {
    AddFileAnswer(TQuestionType::OpenFile, choice);
}

void TScriptedPrompt::AnswerSaveFile(std::optional<TFileChoice> choice) {
    AddFileAnswer(TQuestionType::SaveFile, choice);
}

// Open and save answers share one type, so the dialog they are meant for is kept in Type for
// NextFile() to compare. No choice means a scripted cancel, which is an answer and not a mistake.
void TScriptedPrompt::AddFileAnswer(TQuestionType type, const std::optional<TFileChoice>& choice) {
    TFileAnswer answer;
    answer.Type = type;
    answer.Chosen = choice.has_value();
    answer.Choice = choice.value_or(TFileChoice());
    answers_.emplace_back(answer);
}

// The optional is queued whole: an empty one is the user cancelling the font dialog.
void TScriptedPrompt::AnswerFont(std::optional<QFont> font) {
    answers_.emplace_back(font);
}

void TScriptedPrompt::AnswerColor(std::optional<QColor> color) {
    answers_.emplace_back(color);
}

// One entry for each question, error boxes included. Questions that have just a title, such as
// file dialogs, give an empty string, which keeps the positions in step with Questions().
QStringList TScriptedPrompt::Texts() const {
    QStringList texts;
    for (const TQuestion& question : questions_)
        texts << question.Text;
    return texts;
}

QStringList TScriptedPrompt::Mistakes() const {
    // Works on a copy, so the count of leftovers is made afresh at each call. All leftovers make
    // one entry: two unused answers add a single line.
    QStringList mistakes = mistakes_;
    if (!answers_.empty())
        mistakes << QStringLiteral("%1 answer(s) never asked for").arg(answers_.size());
    return mistakes;
}

void TScriptedPrompt::Record(const TQuestion& question) {
    questions_ << question;
    // Runs after the question is stored and before Next() looks at the queue, so the hook can read
    // the question and even queue its answer.
    if (onShow_)
        onShow_();
}

// Takes the front answer if it holds a T. Otherwise the answer stays in the queue, where a later
// question may take it or Mistakes() counts it as left over. With an open-file answer and then
// Retry queued, a button question is one mistake and leaves both in place.
template <typename T> std::optional<T> TScriptedPrompt::Next(const TQuestion& question) {
    Record(question);
    if (answers_.empty() || !std::holds_alternative<T>(answers_.front())) {
        mistakes_ << QStringLiteral("no fitting answer for \"%1\"").arg(question.Text);
        return std::nullopt;
    }
    // Copied out first, as pop_front() destroys the element.
    T answer = std::get<T>(answers_.front());
    answers_.pop_front();
    return answer;
}

std::optional<TFileChoice> TScriptedPrompt::NextFile(TQuestionType type, const QString& title,
                                                     const QStringList& filters, int filterIndex,
                                                     const QString& fileName) {
    TQuestion question;
    question.Type = type;
    question.Title = title;
    question.Filters = filters;
    question.FilterIndex = filterIndex;
    question.FileName = fileName;
    const auto answer = Next<TFileAnswer>(question);
    if (!answer)
        return std::nullopt;
    // Next() has already removed the answer by now, so one meant for the other dialog is used up
    // and costs one mistake, not two.
    if (answer->Type != type) {
        mistakes_ << QStringLiteral("open and save dialogs swapped at \"%1\"").arg(title);
        return std::nullopt;
    }
    if (!answer->Chosen)
        return std::nullopt;
    return answer->Choice;
}

// The parent and the default button play no part. Without a usable answer the caller gets its own
// escape button, as if the box had been dismissed.
QMessageBox::StandardButton TScriptedPrompt::Ask(QWidget*, TPromptKind kind, const QString& title,
                                                 const QString& text,
                                                 QMessageBox::StandardButtons buttons,
                                                 QMessageBox::StandardButton,
                                                 QMessageBox::StandardButton escape) {
    TQuestion question;
    question.Kind = kind;
    question.Title = title;
    question.Text = text;
    question.Buttons = buttons;
    const auto answer = Next<QMessageBox::StandardButton>(question);
    if (!answer)
        return escape;
    // A real box could not return a button it does not show, so such an answer is refused, though
    // it has been taken from the queue.
    if (!buttons.testFlag(*answer)) {
        mistakes_ << QStringLiteral("answer not among the buttons of \"%1\"").arg(text);
        return escape;
    }
    return *answer;
}

// Has no escape button to fall back on, so it returns Cancel. In that case dontAskAgain keeps the
// caller's value.
QMessageBox::StandardButton
TScriptedPrompt::AskDontAskAgain(QWidget*, TPromptKind kind, const QString& title,
                                 const QString& text, QMessageBox::StandardButtons buttons,
                                 QMessageBox::StandardButton, bool& dontAskAgain) {
    TQuestion question;
    question.Kind = kind;
    question.Title = title;
    question.Text = text;
    question.Buttons = buttons;
    const auto answer = Next<TOnceAnswer>(question);
    if (!answer || !buttons.testFlag(answer->Button)) {
        // A missing answer was already noted by Next(); noting it here as well would count it
        // twice.
        if (answer)
            mistakes_ << QStringLiteral("answer not among the buttons of \"%1\"").arg(text);
        return QMessageBox::Cancel;
    }
    dontAskAgain = answer->DontAskAgain;
    return answer->Button;
}

void TScriptedPrompt::ShowError(QWidget*, const QString& text) {
    // An error box only has OK: it is recorded, never answered.
    TQuestion question;
    question.Type = TQuestionType::Error;
    question.Kind = TPromptKind::Error;
    question.Text = text;
    question.Buttons = QMessageBox::Ok;
    // Goes straight to Record(), so a queued answer is left for the next real question.
    Record(question);
}

std::optional<TFileChoice> TScriptedPrompt::OpenFile(QWidget*, const QString& title,
                                                     const QStringList& filters, int filterIndex,
                                                     const QString& fileName) {
    return NextFile(TQuestionType::OpenFile, title, filters, filterIndex, fileName);
}

std::optional<TFileChoice> TScriptedPrompt::SaveFile(QWidget*, const QString& title,
                                                     const QStringList& filters, int filterIndex,
                                                     const QString& fileName) {
    return NextFile(TQuestionType::SaveFile, title, filters, filterIndex, fileName);
}

std::optional<QFont> TScriptedPrompt::ChooseFont(QWidget*, const QString& title,
                                                 const QFont& initial) {
    TQuestion question;
    question.Type = TQuestionType::Font;
    question.Title = title;
    question.Font = initial;
    const auto answer = Next<std::optional<QFont>>(question);
    // Two levels of optional: the outer is empty when no answer fitted, the inner when the script
    // cancels. The caller sees the same for both, but the first is also in Mistakes().
    return answer ? *answer : std::nullopt;
}

std::optional<QColor> TScriptedPrompt::ChooseColor(QWidget*, const QString& title,
                                                   const QColor& initial) {
    TQuestion question;
    question.Type = TQuestionType::Color;
    question.Title = title;
    question.Color = initial;
    const auto answer = Next<std::optional<QColor>>(question);
    return answer ? *answer : std::nullopt;
}

bool TScriptedPrompt::OfferReport(QWidget*, const QString& message) {
    TQuestion question;
    question.Type = TQuestionType::Report;
    question.Kind = TPromptKind::Error;
    question.Text = message;
    const auto answer = Next<TReportAnswer>(question);
    // No answer counts as not sending.
    return answer && answer->Send;
}

void TScriptedPrompt::AnswerReport(bool send) {
    answers_.emplace_back(TReportAnswer{send});
}

bool TScriptedPrompt::ChoosePrinter(QWidget*, QPrinter& printer) {
    TQuestion question;
    question.Type = TQuestionType::Print;
    // A fixed text, so that printing can be found in Texts().
    question.Text = QStringLiteral("Print");
    const auto answer = Next<TPrintAnswer>(question);
    if (!answer || !answer->Confirmed)
        return false;
    // As a dialog would, the printer keeps its paper and orientation.
    const QPageLayout layout = printer.pageLayout();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(answer->PdfFile);
    // Set last, so that nothing the two calls above do to the page layout remains.
    printer.setPageLayout(layout);
    return true;
}

// The absence of a file name means cancelled; Confirmed keeps that apart from an empty name.
void TScriptedPrompt::AnswerPrint(std::optional<QString> pdfFile) {
    answers_.emplace_back(TPrintAnswer{pdfFile.has_value(), pdfFile.value_or(QString())});
}
