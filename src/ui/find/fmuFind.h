#pragma once

#include "ui/find/FindServices.h"

#include <QDialog>
#include <memory>

namespace Ui {
class FindDialog;
}

class TKBLayout;

// "Find": looks for a text in every code sequence of a layout; each hit is a line in the
// message window.
class TfmFind : public QDialog {
    Q_OBJECT

public:
    explicit TfmFind(TFindServices services, QWidget* parent = nullptr);
    ~TfmFind() override;

    // The dialog, then the search; the number of hits (0 after Cancel).
    int Execute(TKBLayout& layout);
    // What Execute does before and after the dialog.
    void Open();
    int Find(TKBLayout& layout);
    QString Text() const;

    Ui::FindDialog& Form() const { return *ui_; }

public slots:
    // Confirming records the text in the history.
    void accept() override;

private:
    TFindServices services_;
    std::unique_ptr<Ui::FindDialog> ui_;
};
