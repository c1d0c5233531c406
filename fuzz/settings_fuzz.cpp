// Reads arbitrary bytes as the settings file. Whatever the settings make of it must save,
// load back to the same values, and save again to the same bytes.
#include "FuzzSupport.h"
#include "support/AppSettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <tuple>

namespace {

void Check(bool condition) {
    if (!condition)
        __builtin_trap();
}

// The log's folder lies below a plain file, so the log can never open and nothing of the
// fuzzing lands on disk, whatever the settings switch on.
struct TFolder {
    QTemporaryDir dir;
    QString input = dir.filePath(QStringLiteral("input.ini"));
    QString copy = dir.filePath(QStringLiteral("copy.ini"));
    TLogFile log{dir.filePath(QStringLiteral("blocked/Logs"))};

    TFolder() {
        QFile blocked(dir.filePath(QStringLiteral("blocked")));
        Check(blocked.open(QIODevice::WriteOnly));
    }
};

auto Values(const TAppSettings& s) {
    return std::make_tuple(s.DockPanelHeight(), s.MessageFormDocked(), s.DeviceName(),
                           s.KeyboardID(), s.SaveBeforeUpload(), s.CheckUpdateOnLoad(),
                           s.ViewMode(), s.Font(), s.DevicePaths(), s.PS2DevicePath(),
                           s.VerifyAfterWrite(), s.BackupBeforeWrite(), s.ReportAddress(),
                           s.LogEnabled(), s.LogFileName(), s.Mru());
}

QByteArray Contents(const QString& fileName) {
    QFile file(fileName);
    Check(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TFolder folder;
    {
        QFile input(folder.input);
        Check(input.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
              input.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
    }
    QFile::remove(folder.copy);

    TAppSettings loaded(folder.input, folder.log);
    const auto values = Values(loaded);
    loaded.SetFileName(folder.copy);
    Check(loaded.SaveSettings());
    const QByteArray saved = Contents(folder.copy);

    TAppSettings reloaded(folder.copy, folder.log);
    Check(Values(reloaded) == values);
    Check(reloaded.SaveSettings());
    Check(Contents(folder.copy) == saved);
    return 0;
}
