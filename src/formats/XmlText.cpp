/*
 * Carries text between QString and the zero-terminated UTF-8 that libxml2 works on, and throws
 * EError for names and characters XML cannot hold. NameToUtf8 converts first and then checks,
 * while the plain conversions check nothing, so free text has to pass CheckText separately.
 */
#include "formats/XmlText.h"

#include "support/Error.h"

#include <algorithm>
#include <libxml/tree.h>

namespace XmlText {

QByteArray ToUtf8(const QString& text) {
    return text.toUtf8();
}

// data_ points either into small_ or into large_, which is why the object cannot be copied. 63
// ASCII characters still fit with their terminator; 64 go through toUtf8.
TUtf8::TUtf8(const QString& text) {
    const qsizetype size = text.size();
    if (size < qsizetype(sizeof small_)) {
        qsizetype i = 0;
        // Stops at the first non-ASCII unit; i then falls short of size and the whole text is
        // converted again below.
        for (; i < size && text[i].unicode() < 0x80; ++i)
            small_[i] = static_cast<char>(text[i].unicode());
        if (i == size) {
            small_[size] = '\0';
            data_ = small_;
            size_ = size;
            return;
        }
    }
    large_ = text.toUtf8();
    data_ = large_.constData();
    size_ = large_.size();
}

QString FromUtf8(const unsigned char* text) {
    return text ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QString();
}

// The names of the program's formats are plain ASCII, which needs no closer look.
static bool IsPlainName(QByteArrayView name) {
    const auto letter = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    };
    if (name.isEmpty() || !(letter(name[0]) || name[0] == '_'))
        return false;
    return std::all_of(name.begin(), name.end(), [&letter](char c) {
        return letter(c) || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
    });
}

void CheckName(const QString& name, QByteArrayView utf8) {
    // xmlValidateName returns 0 for a valid name and reads up to the zero byte, not to the view's
    // size, so utf8 must be terminated.
    if (!IsPlainName(utf8) &&
        (name.isEmpty() || xmlValidateName(reinterpret_cast<const xmlChar*>(utf8.data()), 0)))
        throw EError(QStringLiteral("Invalid XML name \"%1\"").arg(name));
}

QByteArray NameToUtf8(const QString& name) {
    QByteArray utf8 = ToUtf8(name);
    CheckName(name, utf8);
    return utf8;
}

static bool IsXmlChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

void CheckText(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        if (c >= 0x20 && c < 0xD800)
            continue; // nearly every character: no need to look closer
        // A pair counts as one character: D83D DE00 becomes U+1F600. A lone half keeps its
        // surrogate value, which IsXmlChar refuses.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        if (!IsXmlChar(c))
            throw EError(QStringLiteral("The character U+%1 cannot be stored in an XML file")
                             .arg(QString::number(static_cast<uint>(c), 16)
                                      .toUpper()
                                      .rightJustified(4, QLatin1Char('0'))));
    }
}

} // namespace XmlText
