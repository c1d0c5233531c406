// Frames in HID feature reports: cutting requests, reading answers back report by report.
#include "device/HidReports.h"

#include "device/KeyboardFrame.h"
#include "sim/KeyboardSimulator.h"

#include <gtest/gtest.h>

namespace {

QByteArray Hex(const char* text) {
    return QByteArray::fromHex(text);
}

// What a keyboard with reports of F bytes hands out for one answer frame: F - 1 frame bytes
// per report behind report ID 0, zero-padded, and zeros once the frame is through.
class TReportingKeyboard {
public:
    TReportingKeyboard(QByteArray answer, int reportLength)
        : answer_(std::move(answer)), reportLength_(reportLength) {}

    QByteArray Report() {
        QByteArray report = '\0' + answer_.mid(sent_, reportLength_ - 1);
        report.append(reportLength_ - report.size(), '\0');
        sent_ += reportLength_ - 1;
        ++reports;
        return report;
    }

    int reports = 0;

private:
    QByteArray answer_;
    int reportLength_;
    qsizetype sent_ = 0;
};

// The frame bytes a keyboard takes from set-feature buffers: F - 1 behind each report ID.
QByteArray Reassemble(const QList<QByteArray>& buffers, int reportLength) {
    QByteArray frame;
    for (const QByteArray& buffer : buffers)
        frame.append(buffer.mid(1, reportLength - 1));
    return frame.left(static_cast<uint8_t>(frame[1]) + 3);
}

TEST(HidReports, ShortFrameTravelsInOnePaddedBuffer) {
    const QList<QByteArray> buffers = HidReports::CutFrame(Hex("02 02 9F 02 9F 00"), 9);
    ASSERT_EQ(buffers.size(), 1);
    // Exactly one report: the report ID and F - 1 = 8 bytes, nothing more for hidraw to send.
    EXPECT_EQ(buffers[0], Hex("00 02 02 9F 02 9F 00 00 00"));
}

TEST(HidReports, LongFrameIsCutIntoReportsOfFMinusOneBytes) {
    const QByteArray frame = TKeyboardFrame::Encode(Hex("9C 00 01") + QByteArray(128, '\x5A'));
    for (const int reportLength : {2, 9, 64, 65, 300}) {
        SCOPED_TRACE(reportLength);
        const QList<QByteArray> buffers = HidReports::CutFrame(frame, reportLength);
        EXPECT_EQ(buffers.size(), (frame.size() + reportLength - 2) / (reportLength - 1));
        for (const QByteArray& buffer : buffers) {
            EXPECT_EQ(buffer.size(), reportLength);
            EXPECT_EQ(buffer[0], '\0');
        }
        EXPECT_EQ(Reassemble(buffers, reportLength), frame);
    }
}

TEST(HidReports, AnswerReportsFollowTheLenByte) {
    // F = 9: LEN 3 (a 6-byte frame) fits, LEN + 5 = 8 reports; LEN 4 needs a second report
    // although its 7-byte frame fits into the first.
    struct TCase {
        int len;
        int reportLength;
        int reports;
    };
    for (const TCase& c :
         {TCase{3, 9, 1}, TCase{4, 9, 2}, TCase{0, 9, 1}, TCase{130, 9, 17}, TCase{130, 64, 3},
          TCase{254, 260, 1}, TCase{255, 260, 2}, TCase{3, 2, 8}}) {
        SCOPED_TRACE(testing::Message() << "LEN " << c.len << ", F " << c.reportLength);
        EXPECT_EQ(HidReports::ReportsForAnswer(c.reportLength, c.len), c.reports);
    }
}

TEST(HidReports, SimulatorAnswersComeBackWhole) {
    TKeyboardSimulator simulator;
    const QList<QByteArray> requests = {
        TKeyboardFrame::Encode(Hex("9F")),          // mode: 1 data byte
        TKeyboardFrame::Encode(Hex("9E")),          // device information
        TKeyboardFrame::Encode(Hex("9D 00 00 80")), // a 128-byte block
    };
    for (const QByteArray& request : requests) {
        const QByteArray answer = *simulator.Exchange(request);
        for (const int reportLength : {3, 9, 64, 260}) {
            SCOPED_TRACE(testing::Message() << answer.size() << " bytes, F " << reportLength);
            TReportingKeyboard keyboard(answer, reportLength);
            QList<int> indices;
            const QByteArray read = HidReports::ReadAnswer(reportLength, [&](int index) {
                indices << index;
                return keyboard.Report();
            });
            EXPECT_EQ(read, answer);
            const int len = static_cast<uint8_t>(answer[1]);
            EXPECT_EQ(keyboard.reports, HidReports::ReportsForAnswer(reportLength, len));
            EXPECT_EQ(indices.first(), 0);
            EXPECT_EQ(indices.last(), keyboard.reports - 1);
        }
    }
}

TEST(HidReports, ReportsOfTwoBytesOrLessGiveNoAnswer) {
    // F = 2 leaves one byte per report: never enough for a LEN byte.
    for (const QByteArray& report : {Hex("00 02"), Hex("00"), QByteArray()}) {
        int reads = 0;
        EXPECT_EQ(HidReports::ReadAnswer(2,
                                         [&](int) {
                                             ++reads;
                                             return report;
                                         }),
                  QByteArray());
        EXPECT_EQ(reads, 1);
    }
}

TEST(HidReports, AnswerShorterThanItsLenIsKeptAsReceived) {
    // The decoder, not the transport, judges a frame that claims more than it holds.
    const QByteArray reports[] = {Hex("00 02 09 9F 00 01 02 03 04"), Hex("00 05")};
    int next = 0;
    EXPECT_EQ(HidReports::ReadAnswer(9, [&](int) { return reports[next++]; }),
              Hex("02 09 9F 00 01 02 03 04 05"));
}

} // namespace
