// Moving memory between the program and the keyboard, block by block, through the progress
// tracker.
#include "device/KeyboardDriver.h"
#include "formats/BinStream.h"
#include "manager/KeyboardManager.h"
#include "manager/Progress.h"
#include "support/AppSettings.h"
#include "support/Error.h"
#include "support/LogFile.h"

#include <QFile>
#include <algorithm>

namespace {

// Stops the tracker when a transfer ends, however it ends.
class TTransfer {
public:
    TTransfer(TProgress& progress, int count, int blockSize, const QString& caption)
        : progress_(progress) {
        progress_.Start(count, blockSize, caption);
        // A job told to stop while it switched modes ends here, before anything moves.
        progress_.Step(0, blockSize);
    }
    ~TTransfer() { progress_.Stop(); }
    TTransfer(const TTransfer&) = delete;
    TTransfer& operator=(const TTransfer&) = delete;

private:
    TProgress& progress_;
};

int BlocksFor(qsizetype size, int blockSize) {
    return static_cast<int>((size + blockSize - 1) / blockSize);
}

uint16_t WordAt(const QByteArray& bytes, qsizetype offset) {
    if (offset < 0 || offset + 2 > bytes.size())
        throw EReadError();
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[offset]) |
                                 static_cast<uint8_t>(bytes[offset + 1]) << 8);
}

} // namespace

quint16 TKeyboardManager::GetLayoutVersion(const QByteArray& image) {
    // A truncated image raises the stream's read error, which ReadLayout reports as an
    // invalid layout.
    const quint16 version = WordAt(image, WordAt(image, 0));
    log_.DebugResult(QStringLiteral("TKeyboardManager.GetLayoutVersion"), {image.size()}, version);
    return version;
}

bool TKeyboardManager::HasLayout() {
    const QByteArray block = driver_->ReadMemory(0, static_cast<uint16_t>(driver_->GetBlockSize()));
    return !std::all_of(block.begin(), block.end(), [](char c) { return c == '\0'; });
}

void TKeyboardManager::CheckHasLayout() {
    if (!HasLayout())
        throw EError(QStringLiteral("Keyboard has no layout"));
}

QByteArray TKeyboardManager::ReadBlocks(int length, const QString& caption) {
    const int blockSize = driver_->GetBlockSize();
    const int count = BlocksFor(length, blockSize);
    TTransfer transfer(progress_, count, blockSize, caption);
    QByteArray data;
    data.reserve(qsizetype(count) * blockSize);
    for (int i = 0; i < count; ++i) {
        data += driver_->ReadMemory(static_cast<uint16_t>(i * blockSize),
                                    static_cast<uint16_t>(blockSize));
        progress_.Step(i + 1, blockSize);
    }
    data.truncate(length);
    return data;
}

QByteArray TKeyboardManager::ReadMemory() {
    log_.Debug(QStringLiteral("TKeyboardManager.ReadMemory"));
    const uint16_t userData = driver_->ReadWord(0);
    const uint16_t length = driver_->ReadWord(static_cast<uint16_t>(userData + 4));
    return ReadBlocks(length, QStringLiteral("Reading layout"));
}

QByteArray TKeyboardManager::ReadFullMemory() {
    log_.Debug(QStringLiteral("TKeyboardManager.ReadFullMemory"));
    const TDeviceInfo info = driver_->GetDeviceInfo();
    const int blockSize = driver_->GetBlockSize();
    // A tail shorter than a block is not read.
    return ReadBlocks(info.MemSize / blockSize * blockSize, QStringLiteral("Reading memory"));
}

void TKeyboardManager::WriteMemory(const QByteArray& image, const QString& caption) {
    log_.Debug(QStringLiteral("TKeyboardManager.WriteMemory"));
    // Past 64 KiB the 16-bit page addresses would wrap over the first pages.
    if (image.size() > MaxImageSize)
        throw EError(QStringLiteral("Layout size cannot exceed 65 kB!"));
    const int pageSize = driver_->GetPageSize();
    const int count = BlocksFor(image.size(), pageSize);

    {
        TTransfer transfer(progress_, count, pageSize, caption);
        // The first page goes out blank and gets its content last: until the whole image is
        // in, the keyboard reports that it has no layout instead of running a broken one.
        const QByteArray first = image.left(pageSize);
        QByteArray pages = image;
        pages.replace(0, first.size(), QByteArray(pageSize, '\0'));
        for (int i = 0; i < count; ++i) {
            // The firmware takes page i at 256 * i + 1.
            driver_->WritePage(static_cast<uint16_t>(pageSize * i + 1),
                               pages.mid(qsizetype(i) * pageSize, pageSize));
            progress_.Step(i + 1, pageSize);
        }
        // Block 0 is the last block written: whatever interrupts the write before it, the
        // keyboard reports no layout rather than a first page over a blank second half.
        QByteArray firstPage = first;
        firstPage.append(QByteArray(pageSize - firstPage.size(), '\xFF'));
        const int blockSize = pageSize / 2;
        driver_->WriteMemory(static_cast<uint16_t>(blockSize), firstPage.mid(blockSize));
        driver_->WriteMemory(0, firstPage.left(blockSize));
    }
    if (settings_.VerifyAfterWrite())
        VerifyMemory(image);
}

void TKeyboardManager::VerifyMemory(const QByteArray& image) {
    log_.Debug(QStringLiteral("TKeyboardManager.VerifyMemory"));
    const int blockSize = driver_->GetBlockSize();
    const int count = BlocksFor(image.size(), blockSize);
    TTransfer transfer(progress_, count, blockSize, QStringLiteral("Verifying"));
    for (int i = 0; i < count; ++i) {
        const qsizetype address = qsizetype(i) * blockSize;
        const QByteArray expected = image.mid(address, blockSize);
        const QByteArray actual = driver_->ReadMemory(static_cast<uint16_t>(address),
                                                      static_cast<uint16_t>(expected.size()));
        const auto difference = std::mismatch(expected.begin(), expected.end(), actual.begin());
        if (difference.first != expected.end()) {
            const qsizetype at = address + (difference.first - expected.begin());
            throw EError(QStringLiteral("Verification failed: the keyboard memory differs from "
                                        "the data written at address %1")
                             .arg(at));
        }
        progress_.Step(i + 1, blockSize);
    }
}

void TKeyboardManager::WriteFileToMemory(const QString& fileName, const QString& caption) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    // Checked before reading: a huge file is refused without loading it.
    if (file.size() > MaxImageSize)
        throw EError(QStringLiteral("Layout size cannot exceed 65 kB!"));
    const QByteArray data = file.readAll();
    if (!data.isEmpty())
        WriteMemory(data, caption);
}
