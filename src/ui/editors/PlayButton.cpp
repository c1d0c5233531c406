/*
 * Disables the button and restores it through one callback, which also runs when starting the
 * melody throws.
 */
#include "ui/editors/PlayButton.h"

#include <QPointer>
#include <QWidget>

void PlayFromButton(QWidget& button, const TNotesPlayer& play, const QString& notesText) {
    button.setEnabled(false);
    // Becomes null if the button is destroyed while the melody plays.
    const QPointer<QWidget> guarded(&button);
    const auto ended = [guarded] {
        if (!guarded)
            return;
        guarded->setEnabled(true);
        guarded->setFocus();
    };
    try {
        play(notesText, ended);
    } catch (...) {
        ended();
        throw;
    }
}
