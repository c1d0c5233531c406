#pragma once

#include <QString>
#include <QTextStream>
#include <cstdint>

class TProgress;

// One line on a terminal for the transfer in progress: caption, bar, percent, bytes, speed
// and time left, redrawn in place; each transfer of a job keeps its own line.
class TCliProgressBar {
public:
    explicit TCliProgressBar(QTextStream& err) : err_(err) {}

    // Draws what the tracker holds now; call it every 100 ms while a job runs.
    void Update(const TProgress& progress);
    // Ends the last line; a job that succeeded shows its last transfer complete.
    void Finish(const TProgress& progress, bool succeeded);

    // The line for a transfer of `position` of `count` blocks of `blockSize` bytes after
    // `elapsedMs`.
    static QString Line(const QString& caption, int position, int count, int blockSize,
                        int64_t elapsedMs);

private:
    void Draw(const QString& line);

    QTextStream& err_;
    int64_t startTick_ = -1;
    QString caption_;
    int count_ = 0;
    int blockSize_ = 0;
    int64_t elapsedMs_ = 0;
    qsizetype width_ = 0;
};
