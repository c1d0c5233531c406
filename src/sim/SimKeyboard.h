#pragma once

#include "device/KeyboardDevice.h"

#include <QMutex>
#include <memory>

class TKeyboardSimulator;

// The "Virtual keyboard": a transport that hands every frame to an in-process simulator.
class TSimKeyboard : public IKeyboardDevice {
public:
    explicit TSimKeyboard(std::shared_ptr<TKeyboardSimulator> simulator, int id = 0);

    void Open() override;
    void Close() override;
    int GetID() const override { return id_; }
    QString GetDisplayName() const override;
    uint8_t GetIndicators() const override;
    QString GetName() const override { return GetPath(); }
    QString GetPath() const override;
    void SetIndicators(uint8_t flags) override;
    void SetPath(const QString& path) override;
    QByteArray SendFrame(const QByteArray& request, int attempts) override;

    bool IsOpen() const;
    TKeyboardSimulator& Simulator() const { return *simulator_; }

private:
    std::shared_ptr<TKeyboardSimulator> simulator_;
    const int id_;
    mutable QMutex mutex_;
    QString path_;
    uint8_t indicators_ = 0;
    bool open_ = false;
};
