#pragma once

#include "support/LogFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

// A file in a directory of its own for readers that take only paths; every input overwrites it.
class TScratchFile {
public:
    explicit TScratchFile(const QString& name) : path_(dir_.filePath(name)) {}

    const QString& Write(const uint8_t* data, size_t size) {
        QFile file(path_);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            std::abort();
        return path_;
    }

private:
    QTemporaryDir dir_;
    QString path_;
};

// Readers log what they skip; the fuzz targets keep that off the disk.
inline TLogFile& QuietLog() {
    struct TQuietLog {
        TQuietLog() { log.SetEnabled(false); }
        TLogFile log{QDir::tempPath()};
    };
    static TQuietLog quiet;
    return quiet.log;
}
