/*
 * Breaks and repairs the small disk according to the fault chosen at construction, and compares
 * its folder with the snapshot Break took.
 */
#include "FaultyDisk.h"

#include "ReliabilityFixture.h"

#include <cstring>
#include <gtest/gtest.h>

std::string FaultName(TFault fault) {
    // The names serve as test name suffixes, where googletest allows no spaces.
    return fault == TFault::FullDisk ? "FullDisk" : "ReadOnlyFolder";
}

void TFaultyDisk::Break() {
    if (fault_ == TFault::FullDisk)
        Fill();
    else
        SetReadOnly(true);
    // Taken after the fault is in place, so the comparison covers only what happens from then on.
    before_ = Contents();
}

void TFaultyDisk::Repair() {
    if (fault_ == TFault::FullDisk)
        Free();
    else
        SetReadOnly(false);
}

QList<std::pair<QString, QByteArray>> TFaultyDisk::Contents() const {
    QList<std::pair<QString, QByteArray>> contents;
    // Names are kept with the bytes, so a leftover temporary file fails the comparison just as a
    // changed or missing file does.
    for (const QString& name : FolderEntries(Folder()))
        contents.append({name, ReadBytes(Path(name))});
    return contents;
}

void TFaultyDisk::ExpectUnchanged() const {
    EXPECT_TRUE(Contents() == before_)
        << "the disk holds " << FolderEntries(Folder()).join(QStringLiteral(", ")).toStdString();
}

void TFaultyDisk::ExpectClearMessage(const QString& message, const QString& fileName) const {
    EXPECT_TRUE(message.contains(fileName)) << message.toStdString();
    const bool reason = fault_ == TFault::FullDisk
                            ? message.contains(QString::fromLocal8Bit(strerror(ENOSPC)))
                            : message.contains(QString::fromLocal8Bit(strerror(EROFS))) ||
                                  message.contains(QStringLiteral(" is not writable"));
    EXPECT_TRUE(reason) << message.toStdString();
}
