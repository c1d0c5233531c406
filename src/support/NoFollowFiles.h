#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// File operations for folders the program keeps for itself, which never look through a
// symbolic link: a link put there must not lead the program to read, write or delete what it
// points at. Errors are EError with the path and the reason.
namespace NoFollow {

enum class TKind { Missing, File, Folder, Link, Other };

// What the path itself is; a link counts as a link, whatever it points at.
TKind Kind(const QString& path);
// The path's kind, size and modification time: it differs once the entry has changed.
QString Stamp(const QString& path);

// Creates the folder with mode 0700 unless it exists already as a real folder of this user.
void MakeFolder(const QString& path);
// Creates a new folder with mode 0700; fails when anything has that name already.
void MakeNewFolder(const QString& path);
// Fails unless the path is a real folder.
void RequireFolder(const QString& path);

// The content of a regular file of at most maxSize bytes. Devices, pipes and links are
// refused without being read, so the call neither blocks nor grows without bound.
QByteArray ReadFile(const QString& path, qint64 maxSize);
// Whether ReadFile would be refused for what the file is or its size; the reason if so.
QString RefusalToRead(const QString& path, qint64 maxSize);
// Writes the file atomically; refused when the path holds anything but a regular file.
void WriteFile(const QString& path, QByteArrayView data);

// Remove the path only when it is a regular file, or a real and empty folder.
bool RemoveFile(const QString& path);
bool RemoveEmptyFolder(const QString& path);

} // namespace NoFollow
