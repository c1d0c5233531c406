// tastix-sim's nodes through real kernel ioctls on a FUSE mount.
#include "SimNodeServer.h"
#include "tools/SimPS2Contract.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <cerrno>
#include <fcntl.h>
#include <linux/hidraw.h>
#include <linux/input.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Wraps a payload as 02, length, payload, checksum, where the checksum is the XOR of the length
// and each payload byte. For the payload 9F this gives 02 01 9F 9E, as 01 ^ 9F = 9E. The length is
// one byte, so a payload must not exceed 255 bytes.
QByteArray Frame(const QByteArray& payload) {
    QByteArray frame(1, '\x02');
    frame.append(static_cast<char>(payload.size()));
    char sum = static_cast<char>(payload.size());
    for (char byte : payload) {
        frame.append(byte);
        sum = static_cast<char>(sum ^ byte);
    }
    frame.append(sum);
    return frame;
}

// Takes ints so that bytes above 0x7F can be listed without a cast where char is signed.
QByteArray Frame(std::initializer_list<int> payload) {
    QByteArray bytes;
    for (int byte : payload)
        bytes.append(static_cast<char>(byte));
    return Frame(bytes);
}

// An open node, closed at the end of the scope.
class TNodeFile {
public:
    // errno is copied straight after open, before a later call can change it. It says something
    // only when the descriptor is negative.
    explicit TNodeFile(const QString& path, int flags = O_RDWR)
        : fd_(open(path.toLocal8Bit().constData(), flags)), errno_(errno) {}
    ~TNodeFile() {
        if (fd_ >= 0)
            close(fd_);
    }
    int Fd() const { return fd_; }
    int OpenErrno() const { return errno_; }

private:
    // Must stay declared before errno_: members are initialised in this order, and errno has to be
    // read after open has run.
    int fd_;
    int errno_;
};

// Sends a frame as feature reports of F bytes, as the program does, and reads back reports
// until the answer frame is whole.
QByteArray HidExchange(int fd, const QByteArray& frame, int featureSize) {
    // Byte 0 of a report is its identifier, so F = 9 carries eight bytes of the frame.
    const int chunk = featureSize - 1;
    for (qsizetype offset = 0; offset < frame.size(); offset += chunk) {
        // The zero fill gives identifier 0 and pads the last, shorter part of the frame.
        QByteArray report(featureSize, '\0');
        const QByteArray part = frame.mid(offset, chunk);
        std::copy(part.begin(), part.end(), report.begin() + 1);
        // On success the ioctl returns the number of bytes sent, not 0.
        if (ioctl(fd, HIDIOCSFEATURE(report.size()), report.data()) != report.size())
            return "set failed: " + QByteArray(strerror(errno));
    }
    QByteArray answer;
    // The length byte is known once two bytes are in; start, length and checksum add three to it.
    // A length of 0A means 13 bytes: 8 after the first report is too few, 16 after the second is
    // enough. The cast keeps lengths above 127 from turning negative.
    while (answer.size() < 2 || answer.size() < static_cast<uint8_t>(answer[1]) + 3) {
        QByteArray report(featureSize, '\0');
        const int got = ioctl(fd, HIDIOCGFEATURE(report.size()), report.data());
        if (got != featureSize)
            return "get failed: " + QByteArray(strerror(errno));
        // Drops the identifier, so that the parts join into one unbroken frame.
        answer += report.mid(1);
    }
    // Cuts off the padding behind the checksum, here 16 bytes down to 13.
    return answer.left(static_cast<uint8_t>(answer[1]) + 3);
}

// Whether the path exists within a time no healthy run comes near.
bool Appears(const QString& path) {
    const QDeadlineTimer deadline(10000);
    while (!QFileInfo::exists(path) && !deadline.hasExpired())
        QThread::msleep(10);
    // Looks once more, so that a path which came up just as the time ran out still counts.
    return QFileInfo::exists(path);
}

using SimNodes = SimNodeTest;

TEST_F(SimNodes, HidNodeDescribesItselfAsTheVendorsDevice) {
    TNodeFile hid(server_->HidPath());
    ASSERT_GE(hid.Fd(), 0) << strerror(hid.OpenErrno());
    // The node is a regular file on the mount, not a character device, and still answers the
    // hidraw ioctls.
    EXPECT_TRUE(QFileInfo(server_->HidPath()).isFile());

    hidraw_devinfo info{};
    ASSERT_EQ(ioctl(hid.Fd(), HIDIOCGRAWINFO, &info), 0);
    EXPECT_EQ(info.bustype, BUS_USB);
    // The kernel's struct holds the vendor as a signed 16-bit number; the cast compares it as the
    // unsigned identifier it is.
    EXPECT_EQ(static_cast<uint16_t>(info.vendor), 0x04B4);

    int size = 0;
    ASSERT_EQ(ioctl(hid.Fd(), HIDIOCGRDESCSIZE, &size), 0);
    hidraw_report_descriptor descriptor{};
    // HIDIOCGRDESC copies as many bytes as this field asks for, so the size has to be fetched
    // first.
    descriptor.size = static_cast<uint32_t>(size);
    ASSERT_EQ(ioctl(hid.Fd(), HIDIOCGRDESC, &descriptor), 0);
    const QByteArray value(reinterpret_cast<const char*>(descriptor.value), size);
    // Report Size 8 bits, Report Count 8, Feature: eight data bytes, F = 9 with the identifier.
    EXPECT_TRUE(value.contains(QByteArray("\x75\x08\x95\x08\xB1\x02", 6))) << value.toHex().data();

    char name[64] = {};
    // Returns the length of the name rather than 0.
    EXPECT_GT(ioctl(hid.Fd(), HIDIOCGRAWNAME(sizeof name), name), 0);
    EXPECT_STREQ(name, "Tastix simulated keyboard");
}

TEST_F(SimNodes, HidNodeCarriesFramesInFeatureReports) {
    TNodeFile hid(server_->HidPath());
    ASSERT_GE(hid.Fd(), 0) << strerror(hid.OpenErrno());
    // Device information: 13 answer bytes, two reports of eight.
    const QByteArray info = HidExchange(hid.Fd(), Frame({0x9E}), 9);
    ASSERT_EQ(info.size(), 13) << info.toHex().data();
    // Start byte, length ten, the command echoed, then a zero; ten and the three framing bytes
    // make the 13 checked above.
    EXPECT_EQ(info.left(4), QByteArray("\x02\x0A\x9E\x00", 4));
    // Mode query: program running with a valid program.
    EXPECT_EQ(HidExchange(hid.Fd(), Frame({0x9F}), 9), QByteArray("\x02\x03\x9F\x00\x01\x9D", 6));
}

// Here a frame travels whole, with no reports, identifier or padding; both directions share one
// struct.
TEST_F(SimNodes, PS2NodeExchangesOneFramePerIoctl) {
    TNodeFile ps2(server_->PS2Path());
    ASSERT_GE(ps2.Fd(), 0) << strerror(ps2.OpenErrno());
    uint32_t version = 0;
    ASSERT_EQ(ioctl(ps2.Fd(), SimPS2VersionCommand, &version), 0);
    EXPECT_EQ(version, SimPS2DriverVersion);

    TSimPS2Exchange exchange{};
    const QByteArray request = Frame({0x9F});
    exchange.RequestLength = static_cast<uint16_t>(request.size());
    memcpy(exchange.Request, request.constData(), request.size());
    ASSERT_EQ(ioctl(ps2.Fd(), SimPS2ExchangeCommand, &exchange), 0) << strerror(errno);
    // AnswerLength marks where the answer ends in the fixed buffer. The last byte is the checksum:
    // 03 ^ 9F ^ 00 ^ 01 = 9D.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(exchange.Answer), exchange.AnswerLength),
              QByteArray("\x02\x03\x9F\x00\x01\x9D", 6));
}

TEST_F(SimNodes, PS2NodeTimesOutWhileTheKeyboardIsSilent) {
    TNodeFile ps2(server_->PS2Path());
    ASSERT_GE(ps2.Fd(), 0);
    TSimPS2Exchange exchange{};
    const QByteArray request = Frame({0x9F, 0x02});
    exchange.RequestLength = static_cast<uint16_t>(request.size());
    memcpy(exchange.Request, request.constData(), request.size());
    // The restart command itself is still answered; the silence begins after it.
    ASSERT_EQ(ioctl(ps2.Fd(), SimPS2ExchangeCommand, &exchange), 0);
    // Restarting into the loader: no answer, but the node stays.
    EXPECT_EQ(ioctl(ps2.Fd(), SimPS2ExchangeCommand, &exchange), -1);
    EXPECT_EQ(errno, ETIMEDOUT);
    EXPECT_TRUE(QFileInfo::exists(server_->PS2Path()));
    // A length the driver cannot take is refused as a bad argument, not reported as a timeout.
    exchange.RequestLength = 300;
    EXPECT_EQ(ioctl(ps2.Fd(), SimPS2ExchangeCommand, &exchange), -1);
    EXPECT_EQ(errno, EINVAL);
}

TEST_F(SimNodes, NodeModeDecidesForEveryCaller) {
    ASSERT_EQ(chmod(server_->HidPath().toLocal8Bit().constData(), 0200), 0);
    // Opens with the default O_RDWR, which needs read permission too, so mode 0200 refuses it
    // while the write-only open below passes.
    TNodeFile denied(server_->HidPath());
    EXPECT_EQ(denied.Fd(), -1);
    EXPECT_EQ(denied.OpenErrno(), EACCES);
    TNodeFile writeOnly(server_->HidPath(), O_WRONLY);
    EXPECT_GE(writeOnly.Fd(), 0);
    const QByteArray path = server_->HidPath().toLocal8Bit();
    // access must agree with open, since a program may ask it first instead of trying to open the
    // node.
    EXPECT_EQ(access(path.constData(), R_OK), -1);
    EXPECT_EQ(errno, EACCES);
    EXPECT_EQ(access(path.constData(), W_OK), 0);
}

class SimNodesSlowRestart : public SimNodeTest {
protected:
    TSimNodeOptions Options() const override {
        TSimNodeOptions options;
        // Long enough that the test sees the node missing even on a busy machine.
        options.RestartMs = 1500;
        return options;
    }
};

TEST_F(SimNodesSlowRestart, HidNodeLeavesTheBusWhileTheKeyboardRestarts) {
    TNodeFile before(server_->HidPath());
    ASSERT_GE(before.Fd(), 0);
    // The command is answered in full before the node goes: 02 ^ 9F ^ 00 = 9D. The next line looks
    // for the node without waiting, so it must be gone as soon as the answer has been read.
    EXPECT_EQ(HidExchange(before.Fd(), Frame({0x9F, 0x02}), 9),
              QByteArray("\x02\x02\x9F\x00\x9D", 5));
    EXPECT_FALSE(QFileInfo::exists(server_->HidPath()));
    TNodeFile during(server_->HidPath());
    EXPECT_EQ(during.OpenErrno(), ENOENT);
    // Back after the restart, as a new device: the old handle stays dead.
    ASSERT_TRUE(Appears(server_->HidPath()));
    // Only the first ten characters are compared, which leaves out the system's error text. The
    // exchange must fail at its first report, though a node of the same name is back.
    EXPECT_EQ(HidExchange(before.Fd(), Frame({0x9F}), 9).left(10), QByteArray("set failed"));
    EXPECT_EQ(errno, ENODEV);
    TNodeFile after(server_->HidPath());
    ASSERT_GE(after.Fd(), 0);
    // The mode byte is now 03, where the running program gave 01, so the checksum becomes 03 ^ 9F
    // ^ 00 ^ 03 = 9F.
    EXPECT_EQ(HidExchange(after.Fd(), Frame({0x9F}), 9), QByteArray("\x02\x03\x9F\x00\x03\x9F", 6));
}

class SimNodesWithState : public SimNodeTest {
protected:
    TSimNodeOptions Options() const override {
        TSimNodeOptions options;
        options.FeatureSize = 64;
        options.StateFile = stateDir.filePath(QStringLiteral("keyboard.json"));
        return options;
    }
    // Lives as long as the fixture, so each call of Options() names the same file and the second
    // server finds what the first one saved.
    QTemporaryDir stateDir;
};

TEST_F(SimNodesWithState, KeepsTheKeyboardAcrossRuns) {
    TSimPS2Exchange exchange{};
    // Opens the node anew for each request and leaves the answer in the captured exchange, where
    // the test reads it afterwards.
    const auto send = [&](const QByteArray& request) {
        TNodeFile ps2(server_->PS2Path());
        exchange.RequestLength = static_cast<uint16_t>(request.size());
        memcpy(exchange.Request, request.constData(), request.size());
        return ioctl(ps2.Fd(), SimPS2ExchangeCommand, &exchange);
    };
    ASSERT_EQ(send(Frame({0x9F, 0x02})), 0);
    // Waits out the restart into the loader; the PS/2 node stays in place meanwhile, so it gives
    // no sign to wait for.
    QThread::msleep(400);
    // The keyboard takes memory in whole 128-byte blocks.
    const QByteArray block = QByteArray("\x9C\x00\x02\xAB\xCD", 5) + QByteArray(126, '\xFF');
    ASSERT_EQ(send(Frame(block)), 0);
    // A successful ioctl only means that an answer came; the byte after the echoed command must be
    // zero as well.
    ASSERT_EQ(exchange.Answer[3], 0);
    // An interrupt ends it as cleanly as SIGTERM.
    const QString stopError = server_->Stop(SIGINT);
    ASSERT_TRUE(stopError.isEmpty()) << stopError.toStdString();
    ASSERT_TRUE(QFileInfo::exists(Options().StateFile));

    // The next run starts from the saved keyboard, in its program.
    server_ = std::make_unique<TSimNodeServer>(Options());
    const QString error = server_->Start();
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    TNodeFile hid(server_->HidPath());
    // Reads back over HID the two bytes written over PS/2, so both nodes serve the same saved
    // keyboard. The checksum is 04 ^ 9D ^ 00 ^ AB ^ CD = FF.
    EXPECT_EQ(HidExchange(hid.Fd(), Frame({0x9D, 0x00, 0x02, 0x02}), 64),
              QByteArray("\x02\x04\x9D\x00\xAB\xCD\xFF", 7));
}

TEST(SimNodeServer, StartsUnpluggedAndComesBackAfterItsAttempts) {
    TSimNodeOptions options;
    options.Faults << QStringLiteral("unplug:3");
    // The HID node is missing at first, so Start must not wait for it.
    options.WaitForHid = false;
    TSimNodeServer server(options);
    const QString error = server.Start();
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(server.HidPath()));
    EXPECT_TRUE(Appears(server.HidPath()));
    const QString stopError = server.Stop();
    EXPECT_TRUE(stopError.isEmpty()) << stopError.toStdString();
}

TEST(SimNodeServer, RefusesABrokenStateFileBeforeMounting) {
    QTemporaryDir dir;
    TSimNodeOptions options;
    options.StateFile = dir.filePath(QStringLiteral("keyboard.json"));
    QFile file(options.StateFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Well-formed JSON, but without a keyboard in it: parsing alone does not make a state file
    // acceptable.
    file.write("{}");
    // Closing flushes the text to disk before the server's process reads it.
    file.close();
    TSimNodeServer server(options);
    const QString error = server.Start();
    // The error carries both the exit code and, below, the program's own message, so the user
    // learns the cause.
    EXPECT_TRUE(error.contains(QLatin1String("ended before serving its nodes (exit code 1)")))
        << error.toStdString();
    EXPECT_TRUE(error.contains(QLatin1String("Invalid keyboard simulator state file")))
        << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(server.PS2Path()));
}

} // namespace
