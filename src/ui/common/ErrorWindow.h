#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TfmError;
}

// The report window: an error that points at a defect in the program, with the offer to mail
// a report about it. exec() returns SendReport when the user chose to send one.
class TfmError : public QDialog {
    Q_OBJECT

public:
    static constexpr int SendReport = QDialog::Accepted + 1;

    explicit TfmError(const QString& message, QWidget* parent = nullptr);
    ~TfmError() override;

private:
    std::unique_ptr<Ui::TfmError> ui_;
};
