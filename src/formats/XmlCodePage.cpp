#include "formats/XmlCodePage.h"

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
        const int c = xmlGetUTF8Char(xmlBufferContent(out), &length);
        if (c >= 0x80 && static_cast<size_t>(c) < bytes_.size())
            bytes_[static_cast<size_t>(c)] = static_cast<std::uint8_t>(byte);
    }
    xmlBufferFree(in);
    xmlBufferFree(out);
    xmlCharEncCloseFunc(handler);
    return true;
}
