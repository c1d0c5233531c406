// Lays arbitrary bytes into the recovery folder as a program that died would have left them
// and lets new programs take them, through the store's public reading. The input is a flags
// byte, then the description and, after the first zero byte, the copy's text. The flags
// choose a second copy of the same, a description without its text, the text as a link to a
// file outside the folder, the description as a folder, and a folder without its lock file.
// Whatever lies there, a copy is offered exactly when its description is one and its text a
// plain file; what is offered reads back as written; dropping it removes its files; nothing
// outside the folder is touched; and a copy that was not offered is not offered again.
#include "FuzzSupport.h"
#include "support/RecoveryStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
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
    NoLock = 16,
};

constexpr qint64 MaxCopySize = 1 << 20;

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

bool IsDescription(const QByteArray& bytes) {
    const QJsonObject json = QJsonDocument::fromJson(bytes).object();
    return json.value(QStringLiteral("name")).isString() &&
           json.value(QStringLiteral("file")).isString() &&
           json.value(QStringLiteral("format")).isDouble();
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

    // Every input meets a store of its own: what one left is no other's business.
    const QString store = scratch.filePath(QStringLiteral("Recovery"));
    QDir(store).removeRecursively();
    const QString outside = scratch.filePath(QStringLiteral("outside.xml"));
    const QString session = QDir(store).filePath(QStringLiteral("4242-1700000000000"));
    Check(QDir().mkpath(session));
    Write(outside, text);
    if (!(flags & NoLock))
        Write(QDir(session).filePath(QStringLiteral("session.lock")), {});
    const int described = flags & SecondCopy ? 2 : 1;
    for (int key = 1; key <= described; ++key) {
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
    const bool usable = !(flags & (NoText | TextOutside | DescriptionFolder | NoLock)) &&
                        IsDescription(description);

    {
        TRecoveryStore taker(store, QuietLog(), MaxCopySize);
        const QList<TRecoveryCopy> offered = taker.TakeOrphans();
        Check(offered.size() == (usable ? described : 0));
        for (const TRecoveryCopy& copy : offered) {
            Check(QFileInfo(copy.TextPath).path() == session);
            Check(taker.ReadText(copy) == text);
            taker.Drop(copy);
            Check(!QFileInfo::exists(copy.TextPath) && !QFileInfo::exists(copy.InfoPath));
        }
    }
    if (usable)
        Check(!QFileInfo::exists(session));
    Check(Read(outside) == text);
    TRecoveryStore next(store, QuietLog(), MaxCopySize);
    Check(next.TakeOrphans().isEmpty());
    return 0;
}
