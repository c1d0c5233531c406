#pragma once

#include <QString>
#include <functional>

// Sink for messages about one element of one layout (check results, find and replace hits).
// The listener runs on the writer's thread.
class TLogMessage {
public:
    using TMessageEvent = std::function<void(const QString& text, int layoutID, int elementID)>;

    void SetOnMessage(TMessageEvent handler) { onMessage_ = std::move(handler); }
    void Write(const QString& text, int layoutID, int elementID) const;

    // The process-wide sink.
    static TLogMessage& Instance();
    static void Free();

private:
    TMessageEvent onMessage_;
};
