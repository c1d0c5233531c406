// Layout files made to harm the reader: each is refused with a message naming the file, or
// read, within 2 s of processor time and 200 MB of memory; nothing outside the file is
// ever opened or fetched.
#include "ReliabilityFixture.h"

#include <QFile>
#include <QFileInfo>
#include <arpa/inet.h>
#include <atomic>
#include <fcntl.h>
#include <iostream>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr double MaxCpuSeconds = 2.0;
constexpr long MaxMemoryKb = 200 * 1024;

// A layout of the 64-key model whose first key's text is `keyText`, with `doctype` in front
// of the root element and `body` inside it, after the layers.
QByteArray Layout(const QByteArray& doctype, const QByteArray& keyText, const QByteArray& body) {
    return "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n" + doctype +
           "<Layout Vesion=\"020B\">\n<Parameters KeyboardID=\"1\"/>\n<Layers><Layer><Keys>"
           "<Key Column=\"0\" Row=\"0\" Text=\"" +
           keyText + "\" KeyType=\"1\"/></Keys></Layer></Layers>\n" + body + "</Layout>\n";
}

// The head, `megabytes` of the character, then the tail, written piece by piece.
void WriteHuge(const QString& fileName, const QByteArray& head, char filler, int megabytes,
               const QByteArray& tail) {
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    const QByteArray megabyte(1 << 20, filler);
    bool written = file.write(head) == head.size();
    for (int n = 0; n < megabytes; ++n)
        written = written && file.write(megabyte) == megabyte.size();
    ASSERT_TRUE(written && file.write(tail) == tail.size());
}

// A TCP port on 127.0.0.1 that counts the connections made to it.
class TListener {
public:
    TListener() {
        socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(socket_, 16) != 0 ||
            ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            ADD_FAILURE() << "cannot listen on 127.0.0.1: " << strerror(errno);
        port_ = ntohs(address.sin_port);
    }
    ~TListener() { ::close(socket_); }
    TListener(const TListener&) = delete;
    TListener& operator=(const TListener&) = delete;

    int Port() const { return port_; }
    // Connections waiting to be accepted, taken and closed.
    int Connections() {
        int count = 0;
        for (int client; (client = ::accept(socket_, nullptr, nullptr)) >= 0; ++count)
            ::close(client);
        return count;
    }

private:
    int socket_ = -1;
    int port_ = 0;
};

// A named pipe that notes whether anyone opened it for reading: a writer's non-blocking open
// succeeds only while a reader has it open (or waits in its open).
class TWatchedFifo {
public:
    explicit TWatchedFifo(const QString& path) : path_(path.toLocal8Bit()) {
        if (::mkfifo(path_.constData(), 0644) != 0)
            ADD_FAILURE() << "cannot make a named pipe: " << strerror(errno);
        watcher_ = std::thread([this] {
            while (!stop_) {
                const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    opened_ = true;
                    ::close(fd); // the reader sees the end of the file and goes on
                }
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
    }
    ~TWatchedFifo() {
        stop_ = true;
        watcher_.join();
    }
    TWatchedFifo(const TWatchedFifo&) = delete;
    TWatchedFifo& operator=(const TWatchedFifo&) = delete;

    bool Opened() const { return opened_; }

private:
    QByteArray path_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> opened_{false};
    std::thread watcher_;
};

class HostileXmlTest : public ReliabilityTest {
protected:
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = Path(name);
        WriteBytes(path, bytes);
        return path;
    }

    // The layout converted to XML, as the user would; the result's text when it was read.
    QByteArray ExpectRefusedOrRead(const QString& fileName) {
        const QString converted = Path(QStringLiteral("converted.xml"));
        QFile::remove(converted);
        QString err;
        const TChildResult result =
            RunCliMeasured({QStringLiteral("convert"), fileName, converted}, &err);
        std::cout << QFileInfo(fileName).fileName().toStdString() << ": " << result.CpuSeconds
                  << " s, " << result.MaxRssKb / 1024 << " MB, "
                  << (result.ExitCode == 0 ? "read" : "refused: " + err.simplified().toStdString())
                  << '\n';
        EXPECT_TRUE(result.Exited)
            << (result.TimedOut ? "hangs" : "killed by signal ") << result.Signal;
        EXPECT_LE(result.CpuSeconds, MaxCpuSeconds);
        EXPECT_LE(result.MaxRssKb, MaxMemoryKb);
        if (result.ExitCode == 0)
            return ReadBytes(converted);
        EXPECT_EQ(result.ExitCode, 2);
        // The file's name when it cannot be read, the parser's reason when it does not parse.
        EXPECT_TRUE(err.startsWith(QStringLiteral("tastix-cli: File read error ") + fileName) ||
                    err.startsWith(QStringLiteral("tastix-cli: Xml document read error")))
            << err.toStdString();
        // The reason follows on a line of its own.
        EXPECT_GT(err.section(QLatin1Char('\n'), 1).trimmed().size(), 0) << err.toStdString();
        EXPECT_FALSE(QFile::exists(converted));
        return {};
    }
};

TEST_F(HostileXmlTest, BillionLaughs) {
    QByteArray doctype = "<!DOCTYPE Layout [\n<!ENTITY lol \"lol\">\n";
    for (int level = 1; level <= 9; ++level) {
        doctype += "<!ENTITY lol" + QByteArray::number(level) + " \"";
        for (int n = 0; n < 10; ++n)
            doctype += "&lol" + (level > 1 ? QByteArray::number(level - 1) : QByteArray()) + ";";
        doctype += "\">\n";
    }
    doctype += "]>\n";
    const QByteArray converted = ExpectRefusedOrRead(
        Write(QStringLiteral("laughs.xml"), Layout(doctype, "&lol9;", "<Text>&lol9;</Text>\n")));
    EXPECT_LT(converted.size(), 1 << 20);
}

TEST_F(HostileXmlTest, ExternalEntitiesAreNeverFetched) {
    TListener listener;
    const QByteArray url = "http://127.0.0.1:" + QByteArray::number(listener.Port());
    const QString secret = Path(QStringLiteral("secret.txt"));
    WriteBytes(secret, "SECRET-CONTENTS");
    TWatchedFifo fifo(Path(QStringLiteral("pipe")));
    const QByteArray secretPath = secret.toLocal8Bit();
    const QByteArray fifoPath = Path(QStringLiteral("pipe")).toLocal8Bit();

    const QByteArray entities = "<!ENTITY file SYSTEM \"file://" + secretPath +
                                "\">\n"
                                "<!ENTITY path SYSTEM \"" +
                                secretPath + "\">\n<!ENTITY pipe SYSTEM \"" + fifoPath +
                                "\">\n<!ENTITY web SYSTEM \"" + url + "/entity.xml\">\n";
    const QByteArray references = "&file;&path;&pipe;&web;";
    const QList<QByteArray> doctypes{
        // General entities from a file, a path, a pipe and the network.
        "<!DOCTYPE Layout [\n" + entities + "]>\n",
        // An outside DTD and a parameter entity that would pull in more declarations.
        "<!DOCTYPE Layout SYSTEM \"" + url + "/layout.dtd\" [\n<!ENTITY % remote SYSTEM \"" + url +
            "/more.dtd\">\n%remote;\n" + entities + "]>\n",
        "<!DOCTYPE Layout PUBLIC \"-//Tastix//Layout//EN\" \"" + url + "/public.dtd\" [\n" +
            entities + "]>\n",
    };
    // The references in an attribute, and only in text, where the parser gets further.
    for (int n = 0; n < doctypes.size(); ++n) {
        SCOPED_TRACE(n);
        for (const bool inAttribute : {true, false}) {
            const QByteArray converted = ExpectRefusedOrRead(Write(
                QStringLiteral("external%1%2.xml")
                    .arg(n)
                    .arg(inAttribute ? QStringLiteral("-attribute") : QStringLiteral("-text")),
                Layout(doctypes[n], inAttribute ? references : "text",
                       "<Text>" + references + "</Text>\n")));
            EXPECT_FALSE(converted.contains("SECRET-CONTENTS"));
        }
    }
    EXPECT_EQ(listener.Connections(), 0);
    EXPECT_FALSE(fifo.Opened());
}

TEST_F(HostileXmlTest, TenThousandDeepNesting) {
    ExpectRefusedOrRead(
        Write(QStringLiteral("deep.xml"), Layout({}, "deep",
                                                 QByteArray("<a>").repeated(10000) + "x" +
                                                     QByteArray("</a>").repeated(10000) + "\n")));
}

TEST_F(HostileXmlTest, HundredMegabyteAttribute) {
    const QByteArray layout = Layout({}, "|", {});
    const QString fileName = Path(QStringLiteral("attribute.xml"));
    WriteHuge(fileName, layout.left(layout.indexOf('|')), 'A', 100,
              layout.mid(layout.indexOf('|') + 1));
    ExpectRefusedOrRead(fileName);
}

TEST_F(HostileXmlTest, HundredMegabytesOfWhitespace) {
    const QByteArray layout = Layout({}, "blank", "|");
    const QString inside = Path(QStringLiteral("whitespace.xml"));
    WriteHuge(inside, layout.left(layout.indexOf('|')), ' ', 100,
              layout.mid(layout.indexOf('|') + 1));
    ExpectRefusedOrRead(inside);
    QFile::remove(inside);
    const QString only = Path(QStringLiteral("only-whitespace.xml"));
    WriteHuge(only, {}, '\n', 100, {});
    ExpectRefusedOrRead(only);
}

} // namespace
