#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>

// How tastix-sim is started; each field is one of its options.
struct TSimNodeOptions {
    int FeatureSize = 9;
    int LatencyMs = 0;
    // The simulator's own restart time when not given.
    int RestartMs = -1;
    // KIND:N texts of --fault.
    QStringList Faults;
    QString StateFile;
    // Whether Start waits for hidraw0 too (a keyboard that starts unplugged has none).
    bool WaitForHid = true;
    // --renumber: the HID node comes back from each restart under the next name.
    bool Renumber = false;
};

// tastix-sim serving its nodes on a temporary mount point. Nothing here skips: a machine that
// cannot mount FUSE folders makes the test fail with the reason.
class TSimNodeServer {
public:
    explicit TSimNodeServer(TSimNodeOptions options = {});
    ~TSimNodeServer();
    TSimNodeServer(const TSimNodeServer&) = delete;
    TSimNodeServer& operator=(const TSimNodeServer&) = delete;

    // What this machine lacks to serve FUSE nodes; empty when nothing is missing.
    static QString MissingRequirement();

    // Starts tastix-sim and waits until its nodes are there; the reason it failed, else empty.
    QString Start();
    // Ends tastix-sim with the signal, SIGTERM or SIGINT (it saves its state and unmounts); the
    // reason it failed to end cleanly, else empty. The destructor stops a running server.
    QString Stop(int signal = SIGTERM);

    QString MountPoint() const;
    QString HidPath() const;
    QString PS2Path() const;
    // What tastix-sim printed so far.
    QString Output();

private:
    bool Mounted() const;

    TSimNodeOptions options_;
    QTemporaryDir dir_;
    QProcess process_;
    QString output_;
    bool running_ = false;
};

// A test that runs against freshly served nodes; override Options() to change them.
class SimNodeTest : public testing::Test {
protected:
    virtual TSimNodeOptions Options() const { return {}; }

    void SetUp() override {
        server_ = std::make_unique<TSimNodeServer>(Options());
        const QString error = server_->Start();
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    }

    void TearDown() override {
        const QString error = server_->Stop();
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    }

    std::unique_ptr<TSimNodeServer> server_;
};
