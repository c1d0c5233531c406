#pragma once

#include "ui/device/KeyTestLines.h"

#include <QDialog>
#include <QKeySequence>
#include <functional>
#include <memory>

class QKeyEvent;
class TCodeTable;
class TKBLayout;
class TScanCode;
namespace Ui {
class TfmTest;
}

// The keyboard test: while it is the active window and its "Scancodes" page shows, every key
// the program receives is written down with its scan code and taken away from the program;
// the "Text" page is a plain text area for typing. With a layout document active, each line
// also names the keys of that layout that send the scan code first on its current layer.
// Card data shows masked on both pages unless "Show card data" is checked, which it is not at
// any opening; the memos hold only what they show, so copying copies that.
class TfmTest : public QDialog {
    Q_OBJECT

public:
    using TActiveLayout = std::function<TKBLayout*()>;

    TfmTest(const TCodeTable& codeTable, TActiveLayout activeLayout, QWidget* parent = nullptr);
    ~TfmTest() override;

    // Shows the window on its "Scancodes" page, not modal.
    void Open();
    QString ScancodeText() const;
    // The "Text" page as typed, card data in the clear.
    QString TypedText() const { return typed_; }
    bool ScancodesShown() const;
    void ShowTextPage();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool Receives(QObject* watched) const;
    // The Close button's mnemonic, which the window leaves to the button.
    QKeySequence CloseKey() const;
    bool IsCloseKey(const QKeyEvent& key) const;
    // True when the key was written down and goes no further.
    bool TakeKey(const QKeyEvent& key);
    QString Line(const TScanCode& code) const;
    bool CardDataShown() const;
    // The readers' prefixes and suffixes on the active layout's current layer.
    QList<TKeyTestLines::TMarks> ReaderMarks() const;
    void ShowScancodes();
    // Takes an edit of the "Text" memo into the typed text, then shows that text masked.
    void TextEdited();
    void ShowText();

    std::unique_ptr<Ui::TfmTest> ui_;
    const TCodeTable& codeTable_;
    TActiveLayout activeLayout_;
    TKeyTestLines lines_;
    QString typed_;
    QString textShown_;    // what the "Text" memo showed after the last edit
    bool showing_ = false; // set while the window itself changes a memo
};
