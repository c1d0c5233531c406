#pragma once

#include "ErrorOf.h"
#include "model/LogMessage.h"
#include "model/MComponent.h"

#include <QString>
#include <gtest/gtest.h>
#include <vector>

// A layout root with one layer "Layer 1" to hang sections on, recording what checks write
// to the message sink.
class SectionTest : public ::testing::Test {
protected:
    struct TMessage {
        QString Text;
        int LayoutID;
        int ElementID;
    };

    class TLayoutRoot : public TMComponent {
    public:
        bool IsLayoutRoot() const override { return true; }
    };

    void SetUp() override {
        layer->SetCaption(QStringLiteral("Layer 1"));
        TLogMessage::Instance().SetOnMessage(
            [this](const QString& text, int layoutID, int elementID) {
                messages.push_back({text, layoutID, elementID});
            });
    }
    void TearDown() override { TLogMessage::Instance().SetOnMessage({}); }

    TLayoutRoot layout;
    TMComponent* layer = new TMComponent(&layout);
    std::vector<TMessage> messages;
};
