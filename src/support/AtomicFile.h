#pragma once

#include <QByteArrayView>
#include <QString>

// Writes the whole file at once through a temporary that replaces the old file only when
// every byte is on disk, so an interrupted or failed write never leaves a broken file.
// Returns false and sets errorText when the file cannot be written.
bool WriteFileAtomically(const QString& fileName, QByteArrayView data, QString& errorText);

// As above, raising EError "Cannot create file "<name>". <reason>" on failure.
void WriteFileAtomically(const QString& fileName, QByteArrayView data);
