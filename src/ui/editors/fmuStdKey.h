#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class StdKeyDialog;
}

class TCodeTable;
class TCodeTables;
class TScanCode;

// "Key editor": a key picked from the standard code tables, by code set and key name; the
// filter above the list narrows it to the keys whose name or hexadecimal code holds a text.
class TfmStdKey : public QDialog {
    Q_OBJECT

public:
    // The lists are filled from the tables once; the tables outlive the dialog.
    explicit TfmStdKey(const TCodeTables& tables, QWidget* parent = nullptr);
    ~TfmStdKey() override;

    // The chosen key's entries; null without a chosen key.
    const TScanCode* MakeCode() const;
    const TScanCode* BreakCode() const;

    Ui::StdKeyDialog& Form() const { return *ui_; }

protected:
    // Each opening starts in the empty filter, where typing narrows the list and Enter takes
    // the key chosen in it, not on the button used last.
    void showEvent(QShowEvent* event) override;
    // Up and down in the filter field move through the list.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const TCodeTable* CurrentTable() const;
    void FillKeys();
    // Shows only the keys whose name or code holds the filter's text.
    void ApplyFilter();
    const TScanCode* Entry(int offset) const;

    const TCodeTables& tables_;
    std::unique_ptr<Ui::StdKeyDialog> ui_;
};
