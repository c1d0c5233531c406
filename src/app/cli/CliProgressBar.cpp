/*
 * Draws transfer progress on one terminal line, polled from a TProgress. A changed start tick
 * marks a new transfer: the old line is completed from the remembered values and a fresh one
 * begins.
 */
#include "app/cli/CliProgressBar.h"

#include "manager/Progress.h"

namespace {

constexpr int BarWidth = 24;

QString Duration(int64_t seconds) {
    return seconds >= 60 ? QStringLiteral("%1 min %2 s").arg(seconds / 60).arg(seconds % 60)
                         : QStringLiteral("%1 s").arg(seconds);
}

} // namespace

// An empty transfer counts as complete. With 5 of 20 blocks of 64 bytes after 2000 ms, this gives
// 25%, 6 of 24 marks, 320/1280 bytes, 160 bytes/s and 6 s left. The 64-bit products keep large
// transfers from overflowing.
QString TCliProgressBar::Line(const QString& caption, int position, int count, int blockSize,
                              int64_t elapsedMs) {
    const int percent = count == 0 ? 100 : static_cast<int>(int64_t(position) * 100 / count);
    const int filled =
        count == 0 ? BarWidth : static_cast<int>(int64_t(position) * BarWidth / count);
    const int64_t done = int64_t(position) * blockSize;
    const int64_t total = int64_t(count) * blockSize;
    QString line = QStringLiteral("%1 [%2%3] %4% %5/%6 bytes")
                       .arg(caption)
                       .arg(QString(filled, QLatin1Char('#')))
                       .arg(QString(BarWidth - filled, QLatin1Char('.')))
                       .arg(percent, 3)
                       .arg(done)
                       .arg(total);
    if (elapsedMs > 0 && position > 0) {
        line += QStringLiteral(" %1 bytes/s").arg(done * 1000 / elapsedMs);
        if (position < count)
            line += QStringLiteral(" %1 left")
                        .arg(Duration((elapsedMs * (count - position) / position + 999) / 1000));
    }
    return line;
}

void TCliProgressBar::Draw(const QString& line) {
    // Blanks over what a longer earlier line left.
    err_ << '\r' << line.leftJustified(width_);
    err_.flush();
    width_ = line.size();
}

void TCliProgressBar::Update(const TProgress& progress) {
    const int64_t startTick = progress.StartTick();
    if (startTick == 0)
        return; // no transfer yet
    if (startTick != startTick_) {
        // The previous transfer ended, complete, since the job went on to another one.
        if (startTick_ >= 0) {
            Draw(Line(caption_, count_, count_, blockSize_, elapsedMs_));
            err_ << '\n';
            width_ = 0;
        }
        startTick_ = startTick;
        elapsedMs_ = 0;
    }
    caption_ = progress.Caption();
    count_ = progress.Count();
    blockSize_ = progress.BlockSize();
    // Once the transfer is no longer active, the last measured time stays.
    if (progress.Active())
        elapsedMs_ = progress.ElapsedMs();
    Draw(Line(caption_, progress.Position(), count_, blockSize_, elapsedMs_));
}

void TCliProgressBar::Finish(const TProgress& progress, bool succeeded) {
    // Picks up a transfer that began after the last redraw.
    Update(progress);
    if (startTick_ < 0)
        return;
    if (succeeded)
        Draw(Line(caption_, count_, count_, blockSize_, elapsedMs_));
    err_ << '\n';
    err_.flush();
}
