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

QByteArray TXmlCodePage::ToUtf8(const QByteArray& text) const {
    // ASCII is UTF-8 as it is, and most of a layout file is ASCII: eight bytes at a time.
    qsizetype i = 0;
    for (quint64 word = 0; i + 8 <= text.size(); i += 8) {
        std::memcpy(&word, text.constData() + i, sizeof word);
        if (word & 0x8080808080808080U)
            break;
    }
    while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80)
        ++i;
    if (i == text.size())
        return text;
    QByteArray out;
    out.reserve(text.size() + text.size() / 2);
    qsizetype plain = 0; // start of the ASCII bytes not yet copied
    for (; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80)
            continue;
        const QByteArray& utf8 = utf8_[byte - 0x80];
        if (utf8.isEmpty())
            return {};
        out.append(QByteArrayView(text).sliced(plain, i - plain));
        out.append(utf8);
        plain = i + 1;
    }
    out.append(QByteArrayView(text).sliced(plain));
    return out;
}
