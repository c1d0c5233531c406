/*
 * Hands each message straight to the one registered listener, and drops it when none is set.
 */
#include "model/LogMessage.h"

#include "support/ProcessWide.h"

void TLogMessage::Write(const QString& text, int layoutID, int elementID) const {
    if (onMessage_)
        onMessage_(text, layoutID, elementID);
}

TLogMessage& TLogMessage::Instance() {
    return TProcessWide<TLogMessage>::Instance();
}

void TLogMessage::Free() {
    TProcessWide<TLogMessage>::Free();
}
