#pragma once

#include "ui/common/Prompt.h"

#include <QPointer>
#include <QWidget>

// Gives the focus back, once a modal dialog has closed, to the widget that had it when the
// dialog opened: the window manager hands the activation to the dialog's parent window
// instead, and the next keys would go there.
class TFocusReturn {
public:
    TFocusReturn();
    ~TFocusReturn();
    TFocusReturn(const TFocusReturn&) = delete;
    TFocusReturn& operator=(const TFocusReturn&) = delete;

private:
    QPointer<QWidget> focus_;
};

// The prompt seam with every dialog of `inner` giving the focus back as it closes.
class TFocusReturningPrompt : public IPrompt {
public:
    explicit TFocusReturningPrompt(IPrompt& inner) : inner_(inner) {}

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
    IPrompt& inner_;
};
