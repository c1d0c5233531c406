// Reads arbitrary bytes as the update server's version file, as the update check does: the
// version tag, the seven characters of version, the changes, and the version compared with
// the installed one. Whatever the file holds, the parts put together give the file back and
// the comparison is never true both ways.
#include "support/UpdateFile.h"

#include <QString>
#include <cstddef>
#include <cstdint>

namespace {

void Check(bool condition) {
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (qint64(size) > MaxUpdateFileSize)
        return 0; // the check refuses such an answer before reading it
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const TUpdateFile file = TUpdateFile::Parse(text);
    Check(file.HasVersionTag == text.contains(QLatin1String("version=")));
    Check(file.VersionText.size() <= TUpdateFile::VersionLength);
    const qsizetype equals = text.indexOf(QLatin1Char('='));
    if (equals < 0)
        Check(file.VersionText.isEmpty() && file.Changes.isEmpty());
    else
        Check(file.VersionText + file.Changes == text.mid(equals + 1));

    const TFileVersion server = TFileVersion::Parse(file.VersionText);
    Check(TFileVersion::Parse(server.ToString()) == server);
    for (const TFileVersion& installed :
         {TFileVersion::Parse(QStringLiteral("1.7.0.2")), TFileVersion::Parse(text), server}) {
        Check(!(IsNewerVersion(server, installed) && IsNewerVersion(installed, server)));
        Check(!IsNewerVersion(installed, installed));
    }
    return 0;
}
