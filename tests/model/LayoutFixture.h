/*
 * Shared helpers for model tests: a recorder that collects what is written to the process-wide log
 * sink, and a fixture with a layout on a small keyboard model that counts change notifications.
 */
#pragma once

#include "ErrorOf.h"
#include "GridKeyboard.h"
#include "QtPrinters.h"
#include "model/KBLayout.h"
#include "model/Layers.h"
#include "model/LogMessage.h"

#include <gtest/gtest.h>
#include <vector>

struct TRecordedMessage {
    QString Text;
    int LayoutID;
    int ElementID;
};

// Records what the model writes to the process-wide message sink.
class TMessageRecorder {
public:
    TMessageRecorder() {
        TLogMessage::Instance().SetOnMessage(
            [this](const QString& text, int layoutID, int elementID) {
                messages.push_back({text, layoutID, elementID});
            });
    }
    // The listener captured this object, so it must be replaced before the object is gone.
    ~TMessageRecorder() { TLogMessage::Instance().SetOnMessage({}); }
    // A copy would not be the object that the listener writes to.
    TMessageRecorder(const TMessageRecorder&) = delete;
    TMessageRecorder& operator=(const TMessageRecorder&) = delete;

    std::vector<TRecordedMessage> messages;
};

// A layout bound to a small model, with a counter of observer calls.
class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        FillKeyboard(keyboard, 4, 3, 2, 2);
        layout.SetKeyboard(&keyboard);
        // Installed after the model is bound, so that binding does not count as a change.
        layout.SetOnChange([this](TMComponent*) { ++changes; });
    }

    TLayer* Layer(int index) const { return layout.Layers()->Items(index); }
    TKey* Key(int layer, int col, int row) const { return Layer(layer)->KeyByPos(col, row); }

    TKeyboard keyboard;
    TKBLayout layout;
    int changes = 0;
};
