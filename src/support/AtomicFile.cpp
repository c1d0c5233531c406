#include "support/AtomicFile.h"

#include "support/Error.h"

#include <QSaveFile>

bool WriteFileAtomically(const QString& fileName, QByteArrayView data, QString& errorText) {
    QSaveFile file(fileName);
    if (file.open(QIODevice::WriteOnly) && file.write(data.data(), data.size()) == data.size() &&
        file.commit())
        return true;
    errorText = file.errorString();
    return false;
}

void WriteFileAtomically(const QString& fileName, QByteArrayView data) {
    QString errorText;
    if (!WriteFileAtomically(fileName, data, errorText))
        throw EError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, errorText));
}
