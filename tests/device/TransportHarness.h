#pragma once

#include "SimNodeServer.h"
#include "device/HidKeyboard.h"
#include "device/PS2Keyboard.h"
#include "sim/KeyboardSimulator.h"
#include "sim/SimKeyboard.h"
#include "support/LogFile.h"
#include "tools/SimOptions.h"

#include <QTemporaryDir>
#include <cerrno>
#include <ostream>

// Failed comparisons show texts as text.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

// The keyboard behind a transport under test: tastix-sim's options, which the in-process
// transport applies to its own simulator.
struct TKeyboardSetup {
    // tastix-sim's KIND:N faults.
    QStringList Faults;
    int RestartMs = -1;
    int FeatureSize = 9;
    // Nodes only: the keyboard comes back from each restart as the next hidraw node.
    bool Renumber = false;
};

// Each harness starts one simulated keyboard and hands out the transport that reaches it.
// Start returns why it could not start, else an empty text.

// The simulator in this process, through its "Virtual keyboard" transport.
class TInProcessHarness {
public:
    // A keyboard that does not answer: what the transport raises, and how many exchanges it
    // tries per frame before it does.
    static QString NoAnswerText() { return QStringLiteral("Keyboard not connected"); }
    static constexpr int ExchangesPerFrame = 1;

    QString Start(const TKeyboardSetup& setup, TLogFile& /*log*/) {
        simulator_ = std::make_shared<TKeyboardSimulator>();
        if (setup.RestartMs >= 0)
            simulator_->SetRestartMs(setup.RestartMs);
        for (const QString& fault : setup.Faults)
            TSimFaultOption{fault.section(QLatin1Char(':'), 0, 0),
                            fault.section(QLatin1Char(':'), 1).toInt()}
                .Apply(*simulator_);
        device_ = std::make_shared<TSimKeyboard>(simulator_, 1);
        return {};
    }
    IKeyboardDevicePtr Device() const { return device_; }
    QString Stop() {
        device_.reset();
        return {};
    }

private:
    std::shared_ptr<TKeyboardSimulator> simulator_;
    IKeyboardDevicePtr device_;
};

// Common part of the transports over tastix-sim's nodes.
class TNodeHarness {
public:
    QString Stop() {
        // Closed before the unmount, as a program ends before its keyboard is unplugged.
        if (device_)
            device_->Close();
        device_.reset();
        return server_ ? server_->Stop() : QString();
    }
    IKeyboardDevicePtr Device() const { return device_; }
    TSimNodeServer& Server() const { return *server_; }
    QString LockDir() const { return locks_.path(); }

protected:
    QString StartServer(const TKeyboardSetup& setup) {
        TSimNodeOptions options;
        options.FeatureSize = setup.FeatureSize;
        options.RestartMs = setup.RestartMs;
        options.Faults = setup.Faults;
        options.Renumber = setup.Renumber;
        // An unplugged keyboard has no USB node until it is back.
        options.WaitForHid = !setup.Faults.filter(QStringLiteral("unplug:")).size();
        server_ = std::make_unique<TSimNodeServer>(options);
        return server_->Start();
    }

    std::unique_ptr<TSimNodeServer> server_;
    IKeyboardDevicePtr device_;
    QTemporaryDir locks_;
};

// THidKeyboard on tastix-sim's hidraw0: real hidapi, real kernel ioctls.
class THidNodeHarness : public TNodeHarness {
public:
    static QString NoAnswerText() { return qt_error_string(ETIMEDOUT); }
    static constexpr int ExchangesPerFrame = 1;

    QString Start(const TKeyboardSetup& setup, TLogFile& log) {
        const QString error = StartServer(setup);
        auto keyboard = std::make_shared<THidKeyboard>(1, server_->HidPath(), QString(), LockDir());
        keyboard->SetLog(&log);
        device_ = keyboard;
        return error;
    }
    THidKeyboard& Keyboard() const { return static_cast<THidKeyboard&>(*device_); }
};

// TPS2Keyboard on tastix-sim's mvkbddrv.
class TPS2NodeHarness : public TNodeHarness {
public:
    static QString NoAnswerText() { return QStringLiteral("Keyboard not connected"); }
    static constexpr int ExchangesPerFrame = 3;

    QString Start(const TKeyboardSetup& setup, TLogFile& log) {
        const QString error = StartServer(setup);
        auto keyboard = std::make_shared<TPS2Keyboard>(1, server_->PS2Path(), LockDir());
        keyboard->SetLog(&log);
        device_ = keyboard;
        return error;
    }
    TPS2Keyboard& Keyboard() const { return static_cast<TPS2Keyboard&>(*device_); }
};
