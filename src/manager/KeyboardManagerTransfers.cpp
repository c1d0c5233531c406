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

QByteArray TKeyboardManager::ReadFirstBlock() {
    return driver_->ReadMemory(0, static_cast<uint16_t>(driver_->GetBlockSize()));
}

bool TKeyboardManager::HoldsLayout(const QByteArray& firstBlock) {
    return !std::all_of(firstBlock.begin(), firstBlock.end(), [](char c) { return c == '\0'; });
}

void TKeyboardManager::CheckHasLayout() {
    if (!HoldsLayout(ReadFirstBlock()))
        throw EError(QStringLiteral("Keyboard has no layout"));
}

QByteArray TKeyboardManager::ReadBlocks(int length, const QString& caption,
                                        const QByteArray& known) {
    const int blockSize = driver_->GetBlockSize();
    const int count = BlocksFor(length, blockSize);
    TTransfer transfer(progress_, count, blockSize, caption);
    const int knownBlocks = std::min(count, static_cast<int>(known.size() / blockSize));
    QByteArray data = known.left(qsizetype(knownBlocks) * blockSize);
    data.reserve(qsizetype(count) * blockSize);
    for (int i = knownBlocks; i < count; ++i) {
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
    return ReadBlocks(info.MemoryBytes() / blockSize * blockSize, QStringLiteral("Reading memory"));
}

void TKeyboardManager::WriteMemory(const QByteArray& image, const QString& caption, int memSize,
                                   const QByteArray& held) {
    log_.Debug(QStringLiteral("TKeyboardManager.WriteMemory"));
    // Past 64 KiB the 16-bit page addresses would wrap over the first pages.
    if (image.size() > MaxImageSize)
        throw EError(QStringLiteral("Layout size cannot exceed 65 kB!"));
    const int pageSize = driver_->GetPageSize();
    const int blockSize = driver_->GetBlockSize();
    const int count = BlocksFor(image.size(), pageSize);
    const bool partial = !held.isEmpty();
    const auto isHeld = [&](qsizetype offset, qsizetype length) {
        const QByteArray wanted = image.mid(offset, length);
        return partial && held.mid(offset, wanted.size()) == wanted;
    };
    // Pages after the first one that the keyboard does not hold yet; the first page's halves
    // go as blocks.
    QList<int> pages;
    for (int i = 1; i < count; ++i)
        if (!isHeld(qsizetype(i) * pageSize, pageSize))
            pages << i;
    const bool secondBlockHeld = isHeld(blockSize, blockSize);
    if (pages.isEmpty() && secondBlockHeld && isHeld(0, blockSize))
        return; // the keyboard holds the image already

    QList<int> written; // blocks, for the read-back
    {
        TTransfer transfer(progress_, static_cast<int>(pages.size()) + 1, pageSize, caption);
        // The first block goes out blank and gets its content last: until the whole image is
        // in, the keyboard reports that it has no layout instead of running a broken one. A
        // whole write blanks the first page, as the firmware takes pages.
        if (partial)
            WriteBlock(1, QByteArray(blockSize, '\0'), memSize);
        else
            WritePageAt(0, QByteArray(pageSize, '\0'), memSize);
        progress_.Step(1, pageSize);
        for (qsizetype n = 0; n < pages.size(); ++n) {
            const int i = pages[n];
            WritePageAt(i, image.mid(qsizetype(i) * pageSize, pageSize), memSize);
            written << 2 * i << 2 * i + 1;
            progress_.Step(static_cast<int>(n) + 2, pageSize);
        }
        if (!partial || !secondBlockHeld) {
            WriteBlock(blockSize, image.mid(blockSize, blockSize), memSize);
            written.prepend(1);
        }
    }
    // Block 0 is the last block written, after the rest has been read back: whatever
    // interrupts the write or is lost on the way before it, the keyboard reports no layout
    // rather than running a mixed one.
    const bool verify = settings_.VerifyAfterWrite();
    if (verify)
        VerifyMemory(image, written);
    WriteBlock(0, image.left(blockSize), memSize);
    if (verify)
        VerifyMemory(image, {0});
}

void TKeyboardManager::WritePageAt(int index, const QByteArray& page, int memSize) {
    const int pageSize = driver_->GetPageSize();
    const int start = index * pageSize;
    // The firmware takes page i at 256 * i + 1.
    if (start + pageSize <= memSize) {
        driver_->WritePage(static_cast<uint16_t>(start + 1), page);
        return;
    }
    // The last page of a memory whose size is no multiple of the page size.
    const int blockSize = driver_->GetBlockSize();
    for (int offset = 0; offset < pageSize; offset += blockSize)
        WriteBlock(start + offset + 1, page.mid(offset, blockSize), memSize);
}

void TKeyboardManager::WriteBlock(int address, QByteArray data, int memSize) {
    const int blockSize = driver_->GetBlockSize();
    // The firmware takes whole blocks only: one that starts inside the memory goes out whole,
    // with erased-memory filler; one that starts at or past its end is not written, as its
    // 16-bit address would wrap over the first block.
    if (address / blockSize * blockSize >= memSize)
        return;
    data.truncate(blockSize);
    data.append(QByteArray(blockSize - data.size(), '\xFF'));
    driver_->WriteMemory(static_cast<uint16_t>(address), data);
}

void TKeyboardManager::VerifyMemory(const QByteArray& image, const QList<int>& blocks) {
    log_.Debug(QStringLiteral("TKeyboardManager.VerifyMemory"));
    const int blockSize = driver_->GetBlockSize();
    const int imageBlocks = BlocksFor(image.size(), blockSize);
    QList<int> wanted;
    for (const int block : blocks)
        if (block < imageBlocks)
            wanted << block;
    std::sort(wanted.begin(), wanted.end());
    TTransfer transfer(progress_, static_cast<int>(wanted.size()), blockSize,
                       QStringLiteral("Verifying"));
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        const qsizetype address = qsizetype(wanted[i]) * blockSize;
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
        progress_.Step(static_cast<int>(i) + 1, blockSize);
    }
}

void TKeyboardManager::WriteFileToMemory(const QString& fileName, const QString& caption,
                                         int memSize, const QByteArray& held) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    // Checked before reading: a huge file is refused without loading it.
    if (file.size() > MaxImageSize)
        throw EError(QStringLiteral("Layout size cannot exceed 65 kB!"));
    const QByteArray data = file.readAll();
    if (!data.isEmpty())
        WriteMemory(data, caption, memSize, held);
}
