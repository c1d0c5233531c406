/*
 * Asks TillText what the codes type under each of two layouts; the overload for text parses first
 * and then calls the other.
 */
#include "ui/common/TillTextLine.h"

#include "model/ScanCodes.h"
#include "model/TillText.h"
#include "support/Error.h"

#include <QCoreApplication>

QString TillTextLine(const TScanCodes& codes) {
    const QString us = TillText::Typed(codes, TillText::tlUsEnglish);
    if (us.isEmpty())
        return {};
    // Both texts go in with one arg call, so a "%2" typed by the codes is not taken for a
    // placeholder.
    return QCoreApplication::translate("TillText", "%1 (US English), %2 (Russian)")
        .arg(us, TillText::Typed(codes, TillText::tlRussian));
}

QString TillTextLine(const QString& codesText) {
    try {
        TScanCodes codes;
        codes.SetText(codesText);
        return TillTextLine(codes);
    } catch (const EError&) {
        return {};
    }
}
