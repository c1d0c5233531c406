#pragma once

#include "model/LogMessage.h"

#include <QStringList>

// Collects the messages the layout check writes to the message sink while it lives.
class TCliMessageCapture {
public:
    explicit TCliMessageCapture(QStringList& messages) {
        TLogMessage::Instance().SetOnMessage(
            [&messages](const QString& text, int, int) { messages << text; });
    }
    ~TCliMessageCapture() { TLogMessage::Instance().SetOnMessage({}); }
    TCliMessageCapture(const TCliMessageCapture&) = delete;
    TCliMessageCapture& operator=(const TCliMessageCapture&) = delete;
};
