#pragma once

#include "ui/find/FindServices.h"

#include <QDialog>
#include <memory>

namespace Ui {
class ReplaceDialog;
}

class TKBLayout;

// "Find and replace": replaces a text in every code sequence of a layout; each replacement
// is a line in the message window, followed by a summary line.
class TfmReplace : public QDialog {
    Q_OBJECT

public:
    explicit TfmReplace(TFindServices services, QWidget* parent = nullptr);
    ~TfmReplace() override;

    // The dialog, then the replacement; the number of replacements (0 after Cancel). A
    // replacement that makes a sequence invalid raises its parse error; the ones before it
    // stay.
    int Execute(TKBLayout& layout);
    void Open();
    int Replace(TKBLayout& layout);
    QString FindText() const;
    QString ReplaceText() const;

    Ui::ReplaceDialog& Form() const { return *ui_; }

public slots:
    void accept() override;

private:
    TFindServices services_;
    std::unique_ptr<Ui::ReplaceDialog> ui_;
};
