#pragma once

#include "device/KeyboardDevice.h"

#include <QMutex>
#include <memory>

class TDeviceLock;
class TLogFile;
struct TPS2Exchange;

// A keyboard on the PS/2 port, reached through the control node of the keyboard filter
// driver (its path a setting, "/dev/mvkbddrv" by default): one ioctl per frame exchange.
// Opens on first use and holds the node's lock until closed.
class TPS2Keyboard : public IKeyboardDevice {
public:
    static constexpr int AnswerSize = 259;

    TPS2Keyboard(int id, const QString& nodePath, const QString& lockDir = {});
    ~TPS2Keyboard() override;

    void Open() override;
    void Close() override;
    int GetID() const override { return id_; }
    // "PS/2 keyboard by Morvena", followed by the node's path when it is not the usual one.
    QString GetDisplayName() const override { return GetName(); }
    // The LEDs of the system's keyboards (the first one's when read).
    uint8_t GetIndicators() const override;
    QString GetName() const override;
    // The control node.
    QString GetPath() const override;
    void SetIndicators(uint8_t flags) override;
    // Another control node; closes the current one first.
    void SetPath(const QString& path) override;
    // Up to `attempts` exchanges until one succeeds; "PS/2 " lines in the log.
    QByteArray SendFrame(const QByteArray& request, int attempts) override;

    bool IsOpen() const { return fd_ >= 0; }
    // "Driver is not loaded" while closed, else the driver's version "1.2.3.4".
    QString GetDriverVersion() const;

    // The answer frame an exchange brought back; the length the node reports is not trusted.
    static QByteArray AnswerOf(const TPS2Exchange& exchange);

    static QString BaseName() { return QStringLiteral("PS/2 keyboard by Morvena"); }
    // Opening the node at path failed: the keyboard access is not installed there.
    static QString DriverNotInstalledMessage(const QString& path);

    // The process-wide log unless set; the log must outlive the keyboard.
    void SetLog(TLogFile* log) { log_ = log; }

private:
    TLogFile& Log() const;

    const int id_;
    const QString lockDir_;
    mutable QMutex pathMutex_;
    QString path_;
    std::unique_ptr<TDeviceLock> lock_;
    int fd_ = -1;
    TLogFile* log_ = nullptr;
};
