#include "tools/HidNode.h"

#include "sim/KeyboardSimulator.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

constexpr uint8_t Stx = 0x02;

void AppendItem(QByteArray& descriptor, uint8_t prefix, std::initializer_list<uint8_t> data) {
    descriptor.append(static_cast<char>(prefix));
    for (uint8_t byte : data)
        descriptor.append(static_cast<char>(byte));
}

} // namespace

THidNode::THidNode(std::shared_ptr<TKeyboardSimulator> simulator, int featureSize, bool renumber)
    : simulator_(std::move(simulator)), featureSize_(featureSize), renumber_(renumber),
      firstBoot_(simulator_->Boots()) {}

QString THidNode::NodeName() const {
    return QStringLiteral("hidraw%1").arg(renumber_ ? simulator_->Boots() - firstBoot_ : 0);
}

QByteArray THidNode::ReportDescriptor() const {
    const int dataBytes = featureSize_ - 1;
    QByteArray descriptor;
    AppendItem(descriptor, 0x06, {0x00, 0xFF}); // Usage Page (vendor defined 0xFF00)
    AppendItem(descriptor, 0x09, {0x01});       // Usage (1)
    AppendItem(descriptor, 0xA1, {0x01});       // Collection (Application)
    AppendItem(descriptor, 0x09, {0x02});       //   Usage (2)
    AppendItem(descriptor, 0x15, {0x00});       //   Logical Minimum (0)
    AppendItem(descriptor, 0x26, {0xFF, 0x00}); //   Logical Maximum (255)
    AppendItem(descriptor, 0x75, {0x08});       //   Report Size (8 bits)
    if (dataBytes < 256)
        AppendItem(descriptor, 0x95, {static_cast<uint8_t>(dataBytes)}); // Report Count
    else
        AppendItem(descriptor, 0x96,
                   {static_cast<uint8_t>(dataBytes & 0xFF), static_cast<uint8_t>(dataBytes >> 8)});
    AppendItem(descriptor, 0xB1, {0x02}); //   Feature (Data, Variable, Absolute)
    AppendItem(descriptor, 0xC0, {});     // End Collection
    return descriptor;
}

QString THidNode::Name() const {
    return QStringLiteral("Tastix simulated keyboard");
}

bool THidNode::Present() {
    return simulator_->TryReach() && !simulator_->Restarting();
}

bool THidNode::Open(int& handle) {
    if (!Present())
        return false;
    handle = simulator_->Boots();
    return true;
}

bool THidNode::Alive(int handle) const {
    return handle == simulator_->Boots() && simulator_->Plugged() && !simulator_->Restarting();
}

void THidNode::ResetFirmwareBuffers() {
    request_.clear();
    answer_.clear();
    answerRead_ = 0;
    answered_ = false;
}

int THidNode::SetFeature(int handle, const uint8_t* report, size_t length) {
    if (!Alive(handle)) {
        // A host that writes again is done with the answer it had.
        if (handle == answerBoot_)
            answerBoot_ = -1;
        return -ENODEV;
    }
    if (length < 2)
        return -EINVAL;
    // The device has no numbered reports and takes exactly a report of its own size, as
    // hidraw hands it on; anything else it stalls.
    const size_t reportBytes = static_cast<size_t>(featureSize_ - 1);
    if (report[0] != 0 || length - 1 != reportBytes)
        return -EPIPE;

    if (bufferBoot_ != simulator_->Boots()) {
        ResetFirmwareBuffers();
        bufferBoot_ = simulator_->Boots();
    }
    if (request_.isEmpty()) {
        // A new request: the previous answer is gone.
        answer_.clear();
        answerRead_ = 0;
        answered_ = false;
    }
    request_.append(reinterpret_cast<const char*>(report + 1), static_cast<qsizetype>(reportBytes));
    // STX, LEN, LEN payload bytes, checksum; a report not starting with STX is taken whole.
    const auto byte = [&](qsizetype i) {
        return static_cast<uint8_t>(request_[i]);
    };
    if (byte(0) != Stx || (request_.size() >= 2 && request_.size() >= byte(1) + 3))
        Exchange();
    return static_cast<int>(length);
}

void THidNode::Exchange() {
    const QByteArray request = request_;
    request_.clear();
    answerBoot_ = simulator_->Boots();
    const std::optional<QByteArray> answer = simulator_->Exchange(request);
    answered_ = answer.has_value();
    answer_ = answer.value_or(QByteArray());
    answerRead_ = 0;
}

int THidNode::GetFeature(int handle, uint8_t* report, size_t length) {
    const bool ownAnswer = answered_ && handle == answerBoot_;
    if (!Alive(handle) && !ownAnswer)
        return -ENODEV;
    if (length < 2)
        return -EINVAL;
    if (report[0] != 0)
        return -EPIPE;
    // A host that reads gives up any request it has not finished.
    request_.clear();
    // A keyboard that took no request or does not answer it leaves the host waiting.
    if (!ownAnswer)
        return -ETIMEDOUT;
    const size_t dataBytes = std::min(length - 1, static_cast<size_t>(featureSize_ - 1));
    std::memset(report + 1, 0, dataBytes);
    const qsizetype chunk =
        std::min<qsizetype>(static_cast<qsizetype>(dataBytes), answer_.size() - answerRead_);
    if (chunk > 0) {
        std::memcpy(report + 1, answer_.constData() + answerRead_, static_cast<size_t>(chunk));
        answerRead_ += chunk;
    }
    return static_cast<int>(dataBytes + 1);
}
