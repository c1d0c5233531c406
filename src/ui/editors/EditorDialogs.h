#pragma once

#include "ui/common/MadeOnUse.h"
#include "ui/editors/EditorServices.h"

#include <QList>

class QAction;
class QWidget;
class TfmCodes;
class TfmCstKey;
class TfmKeyboard;
class TfmKeyDlg;
class TfmNotes;
class TfmPicture;
class TfmStdKey;
class TKBLayout;
class TKeyboardManager;

// The editing dialogs, each made the first time it is needed (after the manager has loaded its
// data) and owned by `parent`.
class TEditorDialogs {
public:
    TEditorDialogs(TKeyboardManager& manager, const TEditorServices& services, QWidget* parent);
    TEditorDialogs(const TEditorDialogs&) = delete;
    TEditorDialogs& operator=(const TEditorDialogs&) = delete;

    TfmStdKey& StdKey() const { return *stdKey_; }
    TfmCstKey& CstKey() const { return *cstKey_; }
    TfmCodes& Codes() const { return *codes_; }
    TfmNotes& Notes() const { return *notes_; }
    TfmKeyDlg& KeyDialog() const { return *keyDialog_; }
    TfmPicture& Picture() const { return *picture_; }
    TfmKeyboard& Keyboard() const { return *keyboard_; }

    // The key and picture dialogs follow the active document's layout (or none).
    void SetLayout(TKBLayout* layout);
    // While a device job runs the buttons that play on the keyboard are off.
    void SetJobRunning(bool running);
    // The commands that keep working while the key or picture dialog has the focus.
    void ShareShortcuts(const QList<QAction*>& shortcuts);

private:
    TKBLayout* layout_ = nullptr;
    bool jobRunning_ = false;
    QList<QAction*> shortcuts_;
    TMadeOnUse<TfmStdKey> stdKey_;
    TMadeOnUse<TfmCstKey> cstKey_;
    TMadeOnUse<TfmCodes> codes_;
    TMadeOnUse<TfmNotes> notes_;
    TMadeOnUse<TfmKeyDlg> keyDialog_;
    TMadeOnUse<TfmPicture> picture_;
    TMadeOnUse<TfmKeyboard> keyboard_;
};
