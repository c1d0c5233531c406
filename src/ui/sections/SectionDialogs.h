#pragma once

#include "ui/common/MadeOnUse.h"
#include "ui/editors/EditorServices.h"

class QWidget;
class TEditorDialogs;
class TfmIButton;
class TfmIButtonKey;
class TfmKeyLock;
class TfmMSR;
class TfmScrollWheel;

// The dialogs of the reader and switch sections, each made the first time it is needed and
// owned by `parent`. They use the key editors' scan-code and notes editors.
class TSectionDialogs {
public:
    TSectionDialogs(const TEditorDialogs& editors, const TEditorServices& services,
                    QWidget* parent);
    TSectionDialogs(const TSectionDialogs&) = delete;
    TSectionDialogs& operator=(const TSectionDialogs&) = delete;

    TfmMSR& MSR() const { return *msr_; }
    TfmKeyLock& KeyLock() const { return *keyLock_; }
    TfmIButtonKey& IButtonKey() const { return *iButtonKey_; }
    TfmIButton& IButton() const { return *iButton_; }
    TfmScrollWheel& ScrollWheel() const { return *scrollWheel_; }

private:
    TMadeOnUse<TfmMSR> msr_;
    TMadeOnUse<TfmKeyLock> keyLock_;
    TMadeOnUse<TfmIButtonKey> iButtonKey_;
    TMadeOnUse<TfmIButton> iButton_;
    TMadeOnUse<TfmScrollWheel> scrollWheel_;
};
