#pragma once

#include "ui/editors/EditorServices.h"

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

// The editing dialogs, made once for the life of the program (after the manager has loaded
// its data) and owned by `parent`.
class TEditorDialogs {
public:
    TEditorDialogs(TKeyboardManager& manager, const TEditorServices& services, QWidget* parent);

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

private:
    TfmStdKey* stdKey_;
    TfmCstKey* cstKey_;
    TfmCodes* codes_;
    TfmNotes* notes_;
    TfmKeyDlg* keyDialog_;
    TfmPicture* picture_;
    TfmKeyboard* keyboard_;
};
