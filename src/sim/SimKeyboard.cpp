#include "sim/SimKeyboard.h"

#include "device/DeviceError.h"
#include "sim/KeyboardSimulator.h"

#include <QMutexLocker>

namespace {

[[noreturn]] void NotConnected() {
    throw EKeyboardException(QStringLiteral("Keyboard not connected"));
}

} // namespace

TSimKeyboard::TSimKeyboard(std::shared_ptr<TKeyboardSimulator> simulator, int id)
    : simulator_(std::move(simulator)), id_(id), path_(QStringLiteral("sim")) {}

void TSimKeyboard::Open() {
    QMutexLocker lock(&mutex_);
    if (open_)
        return;
    // Looking for the keyboard counts as an attempt to reach it, as it does over the nodes.
    if (!simulator_->TryReach())
        NotConnected();
    open_ = true;
}

void TSimKeyboard::Close() {
    QMutexLocker lock(&mutex_);
    open_ = false;
}

bool TSimKeyboard::IsOpen() const {
    QMutexLocker lock(&mutex_);
    return open_;
}

QString TSimKeyboard::GetDisplayName() const {
    return QStringLiteral("Virtual keyboard");
}

uint8_t TSimKeyboard::GetIndicators() const {
    QMutexLocker lock(&mutex_);
    return indicators_;
}

QString TSimKeyboard::GetPath() const {
    QMutexLocker lock(&mutex_);
    return path_;
}

void TSimKeyboard::SetIndicators(uint8_t flags) {
    QMutexLocker lock(&mutex_);
    indicators_ = flags;
}

void TSimKeyboard::SetPath(const QString& path) {
    QMutexLocker lock(&mutex_);
    path_ = path;
}

QByteArray TSimKeyboard::SendFrame(const QByteArray& request, int /*attempts*/) {
    if (request.isEmpty())
        throw EKeyboardException(QStringLiteral("Empty data"));
    Open();
    const std::optional<QByteArray> answer = simulator_->Exchange(request);
    if (answer)
        return *answer;
    // A keyboard that went away is opened afresh once it is back.
    if (!simulator_->Plugged())
        Close();
    NotConnected();
}
