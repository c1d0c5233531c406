#pragma once

#include "ui/editors/EditorServices.h"

class QWidget;
class TEditorDialogs;
class TfmIButton;
class TfmIButtonKey;
class TfmKeyLock;
class TfmMSR;
class TfmScrollWheel;

// The dialogs of the reader and switch sections, made once for the life of the program and
// owned by `parent`. They use the key editors' scan-code and notes editors.
class TSectionDialogs {
public:
    TSectionDialogs(const TEditorDialogs& editors, const TEditorServices& services,
                    QWidget* parent);

    TfmMSR& MSR() const { return *msr_; }
    TfmKeyLock& KeyLock() const { return *keyLock_; }
    TfmIButtonKey& IButtonKey() const { return *iButtonKey_; }
    TfmIButton& IButton() const { return *iButton_; }
    TfmScrollWheel& ScrollWheel() const { return *scrollWheel_; }

private:
    TfmMSR* msr_;
    TfmKeyLock* keyLock_;
    TfmIButtonKey* iButtonKey_;
    TfmIButton* iButton_;
    TfmScrollWheel* scrollWheel_;
};
