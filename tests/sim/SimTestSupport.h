#pragma once

#include "sim/KeyboardSimulator.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>

inline QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray bytes;
    for (int value : values)
        bytes.append(static_cast<char>(value));
    return bytes;
}

// One block as the firmware takes it: the bytes given, then zeros up to 128.
inline QByteArray Block(const QByteArray& start) {
    return start + QByteArray(128 - start.size(), '\0');
}

// A request frame around a payload, for table tests where the frame bytes themselves are not
// the point.
inline QByteArray RequestFor(const QByteArray& payload) {
    QByteArray frame;
    frame.append('\x02');
    frame.append(static_cast<char>(payload.size()));
    frame.append(payload);
    char sum = 0;
    for (qsizetype i = 1; i < frame.size(); ++i)
        sum = static_cast<char>(sum ^ frame[i]);
    frame.append(sum);
    return frame;
}

// A simulator on a clock that moves only when told to.
class SimFixture : public ::testing::Test {
protected:
    std::shared_ptr<TManualSimClock> clock = std::make_shared<TManualSimClock>();
    TKeyboardSimulator sim{clock};

    QByteArray Send(const QByteArray& request) {
        const std::optional<QByteArray> answer = sim.Exchange(request);
        EXPECT_TRUE(answer.has_value()) << "the keyboard did not answer";
        return answer.value_or(QByteArray());
    }

    // Puts the keyboard into its loader and waits out the restart.
    void EnterLoader(int mode = 0x02) {
        Send(RequestFor(Bytes({0x9F, mode})));
        clock->Advance(TKeyboardSimulator::DefaultRestartMs);
        ASSERT_EQ(sim.AppMode(), smLoader);
    }
};
