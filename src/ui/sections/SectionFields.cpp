/*
 * Connects the buttons and context menus of text fields to the codes and notes editors, and checks
 * the fields' text before a dialog accepts it. Every editor call, playback and check goes through
 * the services' Run, whose result tells whether the work succeeded. The lambdas keep a pointer to
 * the TSectionFields object, so it has to live as long as the fields it was given.
 */
#include "ui/sections/SectionFields.h"

#include "model/Notes.h"
#include "model/ScanCodes.h"
#include "ui/common/AccessibleNames.h"
#include "ui/editors/KeyRecorder.h"
#include "ui/editors/PlayButton.h"
#include "ui/editors/fmuCodes.h"
#include "ui/editors/fmuNotes.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLineEdit>

TSectionFields::TSectionFields(TfmCodes& codes, TfmNotes& notes, TEditorServices services)
    : codes_(codes), notes_(notes), services_(std::move(services)) {}

void TSectionFields::AddCodes(QLineEdit& field, QAbstractButton& button,
                              const QList<TCodesMenuEntry>& menu) {
    NameByToolTip(button);
    // The field is the connection's context object, so the connection ends when either the button
    // or the field is destroyed.
    QObject::connect(&button, &QAbstractButton::clicked, &field, [this, &field] {
        services_.Run([this, &field] { codes_.Execute(field, rmBoth); });
    });
    InstallCodesFieldMenu({&field}, menu, [this](QLineEdit& target, int mode) {
        services_.Run([this, &target, mode] { codes_.Execute(target, mode); });
    });
}

void TSectionFields::AddNotes(QLineEdit& field, QAbstractButton& editButton,
                              QAbstractButton& playButton) {
    NameByToolTip(editButton);
    QObject::connect(&editButton, &QAbstractButton::clicked, &field, [this, &field] {
        services_.Run([this, &field] {
            // The editor works on a local string; the field keeps its text unless Execute returns
            // true.
            QString notes = field.text();
            if (notes_.Execute(notes))
                field.setText(notes);
        });
    });
    QObject::connect(&playButton, &QAbstractButton::clicked, &field, [this, &field, &playButton] {
        services_.Run([this, &field, &playButton] {
            PlayFromButton(playButton, services_.Play, field.text());
        });
    });
}

bool TSectionFields::Write(QWidget& field, const std::function<void()>& write) const {
    if (services_.Run(write))
        return true;
    field.setFocus();
    return false;
}

bool TSectionFields::CheckCodes(QLineEdit& field) const {
    // Validation runs on a temporary, so no section is touched; an error thrown here makes Run
    // fail and Write return false.
    return Write(field, [&field] { TScanCodes{}.ValidateText(field.text()); });
}

bool TSectionFields::CheckNotes(QLineEdit& field) const {
    return Write(field, [&field] { TNotes{}.ParseText(field.text()); });
}

QList<TCodesMenuEntry> AddCodesEntries(TCodesNoun noun) {
    if (noun == TCodesNoun::Codes)
        return {
            {QCoreApplication::translate("TSectionFields", "Add press and release codes"), rmBoth},
            {QCoreApplication::translate("TSectionFields", "Add press codes"), rmPress},
            {QCoreApplication::translate("TSectionFields", "Add release codes"), rmRelease}};
    return {
        {QCoreApplication::translate("TSectionFields", "Add press and release scancodes"), rmBoth},
        {QCoreApplication::translate("TSectionFields", "Add press scancodes"), rmPress},
        {QCoreApplication::translate("TSectionFields", "Add release scancodes"), rmRelease}};
}

QStringList LayerActionCaptions(const QString& send) {
    QStringList captions{send};
    // The position matters: TfmIButtonKey stores the chosen index as the key's code type. Index 0
    // is the send action and index 3 is "Switch to layer 3", so a new caption in between would
    // shift the stored values.
    for (int layer = 1; layer <= 4; ++layer)
        captions << QCoreApplication::translate("TSectionFields", "Switch to layer %1").arg(layer);
    return captions;
}
