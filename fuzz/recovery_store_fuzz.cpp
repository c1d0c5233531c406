// Lays arbitrary bytes into the recovery folder as a program that died would have left them
// and lets a new program take them, through the store's public reading. The input is a flags
// byte, then the description and, after the first zero byte, the copy's text. The flags
// choose a second copy of the same, a description without its text, the text as a link to a
// file outside the folder and the description as a folder. Whatever lies there, only copies
// inside the folder are offered, never more than were described, and dropping them removes
// the dead program's folder without touching anything outside it.
#include "FuzzSupport.h"
#include "support/RecoveryStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

namespace {

void Check(bool condition) {
    if (!condition)
        __builtin_trap();
}

enum : uint8_t {
    SecondCopy = 1,
    NoText = 2,
    TextOutside = 4,
    DescriptionFolder = 8,
};

void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    Check(file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
          file.write(bytes) == bytes.size());
}

QByteArray Read(const QString& path) {
    QFile file(path);
    Check(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir scratch;
    if (size == 0)
        return 0;
    const uint8_t flags = data[0];
    const QByteArray rest(reinterpret_cast<const char*>(data + 1),
                          static_cast<qsizetype>(size - 1));
    const qsizetype split = rest.indexOf('\0');
    const QByteArray description = split < 0 ? rest : rest.left(split);
    const QByteArray text = split < 0 ? QByteArray() : rest.mid(split + 1);

    const QString store = scratch.filePath(QStringLiteral("Recovery"));
    const QString outside = scratch.filePath(QStringLiteral("outside.xml"));
    const QString session = QDir(store).filePath(QStringLiteral("4242-1700000000000"));
    Check(QDir().mkpath(session));
    Write(outside, text);
    const int copies = flags & SecondCopy ? 2 : 1;
    for (int key = 1; key <= copies; ++key) {
        const QString stem = QDir(session).filePath(QString::number(key));
        if (flags & DescriptionFolder)
            Check(QDir().mkpath(stem + QStringLiteral(".json")));
        else
            Write(stem + QStringLiteral(".json"), description);
        if (flags & NoText)
            continue;
        if (flags & TextOutside)
            Check(QFile::link(outside, stem + QStringLiteral(".xml")));
        else
            Write(stem + QStringLiteral(".xml"), text);
    }

    {
        TRecoveryStore taker(store, QuietLog());
        const QList<TRecoveryCopy> offered = taker.TakeOrphans();
        Check(offered.size() <= ((flags & (NoText | DescriptionFolder)) ? 0 : copies));
        const QString inside = QFileInfo(session).canonicalFilePath() + QLatin1Char('/');
        for (const TRecoveryCopy& copy : offered) {
            Check(QFileInfo(copy.TextPath)
                      .absoluteFilePath()
                      .startsWith(QFileInfo(session).absoluteFilePath() + QLatin1Char('/')));
            // What is offered is what is read: a copy whose text lies elsewhere is no copy.
            Check(QFileInfo(copy.TextPath).canonicalFilePath().startsWith(inside));
            Check(Read(copy.TextPath) == text);
        }
        taker.DropOrphans();
    }
    Check(!QFileInfo::exists(session));
    Check(Read(outside) == text);
    return 0;
}
