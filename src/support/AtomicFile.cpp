#include "support/AtomicFile.h"

#include "support/Error.h"

#include <QSaveFile>

bool WriteFileAtomically(const QString& fileName, QByteArrayView data, QString& errorText) {
    QSaveFile file(fileName);
    // A small file stays in QFileDevice's buffer until commit, and commit ignores a failed
    // flush: on a full disk it would put an empty file in place of the old one.
    if (file.open(QIODevice::WriteOnly) && file.write(data.data(), data.size()) == data.size() &&
        file.flush() && file.commit())
        return true;
    errorText = file.errorString();
    return false;
}

void WriteFileAtomically(const QString& fileName, QByteArrayView data) {
    QString errorText;
    if (!WriteFileAtomically(fileName, data, errorText))
        throw EError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, errorText));
}
