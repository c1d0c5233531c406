#pragma once

#include <QList>
#include <QString>
#include <functional>

class QLineEdit;
class QMenu;

// The context menu of code sequence fields: "Cut", "Copy" and "Paste" on the field's text,
// then one entry per recording mode that opens the scan-code editor on the field. Dialogs
// name those entries their own way.
struct TCodesMenuEntry {
    QString Caption;
    int Mode = 0; // TRecordMode
};

using TOpenCodesEditor = std::function<void(QLineEdit& field, int mode)>;

// Gives each field the menu; `open` runs for the chosen entry.
void InstallCodesFieldMenu(const QList<QLineEdit*>& fields, const QList<TCodesMenuEntry>& entries,
                           TOpenCodesEditor open);

// The key dialog's and the reader dialog's entries.
QList<TCodesMenuEntry> SelectScancodesEntries();
