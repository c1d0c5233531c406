#include "formats/XmlCodePage.h"

#include <cstring>
#include <libxml/encoding.h>
#include <libxml/xmlstring.h>

const TXmlCodePage* TXmlCodePage::Instance() {
    static const TXmlCodePage* const instance = [] {
        static TXmlCodePage table;
        return table.Build() ? &table : nullptr;
    }();
    return instance;
}

// Decodes each byte of the upper half through libxml2 and notes which character it gave.
bool TXmlCodePage::Build() {
    xmlCharEncodingHandlerPtr handler = xmlFindCharEncodingHandler(Name);
    if (!handler)
        return false;
    xmlBufferPtr in = xmlBufferCreate();
    xmlBufferPtr out = xmlBufferCreate();
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        const xmlChar single = static_cast<xmlChar>(byte);
        xmlBufferEmpty(in);
        xmlBufferEmpty(out);
        xmlBufferAdd(in, &single, 1);
        if (xmlCharEncInFunc(handler, out, in) <= 0)
            continue; // a byte the code page leaves undefined
        int length = xmlBufferLength(out);
        utf8_[byte - 0x80] =
            QByteArray(reinterpret_cast<const char*>(xmlBufferContent(out)), length);
        const int c = xmlGetUTF8Char(xmlBufferContent(out), &length);
        if (c >= 0x80 && static_cast<size_t>(c) < bytes_.size())
            bytes_[static_cast<size_t>(c)] = static_cast<std::uint8_t>(byte);
    }
    xmlBufferFree(in);
    xmlBufferFree(out);
    xmlCharEncCloseFunc(handler);
    return true;
}

namespace {

// The position of the first non-ASCII byte at or after from, or the size. Most of a layout
// file is ASCII: eight bytes at a time.
qsizetype SkipAscii(const QByteArray& text, qsizetype from) {
    qsizetype i = from;
    for (quint64 word = 0; i + 8 <= text.size(); i += 8) {
        std::memcpy(&word, text.constData() + i, sizeof word);
        if (word & 0x8080808080808080U)
            break;
    }
    while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80)
        ++i;
    return i;
}

} // namespace

QByteArray TXmlCodePage::ToUtf8(const QByteArray& text) const {
    const qsizetype size = text.size();
    const qsizetype first = SkipAscii(text, 0);
    if (first == size)
        return text; // ASCII is UTF-8 as it is
    // Measured first, then written in one piece.
    qsizetype extra = 0;
    for (qsizetype i = SkipAscii(text, first); i < size; i = SkipAscii(text, i + 1)) {
        const qsizetype length = utf8_[static_cast<unsigned char>(text[i]) - 0x80].size();
        if (length == 0)
            return {}; // a byte the code page leaves undefined
        extra += length - 1;
    }
    QByteArray out(size + extra, Qt::Uninitialized);
    char* to = out.data();
    for (qsizetype i = 0; i < size;) {
        const qsizetype ascii = SkipAscii(text, i);
        std::memcpy(to, text.constData() + i, static_cast<size_t>(ascii - i));
        to += ascii - i;
        if (ascii == size)
            break;
        const QByteArray& utf8 = utf8_[static_cast<unsigned char>(text[ascii]) - 0x80];
        std::memcpy(to, utf8.constData(), static_cast<size_t>(utf8.size()));
        to += utf8.size();
        i = ascii + 1;
    }
    return out;
}
