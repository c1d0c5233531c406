#pragma once

#include "manager/KeyboardReport.h"

#include <QDialog>
#include <memory>

class QIcon;
namespace Ui {
class TfmInfo;
}

// The device information window: what the last device report found, one row a value, the
// short-circuit check marked when it found one, and the state of the stored layout. The
// report runs as a device job; the window shows it once that has succeeded.
class TfmInfo : public QDialog {
    Q_OBJECT

public:
    explicit TfmInfo(TKeyboardManager& manager, QWidget* parent = nullptr);
    ~TfmInfo() override;

    TKeyboardReport& Report() { return report_; }
    // Shows what the report holds now.
    void Fill();
    // The report's text form, as "Copy data to clipboard" puts it there.
    void CopyToClipboard() const;

private:
    QIcon WarningIcon() const;

    std::unique_ptr<Ui::TfmInfo> ui_;
    TKeyboardReport report_;
};
