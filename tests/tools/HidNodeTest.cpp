// The hidraw side of tastix-sim without FUSE: reports, descriptor, re-enumeration.
#include "tools/HidNode.h"

#include "sim/KeyboardSimulator.h"

#include <QByteArray>
#include <cerrno>
#include <gtest/gtest.h>

namespace {

QByteArray Frame(const QByteArray& payload) {
    QByteArray frame(1, '\x02');
    frame.append(static_cast<char>(payload.size()));
    frame.append(payload);
    char sum = 0;
    for (qsizetype i = 1; i < frame.size(); ++i)
        sum = static_cast<char>(sum ^ frame[i]);
    return frame + sum;
}

const QByteArray ModeQuery = Frame(QByteArray(1, '\x9F'));
const QByteArray ProgramMode("\x02\x03\x9F\x00\x01\x9D", 6);

class HidNode : public testing::Test {
protected:
    std::shared_ptr<TManualSimClock> clock = std::make_shared<TManualSimClock>();
    std::shared_ptr<TKeyboardSimulator> sim = std::make_shared<TKeyboardSimulator>(clock);

    std::unique_ptr<THidNode> node = std::make_unique<THidNode>(sim, 9);

    int OpenNode() {
        int handle = -1;
        EXPECT_TRUE(node->Open(handle));
        return handle;
    }

    // The frame in reports of F bytes (identifier, F - 1 frame bytes), as the program sends
    // them; the results of the calls.
    std::vector<int> Send(int handle, const QByteArray& frame) {
        const int chunk = node->FeatureSize() - 1;
        std::vector<int> results;
        for (qsizetype offset = 0; offset < frame.size(); offset += chunk) {
            QByteArray report(1 + chunk, '\0');
            const QByteArray part = frame.mid(offset, chunk);
            std::copy(part.begin(), part.end(), report.begin() + 1);
            results.push_back(node->SetFeature(handle, reinterpret_cast<uint8_t*>(report.data()),
                                               static_cast<size_t>(report.size())));
        }
        return results;
    }

    // One report of F bytes: its data bytes, or the error.
    QByteArray Get(int handle, int& result) {
        QByteArray report(node->FeatureSize(), '\x55');
        report[0] = 0;
        result = node->GetFeature(handle, reinterpret_cast<uint8_t*>(report.data()),
                                  static_cast<size_t>(report.size()));
        return report.mid(1);
    }

    QByteArray Exchange(int handle, const QByteArray& frame, int reports) {
        Send(handle, frame);
        QByteArray answer;
        for (int i = 0; i < reports; ++i) {
            int result = 0;
            answer += Get(handle, result);
            EXPECT_EQ(result, node->FeatureSize());
        }
        return answer;
    }
};

TEST_F(HidNode, DescriptorDeclaresOneFeatureReportOfFMinusOneBytes) {
    EXPECT_EQ(node->ReportDescriptor().toHex(' '),
              QByteArray("06 00 ff 09 01 a1 01 09 02 15 00 26 ff 00 75 08 95 08 b1 02 c0"));
    // Past 255 data bytes the count takes a two-byte item.
    EXPECT_TRUE(THidNode(sim, 301).ReportDescriptor().contains(QByteArray("\x96\x2C\x01", 3)));
    EXPECT_TRUE(THidNode(sim, 2).ReportDescriptor().contains(QByteArray("\x95\x01\xB1", 3)));
}

TEST_F(HidNode, FramesSpanReportsBothWays) {
    const int handle = OpenNode();
    // Device information: 13 answer bytes in two reports of 8, zeros after the frame.
    const QByteArray info = Exchange(handle, Frame(QByteArray(1, '\x9E')), 3);
    EXPECT_EQ(info.left(4), QByteArray("\x02\x0A\x9E\x00", 4));
    EXPECT_EQ(info.mid(13), QByteArray(11, '\0'));
    // A request of many reports: a whole 128-byte block of memory, 134 frame bytes in 17.
    const QByteArray write = Frame(QByteArray("\x9C\x00\x00", 3) + QByteArray(128, '\x5A'));
    EXPECT_EQ(Send(handle, write), std::vector<int>(17, 9));
    int result = 0;
    EXPECT_EQ(Get(handle, result).left(5), QByteArray("\x02\x02\x9C\x73\xED", 5)); // program runs
    EXPECT_EQ(Exchange(handle, ModeQuery, 1).left(6), ProgramMode);
}

TEST_F(HidNode, ReportsOfOtherSizesOrNumbersAreStalled) {
    const int handle = OpenNode();
    QByteArray report(10, '\0');
    auto* bytes = reinterpret_cast<uint8_t*>(report.data());
    EXPECT_EQ(node->SetFeature(handle, bytes, 9), 9); // exactly the report
    EXPECT_EQ(node->SetFeature(handle, bytes, 8), -EPIPE);
    EXPECT_EQ(node->SetFeature(handle, bytes, 10), -EPIPE); // one byte more than the report
    EXPECT_EQ(node->SetFeature(handle, bytes, 11), -EPIPE);
    EXPECT_EQ(node->SetFeature(handle, bytes, 1), -EINVAL);
    report[0] = 1;
    EXPECT_EQ(node->SetFeature(handle, bytes, 10), -EPIPE);
    EXPECT_EQ(node->GetFeature(handle, bytes, 9), -EPIPE);
}

TEST_F(HidNode, SilentKeyboardLeavesTheHostWaiting) {
    const int handle = OpenNode();
    int result = 0;
    Get(handle, result);
    EXPECT_EQ(result, -ETIMEDOUT); // nothing asked yet
    sim->SilenceAnswers(1);
    Send(handle, ModeQuery);
    Get(handle, result);
    EXPECT_EQ(result, -ETIMEDOUT);
    EXPECT_EQ(Exchange(handle, ModeQuery, 1).left(6), ProgramMode);
}

TEST_F(HidNode, RestartReEnumeratesTheDevice) {
    const int before = OpenNode();
    Send(before, Frame(QByteArray("\x9F\x02", 2)));
    // The answer to the mode command is read on the old handle; then the device is gone.
    int result = 0;
    EXPECT_EQ(Get(before, result).left(5), QByteArray("\x02\x02\x9F\x00\x9D", 5));
    EXPECT_FALSE(node->Present());
    int handle = -1;
    EXPECT_FALSE(node->Open(handle));
    EXPECT_EQ(Send(before, ModeQuery), std::vector<int>{-ENODEV});

    clock->Advance(TKeyboardSimulator::DefaultRestartMs);
    EXPECT_TRUE(node->Present());
    // The old handle stays dead; a new one reaches the loader.
    EXPECT_EQ(Send(before, ModeQuery), std::vector<int>{-ENODEV});
    Get(before, result);
    EXPECT_EQ(result, -ENODEV);
    const int after = OpenNode();
    EXPECT_EQ(Exchange(after, ModeQuery, 1).left(6), QByteArray("\x02\x03\x9F\x00\x03\x9F", 6));
}

TEST_F(HidNode, UnpluggedKeyboardIsMissingUntilItComesBack) {
    sim->UnplugFor(2);
    EXPECT_FALSE(node->Present());
    EXPECT_FALSE(node->Present()); // the second look plugs it in: it boots
    clock->Advance(TKeyboardSimulator::DefaultRestartMs);
    EXPECT_TRUE(node->Present());
}

TEST_F(HidNode, SmallestReportCarriesOneByte) {
    node = std::make_unique<THidNode>(sim, 2);
    const int handle = OpenNode();
    EXPECT_EQ(Exchange(handle, ModeQuery, 6), ProgramMode);
}

} // namespace
