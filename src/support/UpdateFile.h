#pragma once

#include <QString>
#include <QUrl>
#include <array>

// A program version as the version resource holds it: major, minor, release, build.
struct TFileVersion {
    std::array<quint16, 4> Numbers{};

    // "%d.%d.%d.%d" read with the program's scanner; numbers it cannot read stay 0.
    static TFileVersion Parse(const QString& text);
    QString ToString() const;
    bool operator==(const TFileVersion&) const = default;
};

// Newer only when no number is smaller and at least one is greater: a number-by-number
// test, not an ordering (1.8.0.0 is not newer than 1.7.0.150).
bool IsNewerVersion(const TFileVersion& server, const TFileVersion& installed);

// The update file on the server: "version=" + 7 characters of version + the changes.
struct TUpdateFile {
    bool HasVersionTag = false; // "version=" occurs somewhere
    QString VersionText;        // the 7 characters after the first "="
    QString Changes;            // everything after those 7 characters

    static TUpdateFile Parse(const QString& text);
    static constexpr int VersionLength = 7;
};

// Where the update file of the program `programName` lies below the server's base address:
// base + "data/SoftUpdates/" + programName + ".txt". Only http and https addresses are
// taken; anything else raises an error that names the setting.
QUrl UpdateFileUrl(const QString& baseUrl, const QString& programName);

// The answer is text of a few lines; anything larger is no update file.
constexpr qint64 MaxUpdateFileSize = 64 * 1024;
