/*
 * Drives the update window against a small HTTP server in the same process and reads the results
 * from its labels, the log lines and the addresses it opens. Check stores the base address, starts
 * a check and waits for the finished signal. Server and window share one thread, so the server
 * answers only while that wait runs the event loop.
 */
#include "support/AppSettings.h"
#include "support/LogFile.h"
#include "ui/main/fmuUpdates.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// An HTTP server on 127.0.0.1 that answers every request with one canned response and
// remembers the paths asked for.
class TCannedHttpServer {
public:
    explicit TCannedHttpServer(QByteArray response) : response_(std::move(response)) {
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            // One signal can stand for several waiting connections, so the queue is drained until
            // it returns null.
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] {
                    request_ += socket->readAll();
                    // A request may arrive in pieces; the blank line marks the end of its headers.
                    // The buffer is shared by all connections, so requests must come one after
                    // another.
                    if (!request_.contains("\r\n\r\n"))
                        return;
                    // In "GET /data/x.txt HTTP/1.1" the part at index 1 is the path.
                    paths_ << QString::fromLatin1(request_.split(' ').value(1));
                    request_.clear();
                    socket->write(response_);
                    // Closes only after the pending bytes of the response have been written.
                    socket->disconnectFromHost();
                });
                // Deletion is deferred because the socket is still emitting its own signal here.
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        // Without a port number the system picks a free one, which BaseUrl then reads back; a new
        // server therefore needs no fixed port.
        server_.listen(QHostAddress::LocalHost);
    }

    QString BaseUrl() const {
        return QStringLiteral("http://127.0.0.1:%1/").arg(server_.serverPort());
    }
    const QStringList& Paths() const { return paths_; }

    static QByteArray Ok(const QByteArray& body) {
        return "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
               QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }

private:
    QTcpServer server_;
    QByteArray response_;
    QByteArray request_;
    QStringList paths_;
};

class UpdatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        log = std::make_unique<TLogFile>(dir.filePath(QStringLiteral("Logs")));
        log->SetOnLog([this](const QString& line) { logLines << line; });
        settings = std::make_unique<TAppSettings>(dir.filePath(QStringLiteral("tastix.ini")), *log);
        // Built last because it is given the settings and the log; the members are declared in the
        // same order, so the window is also destroyed before them.
        window = std::make_unique<TfmUpdates>(*settings, *log, nullptr);
        window->SetInstalledVersion(TFileVersion{{1, 7, 0, 2}});
        window->SetProgramName(QStringLiteral("tastix"));
        // Records the address in place of opening a browser, so a test can compare it.
        window->SetUrlOpener([this](const QUrl& url) {
            opened << url;
            return true;
        });
    }

    // Runs a check against the base address and waits for its end.
    void Check(const QString& baseUrl, bool silent = false) {
        settings->SetUpdateBaseUrl(baseUrl);
        // The spy must exist before the check starts, or a signal emitted during StartCheck would
        // be missed.
        QSignalSpy finished(window.get(), &TfmUpdates::CheckFinished);
        window->StartCheck(silent);
        // A check may end inside StartCheck. Waiting then would look for a second signal and fail
        // after 15 seconds.
        if (finished.isEmpty()) {
            ASSERT_TRUE(finished.wait(15000));
        }
    }

    QString Text() const { return window->TextLine()->text(); }

    QTemporaryDir dir;
    std::unique_ptr<TLogFile> log;
    std::unique_ptr<TAppSettings> settings;
    std::unique_ptr<TfmUpdates> window;
    QStringList logLines;
    QList<QUrl> opened;
};

TEST_F(UpdatesTest, NewerVersionIsAnnouncedWithChangesAndLink) {
    TCannedHttpServer server(TCannedHttpServer::Ok("version=1.7.0.3\r\n- faster writes\r\n"));
    settings->SetUpdateDownloadPage(QStringLiteral("https://example.org/download"));
    Check(server.BaseUrl(), true);

    // The path is made from the base address and the program name set in SetUp, and the list shows
    // that exactly one request was sent.
    EXPECT_EQ(server.Paths(), QStringList{QStringLiteral("/data/SoftUpdates/tastix.txt")});
    // A silent check shows itself when it has news.
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->InstalledLine()->text(),
              QStringLiteral("Installed program version: 1.7.0.2"));
    EXPECT_EQ(window->CurrentLine()->text(), QStringLiteral("Current version: 1.7.0.3"));
    // The version line is taken out of the answer, the rest becomes the list of changes, and its
    // CRLF line ends are shown as plain line feeds.
    EXPECT_EQ(Text(), QStringLiteral("New program version is available.\n\nChanges in new "
                                     "version:\n- faster writes\n\nTo download new version "
                                     "follow this link"));
    EXPECT_FALSE(window->Link()->isHidden());
    window->OpenDownloadPage();
    EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org/download"))});
    EXPECT_TRUE(logLines.contains(QStringLiteral("[DEBUG] TfmUpdates.GetUpdateFile")));
    EXPECT_TRUE(logLines.contains(QStringLiteral("[DEBUG] TfmUpdates.GetUpdateFile: OK")));
}

// All cases run on the same window, so each also shows that the result before it was replaced. The
// over-long answer names a newer version, but its 16 + 70000 = 70016 bytes exceed 64 KB (65536),
// so it must not be announced.
TEST_F(UpdatesTest, ResultsOfTheServersAnswers) {
    struct TCase {
        const char* Name;
        QByteArray Response;
        QString Text;
        bool LinkShown;
    };
    const TCase cases[] = {
        {"equal version", TCannedHttpServer::Ok("version=1.7.0.2\nnothing new"),
         QStringLiteral("You have last program version"), false},
        // Component by component: the smaller build keeps 1.8.0.0 from being announced.
        {"not newer in every number", TCannedHttpServer::Ok("version=1.8.0.0\n"),
         QStringLiteral("You have last program version"), false},
        {"no version=", TCannedHttpServer::Ok("release=1.9.0.0\n"),
         QStringLiteral("Update file corrupted"), false},
        {"404", "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nnot found",
         QStringLiteral("Update file not found on server"), false},
        {"over-long answer", TCannedHttpServer::Ok("version=9.9.9.9\n" + QByteArray(70000, 'x')),
         QStringLiteral("Update file corrupted: it is larger than 64 KB"), false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TCannedHttpServer server(c.Response);
        Check(server.BaseUrl());
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(Text(), c.Text);
        EXPECT_EQ(!window->Link()->isHidden(), c.LinkShown);
        EXPECT_TRUE(window->ErrorLine()->isHidden());
    }
}

TEST_F(UpdatesTest, RefusedConnectionShowsTheServerUnavailable) {
    QString base;
    {
        // Listens just long enough to obtain a port number; after the block nothing listens there
        // and the connection is refused.
        TCannedHttpServer closed(QByteArray{});
        base = closed.BaseUrl();
    }
    Check(base, true);
    // A silent check stays out of sight when the server cannot be reached.
    EXPECT_FALSE(window->isVisible());
    // With the window itself not shown, isVisible would be false for every child; isHidden tells
    // whether the child was hidden explicitly.
    EXPECT_FALSE(window->ErrorIcon()->isHidden());
    EXPECT_EQ(window->ErrorLine()->text(), QStringLiteral("Update server is unavailable"));
    EXPECT_TRUE(window->InstalledLine()->isHidden());
    EXPECT_TRUE(window->CurrentLine()->isHidden());
}

TEST_F(UpdatesTest, WithoutAServerTheWindowSaysSoAndAStartupCheckOnlyLogs) {
    Check(QString(), true);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(logLines.contains(QStringLiteral(
        "[DEBUG] TfmUpdates.GetUpdateFile: no update server is set (setting \"UpdateBaseUrl\")")));

    // Same empty address on the same window; only the silent flag differs, and it decides whether
    // the window appears.
    Check(QString());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(Text().startsWith(QStringLiteral("No update server is set.")));
}

// A refused address must still end with CheckFinished, since Check waits for that signal, and must
// leave an error as the last log line.
TEST_F(UpdatesTest, OnlyWebAddressesAreAsked) {
    Check(QStringLiteral("file:///etc/"));
    EXPECT_TRUE(Text().contains(QStringLiteral("is no http:// or https:// address")));
    EXPECT_TRUE(logLines.last().startsWith(QStringLiteral("[ERROR] TfmUpdates.GetUpdateFile: ")));
}

} // namespace
