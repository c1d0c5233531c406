#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class StdKeyDialog;
}

class TCodeTable;
class TCodeTables;
class TScanCode;

// "Key editor": a key picked from the standard code tables, by code set and key name.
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
    // Each opening starts in the key list, where Enter confirms, not on the button used last.
    void showEvent(QShowEvent* event) override;

private:
    const TCodeTable* CurrentTable() const;
    void FillKeys();
    const TScanCode* Entry(int offset) const;

    const TCodeTables& tables_;
    std::unique_ptr<Ui::StdKeyDialog> ui_;
};
