/*
 * Parses a code sequence and words its size in bytes against the default maximum, or reports that
 * the text cannot be parsed.
 */
#include "ui/editors/CodeBytes.h"

#include "model/ScanCodes.h"

#include <QCoreApplication>
#include <exception>

QString CodeBytesLine(const QString& caption, const QString& codesText) {
    TScanCodes codes;
    // Counted also past the limit, to say by how much.
    const TUnlimitedLength unlimited(codes);
    try {
        codes.SetText(codesText);
    } catch (const std::exception&) {
        return QCoreApplication::translate("CodeBytes", "%1: not a valid code sequence")
            .arg(caption);
    }
    const int bytes = static_cast<int>(codes.GetBytes().size());
    const int limit = TScanCodes::DefaultMaxLength;
    // A sequence of exactly the limit still fits and shows 0 left. With a limit of 255, 260 bytes
    // are reported as 5 more than 255.
    if (bytes > limit)
        return QCoreApplication::translate("CodeBytes", "%1: %2 bytes, %3 more than %4")
            .arg(caption)
            .arg(bytes)
            .arg(bytes - limit)
            .arg(limit);
    return QCoreApplication::translate("CodeBytes", "%1: %2 bytes, %3 of %4 left")
        .arg(caption)
        .arg(bytes)
        .arg(limit - bytes)
        .arg(limit);
}
