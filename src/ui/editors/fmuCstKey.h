#pragma once

#include <QByteArray>
#include <QDialog>
#include <memory>

namespace Ui {
class CstKeyDialog;
}

// "New key": one code given as hexadecimal bytes, for keys no code table names.
class TfmCstKey : public QDialog {
    Q_OBJECT

public:
    explicit TfmCstKey(QWidget* parent = nullptr);
    ~TfmCstKey() override;

    // The field read as hexadecimal bytes ("0x1C" gives 00 1C).
    QByteArray Bytes() const;
    Ui::CstKeyDialog& Form() const { return *ui_; }

protected:
    // The field's text is selected, so that typing a code replaces the "0".
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::CstKeyDialog> ui_;
};
