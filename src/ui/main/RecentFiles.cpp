/*
 * Keeps the list in memory and copies it to and from an array in the settings. The array holds the
 * entries in list order, so their age needs no storing, and both adding and loading stop at
 * MaxCount.
 */
#include "ui/main/RecentFiles.h"

#include <QFileInfo>
#include <QSettings>

void TRecentFiles::Add(const QString& fileName, int formatIndex) {
    const QString path = QFileInfo(fileName).absoluteFilePath();
    // Removing first keeps a file from being listed twice: with A, B, C, D, adding C gives C, A,
    // B, D, while adding E gives E, A, B, C.
    entries_.removeIf([&path](const TEntry& entry) { return entry.FileName == path; });
    entries_.prepend({path, formatIndex});
    while (entries_.size() > MaxCount)
        entries_.removeLast();
}

void TRecentFiles::Load(QSettings& settings) {
    entries_.clear();
    const int count = settings.beginReadArray(QStringLiteral("RecentFiles"));
    for (int i = 0; i < count && entries_.size() < MaxCount; ++i) {
        settings.setArrayIndex(i);
        const QString fileName = settings.value(QStringLiteral("File")).toString();
        // An entry without a name is skipped and takes no place in the count.
        if (!fileName.isEmpty())
            entries_.append({fileName, settings.value(QStringLiteral("Format")).toInt()});
    }
    settings.endArray();
}

void TRecentFiles::Save(QSettings& settings) const {
    // Clears the old array first, so that nothing of a longer earlier list stays behind.
    settings.remove(QStringLiteral("RecentFiles"));
    settings.beginWriteArray(QStringLiteral("RecentFiles"), static_cast<int>(entries_.size()));
    for (int i = 0; i < entries_.size(); ++i) {
        settings.setArrayIndex(i);
        settings.setValue(QStringLiteral("File"), entries_.at(i).FileName);
        settings.setValue(QStringLiteral("Format"), entries_.at(i).FormatIndex);
    }
    settings.endArray();
}
