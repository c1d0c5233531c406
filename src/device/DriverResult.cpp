/*
 * Condenses a finished script's exit status and its two outputs into a code and a reason. Both
 * texts go through LastLine, so earlier progress output is ignored.
 */
#include "device/DriverResult.h"

#include <QList>
#include <QRegularExpression>

namespace {

QByteArray LastLine(const QByteArray& text) {
    // Trimming first drops the final newline, which would otherwise make the last piece empty.
    // Empty text still splits into one empty piece, so last() is valid.
    return text.trimmed().split('\n').last().trimmed();
}

} // namespace

TDriverResult TDriverResult::Read(int exitStatus, bool crashed, const QByteArray& output,
                                  const QByteArray& errors) {
    // At most eight digits are accepted, so the value fits 32 bits.
    static const QRegularExpression codeLine(QStringLiteral("^0x([0-9A-Fa-f]{1,8})$"));
    TDriverResult result;
    const QRegularExpressionMatch match = codeLine.match(QString::fromLatin1(LastLine(output)));
    // What a crashed script counted is not to be trusted.
    if (match.hasMatch() && !crashed)
        result.Code = match.captured(1).toUInt(nullptr, 16);
    // The flag is added to the count: "0x00000001" with exit status 1 gives 0x80000001, while a
    // crash gives 0x80000000.
    if (crashed || exitStatus != 0)
        result.Code |= FailedFlag;
    result.Reason = QString::fromLocal8Bit(LastLine(errors));
    return result;
}
