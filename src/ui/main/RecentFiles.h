#pragma once

#include <QList>
#include <QString>

class QSettings;

// The recent-file list of the File menu: at most four files with their full paths, newest
// first, each with the open format it was last used with.
class TRecentFiles {
public:
    struct TEntry {
        QString FileName;
        int FormatIndex = 0;
        bool operator==(const TEntry&) const = default;
    };

    static constexpr int MaxCount = 4;

    const QList<TEntry>& Entries() const { return entries_; }
    bool IsEmpty() const { return entries_.isEmpty(); }
    // Puts the file on top; an entry of the same file moves there.
    void Add(const QString& fileName, int formatIndex);

    // Kept in the window state under "RecentFiles".
    void Load(QSettings& settings);
    void Save(QSettings& settings) const;

private:
    QList<TEntry> entries_;
};
