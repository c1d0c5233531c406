#pragma once

#include "device/DeviceError.h"
#include "device/KeyboardDevice.h"

#include <QByteArray>
#include <deque>
#include <gtest/gtest.h>
#include <variant>

// A transport that plays a fixed exchange: each request must match the next expected frame
// byte for byte and gets its canned answer. Anything unexpected fails the test, and so does an
// exchange left over when the device goes away.
class TScriptedDevice : public IKeyboardDevice {
public:
    // Frames as hexadecimal text, blanks allowed: Expect("02 01 9E 9F", "02 0A 9E 00 ...").
    TScriptedDevice& Expect(const char* request, const char* answer) {
        steps_.push_back({QByteArray::fromHex(request), QByteArray::fromHex(answer)});
        return *this;
    }
    // The request gets no answer: the transport reports the keyboard as gone.
    TScriptedDevice& ExpectSilence(const char* request) {
        steps_.push_back({QByteArray::fromHex(request), EKeyboardException(SilenceText())});
        return *this;
    }

    static QString SilenceText() { return QStringLiteral("Keyboard not connected"); }

    ~TScriptedDevice() override {
        for (const TStep& step : steps_)
            ADD_FAILURE() << "request never sent: " << step.request.toHex(' ').toStdString();
    }

    qsizetype Pending() const { return steps_.size(); }

    QByteArray SendFrame(const QByteArray& request, int attempts) override {
        EXPECT_EQ(attempts, 3);
        if (steps_.empty()) {
            ADD_FAILURE() << "unexpected request: " << request.toHex(' ').toStdString();
            throw EError(QStringLiteral("unexpected request"));
        }
        const TStep step = steps_.front();
        steps_.pop_front();
        if (request != step.request) {
            ADD_FAILURE() << "request " << request.toHex(' ').toStdString() << ", expected "
                          << step.request.toHex(' ').toStdString();
            throw EError(QStringLiteral("unexpected request"));
        }
        if (const auto* error = std::get_if<EKeyboardException>(&step.answer))
            throw *error;
        return std::get<QByteArray>(step.answer);
    }

    void Open() override {}
    void Close() override {}
    int GetID() const override { return 1; }
    QString GetDisplayName() const override { return QStringLiteral("Scripted keyboard"); }
    uint8_t GetIndicators() const override { return indicators_; }
    QString GetName() const override { return QStringLiteral("scripted"); }
    QString GetPath() const override { return path_; }
    void SetIndicators(uint8_t flags) override { indicators_ = flags; }
    void SetPath(const QString& path) override { path_ = path; }

private:
    struct TStep {
        QByteArray request;
        std::variant<QByteArray, EKeyboardException> answer;
    };

    std::deque<TStep> steps_;
    uint8_t indicators_ = 0;
    QString path_;
};
