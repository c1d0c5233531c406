/*
 * Hands one frame from the exchange struct to the shared simulator and copies its answer back,
 * turning an absent answer into a timeout code.
 */
#include "tools/PS2Node.h"

#include "sim/KeyboardSimulator.h"

#include <cerrno>
#include <cstring>

TPS2Node::TPS2Node(std::shared_ptr<TKeyboardSimulator> simulator)
    : simulator_(std::move(simulator)) {}

int TPS2Node::Exchange(TSimPS2Exchange& exchange) {
    // Cleared first, so that both error returns leave an answer length of 0.
    exchange.AnswerLength = 0;
    if (exchange.RequestLength == 0 || exchange.RequestLength > SimPS2MaxRequest)
        return -EINVAL;
    const QByteArray request(reinterpret_cast<const char*>(exchange.Request),
                             exchange.RequestLength);
    const std::optional<QByteArray> answer = simulator_->Exchange(request);
    if (!answer)
        return -ETIMEDOUT;
    // A longer answer is cut to the 259 bytes that Answer holds.
    const auto length = static_cast<uint16_t>(std::min<qsizetype>(answer->size(), SimPS2MaxAnswer));
    std::memcpy(exchange.Answer, answer->constData(), length);
    exchange.AnswerLength = length;
    return 0;
}
