#pragma once

#include <QByteArray>
#include <QString>

class TKeyboardManager;

// What a firmware update kept, wrote and found: the program the keyboard held, the versions
// before and after, and the layout the keyboard holds, which the new program may read in
// another image format.
struct TFirmwareUpdate {
    QString ProgramFile;    // the program written
    QString BackupFile;     // the program the keyboard held, kept; empty when none was kept
    quint16 OldVersion = 0; // 0: the keyboard held no valid program
    quint16 NewVersion = 0;
    QByteArray Layout; // the layout image the keyboard holds; empty when it holds none
    quint16 LayoutVersion = 0;
    // The layout is in an image the new program does not read.
    bool NeedsConversion = false;
    bool LayoutConverted = false;
    // The layout was read back and the keyboard reports it intact.
    bool LayoutVerified = false;
};

// A firmware update that can be undone. Keeps the program the keyboard holds in the backups
// folder first (as "BackupBeforeWrite" says), writes the new one, starts it and reads the
// layout the keyboard holds. A layout the new program reads is verified; one in another image
// format waits for ConvertLayout. A failure from the first page written on names the kept
// program and the command that writes it back.
TFirmwareUpdate UpdateFirmware(TKeyboardManager& manager, const QString& fileName);

// Rewrites the layout an update found in the image format of the new program, and verifies
// it.
void ConvertLayout(TKeyboardManager& manager, TFirmwareUpdate& update);

// The program version whose layout image a version reads: "3.0", "2.8" or "1.3".
QString ImageFormatName(quint16 version);
// "3.0" of 0x0300.
QString ProgramVersionText(quint16 version);
