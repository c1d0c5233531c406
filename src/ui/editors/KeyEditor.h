#pragma once

#include "model/Key.h"

#include <QString>

class TKBLayout;
class TKeyList;

// Reads and writes what the selected keys of a layout send and sound. A read gives the value
// all selected keys share, or the default when they differ or nothing is selected; a write
// goes to every selected key inside one update of the layout, so its observers run once.
// Every write that changes a key marks the layout modified.
class TKeyEditor {
public:
    TKBLayout* Layout() const { return layout_; }
    void SetLayout(TKBLayout* layout) { layout_ = layout; }

    TKeyType KeyType() const;
    QString Text() const;
    QString NotesText() const;
    QString PressCodesText() const;
    QString ReleaseCodesText() const;
    bool RepeatKey() const;

    void SetKeyType(TKeyType keyType);
    // An invalid text raises the model's parse error and changes no key.
    void SetNotesText(const QString& text);
    void SetPressCodesText(const QString& text);
    void SetReleaseCodesText(const QString& text);
    void SetRepeatKey(bool repeat);
    void SetText(const QString& text);

private:
    const TKeyList* Keys() const;
    template <typename Write> void WriteAll(Write write);

    TKBLayout* layout_ = nullptr;
};
