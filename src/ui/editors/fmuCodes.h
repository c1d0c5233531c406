#pragma once

#include "ui/editors/EditorServices.h"
#include "ui/editors/KeyRecorder.h"

#include <QDialog>
#include <memory>

namespace Ui {
class CodesDialog;
}

class QLineEdit;
class TCodeTable;
class TfmCstKey;
class TfmStdKey;
class TScanCodes;

// "Scancodes": edits a code sequence by pressing the keys on the PC keyboard while the list
// has the focus and "Record" is on (see TKeyRecorder), by picking standard keys ("Select...")
// and by entering raw bytes ("Add..."). Typing never changes the list any other way. Escape
// turns recording off; then the keys work as in any dialog.
class TfmCodes : public QDialog {
    Q_OBJECT

public:
    TfmCodes(const TCodeTable& table, TfmStdKey& stdKey, TfmCstKey& cstKey,
             TEditorServices services, QWidget* parent = nullptr);
    ~TfmCodes() override;

    // Edits `codes` (full text form) in a recording mode (TRecordMode); on OK `codes` is
    // replaced and true returned. An invalid text raises its parse error before the dialog
    // shows. The editor opens above `owner`'s window (none: the active window).
    bool Execute(QString& codes, int mode, QWidget* owner = nullptr);
    // The same on a text field, whose text is replaced (and counts as edited) on OK.
    bool Execute(QLineEdit& field, int mode);

    // What Execute does before the dialog runs.
    void Open(const QString& codes, int mode);
    // The codes as text: what OK gives.
    QString ResultText() const;
    const TScanCodes& Codes() const { return *codes_; }
    int Mode() const { return mode_; }
    // "Record" is on: keys pressed in the list become codes.
    bool IsRecording() const;
    QString StatusText() const;

    void SelectStandardKey();
    void AddCustomKey();
    void ClearCodes();

    Ui::CodesDialog& Form() const { return *ui_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // True when the event is used up here.
    bool RecordKey(const QKeyEvent& event);
    void ShowCodes();
    void SetStatus(const QString& text);

    TfmStdKey& stdKey_;
    TfmCstKey& cstKey_;
    TEditorServices services_;
    std::unique_ptr<Ui::CodesDialog> ui_;
    std::unique_ptr<TScanCodes> codes_;
    TKeyRecorder recorder_;
    int mode_ = rmBoth;
    bool recording_ = true;
};
