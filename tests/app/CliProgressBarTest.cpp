/*
 * Checks the text of the tool's progress line, first from plain numbers and then through a
 * TProgress whose clock the test moves by hand.
 */
#include "app/cli/CliProgressBar.h"

#include "manager/Progress.h"

#include <QStringList>
#include <gtest/gtest.h>

TEST(CliProgressBar, LineShowsPercentBytesSpeedAndTimeLeft) {
    // 10 of 40 blocks of 256 bytes in 2000 ms: 2560 of 10240 bytes is 25%, or 6 of 24 cells, and
    // at 1280 bytes/s the other 7680 take 6 s.
    EXPECT_EQ(TCliProgressBar::Line(QStringLiteral("Writing layout"), 10, 40, 256, 2000),
              QStringLiteral("Writing layout [######..................]  25% 2560/10240 bytes "
                             "1280 bytes/s 6 s left"));
    // The 65408 bytes left at 256 bytes/s take 255.5 s, shown rounded up as 256 s.
    EXPECT_EQ(TCliProgressBar::Line(QStringLiteral("Reading memory"), 1, 512, 128, 500),
              QStringLiteral("Reading memory [........................]   0% 128/65536 bytes "
                             "256 bytes/s 4 min 16 s left"));
    // Nothing done yet: no speed to tell.
    EXPECT_EQ(TCliProgressBar::Line(QStringLiteral("Verifying"), 0, 3, 128, 0),
              QStringLiteral("Verifying [........................]   0% 0/384 bytes"));
}

TEST(CliProgressBar, EachTransferKeepsItsLineAndEndsComplete) {
    int64_t now = 1000;
    TProgress progress([&now] { return now; });
    QString text;
    QTextStream stream(&text);
    TCliProgressBar bar(stream);
    bar.Update(progress); // nothing started: nothing drawn
    EXPECT_TRUE(text.isEmpty());

    progress.Start(4, 128, QStringLiteral("Reading layout"));
    now += 1000;
    progress.Step(2, 128);
    bar.Update(progress);
    // The bar is not updated after these last steps, so its next Update must first complete this
    // line, at 512 bytes in 1000 ms, before drawing the new transfer.
    progress.Step(4, 128);
    progress.Stop();
    now += 1;
    progress.Start(2, 256, QStringLiteral("Writing layout"));
    // The clock stands still during this transfer, so its finished line has no speed.
    progress.Step(1, 256);
    bar.Update(progress);
    bar.Finish(progress, true);
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Two lines, and the empty piece after the last newline.
    ASSERT_EQ(lines.size(), 3);
    // The last drawing of each line is its transfer complete (blanks over a longer earlier one).
    EXPECT_TRUE(lines[0].trimmed().endsWith(QStringLiteral(
        "\rReading layout [########################] 100% 512/512 bytes 512 bytes/s")))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].trimmed().endsWith(
        QStringLiteral("\rWriting layout [########################] 100% 512/512 bytes")))
        << lines[1].toStdString();
    EXPECT_EQ(lines[2], QString());
}
