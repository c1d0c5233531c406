#pragma once

#include "ui/editors/CodesFieldMenu.h"
#include "ui/editors/EditorServices.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QAbstractButton;
class QLineEdit;
class QWidget;
class TfmCodes;
class TfmNotes;

// The tools the section dialogs give their text fields, made of the key editors' own: a codes
// field's "..." opens the scan-code editor (press and release) and its context menu the editor
// in each recording mode; a notes field's "..." opens the notes editor and its play button
// plays the field's melody on the keyboard.
class TSectionFields {
public:
    TSectionFields(TfmCodes& codes, TfmNotes& notes, TEditorServices services);

    void AddCodes(QLineEdit& field, QAbstractButton& button, const QList<TCodesMenuEntry>& menu);
    void AddNotes(QLineEdit& field, QAbstractButton& editButton, QAbstractButton& playButton);

    // Runs a write of the field's text; on failure the error is shown, the field focused and
    // false returned.
    bool Write(QWidget& field, const std::function<void()>& write) const;
    // Whether the field holds a valid code sequence or melody, as Write reports it.
    bool CheckCodes(QLineEdit& field) const;
    bool CheckNotes(QLineEdit& field) const;

    const TEditorServices& Services() const { return services_; }

private:
    TfmCodes& codes_;
    TfmNotes& notes_;
    TEditorServices services_;
};

// The actions of key lock positions and iButton keys: sending (`send`), then "Switch to layer
// 1" to "Switch to layer 4", each at its index.
QStringList LayerActionCaptions(const QString& send);

// The context menu entries "Add press and release <noun>", "Add press <noun>" and "Add
// release <noun>", the noun "scancodes" or "codes".
enum class TCodesNoun { ScanCodes, Codes };
QList<TCodesMenuEntry> AddCodesEntries(TCodesNoun noun);
