/*
 * Writes a libxml2 document as bytes, either in UTF-8 or in the program's single-byte code page.
 * Write emits the declaration and passes each top-level node to Node, which picks a method by node
 * type and comes back through Element for the children. Everything is collected in out_, and
 * Markup looks at its last character to decide on line breaks. Text ends up in Escaped or
 * Verbatim, which copy ASCII in runs and leave every other character to Character, the one place
 * where encoding happens.
 */
#include "formats/XmlSerialiser.h"

#include "formats/XmlCodePage.h"
#include "support/Error.h"

#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>

namespace {

std::string_view View(const xmlChar* text) {
    // A null pointer becomes an empty view, so callers need not check for missing content.
    return text ? std::string_view(reinterpret_cast<const char*>(text)) : std::string_view();
}

// Output callback for libxml2: the context is the string to extend, and returning the full length
// reports that all bytes were taken.
int AppendToString(void* context, const char* data, int len) {
    static_cast<std::string*>(context)->append(data, static_cast<size_t>(len));
    return len;
}

// What each byte becomes in text and in attribute values; null where it stays itself, and
// for every byte of a non-ASCII character, which has the flag instead.
struct TEscapes {
    const char* text[256] = {};
    const char* attribute[256] = {};
    bool textSpecial[256] = {};
    bool attributeSpecial[256] = {};

    TEscapes() {
        const auto set = [](const char** table, unsigned char byte, const char* escape) {
            table[byte] = escape;
        };
        // A parser turns a carriage return into a line feed, and line feeds and tabs inside
        // attributes into spaces. Written as character references they come back unchanged.
        for (const char** table : {text, attribute}) {
            set(table, '<', "&lt;");
            set(table, '>', "&gt;");
            set(table, '&', "&amp;");
            set(table, '\r', "&#13;");
        }
        set(attribute, '"', "&quot;");
        set(attribute, '\n', "&#10;");
        set(attribute, '\t', "&#9;");
        // The flags are derived from the tables, so this loop has to follow all the entries above.
        // Bytes from 0x80 up are flagged without having an escape, which sends them to Character.
        for (int byte = 0; byte < 256; ++byte) {
            textSpecial[byte] = byte >= 0x80 || text[byte];
            attributeSpecial[byte] = byte >= 0x80 || attribute[byte];
        }
    }
};

const TEscapes Escapes;

} // namespace

// A null code page means UTF-8 from here on. It is therefore an error when the code page was asked
// for but is not available, as the output would otherwise silently change its encoding.
TXmlSerialiser::TXmlSerialiser(bool utf8, bool lineBreaks)
    : codePage_(utf8 ? nullptr : TXmlCodePage::Instance()), lineBreaks_(lineBreaks) {
    if (!utf8 && !codePage_) {
        throw EError(QStringLiteral("Cannot write the XML document in the %1 encoding")
                         .arg(QLatin1String(TXmlCodePage::Name)));
    }
}

QByteArray TXmlSerialiser::Write(xmlDocPtr doc) {
    const std::string_view separator = lineBreaks_ ? "\r\n" : "\n";
    out_.clear();
    out_ += "<?xml version=\"1.0\" encoding=\"";
    out_ += codePage_ ? TXmlCodePage::Name : "UTF-8";
    out_ += "\"?>";
    Append(separator);
    // The top level can hold comments and processing instructions beside the root element, so all
    // its nodes are written.
    for (xmlNodePtr node = doc->children; node; node = node->next) {
        Node(node);
        // After this the output ends in a line feed and not in ">", so Markup adds no second break
        // before the next node.
        Append(separator);
    }
    const QByteArray bytes(out_.data(), static_cast<qsizetype>(out_.size()));
    out_ = {};
    return bytes;
}

void TXmlSerialiser::Node(xmlNodePtr node) {
    switch (node->type) {
    case XML_ELEMENT_NODE:
        Element(node);
        break;
    // The name is compared by address, as libxml2 marks such text by pointing its name to this one
    // string. It goes out unescaped, so only text without special characters may carry the mark.
    case XML_TEXT_NODE:
        // Text that the wrapper found to be plain ASCII needs no second look.
        if (node->name == xmlStringTextNoenc)
            Append(View(node->content));
        else
            Escaped(node->content, false);
        break;
    case XML_CDATA_SECTION_NODE:
        Cdata(View(node->content));
        break;
    case XML_COMMENT_NODE:
        // Comments and processing instructions know no escapes, so their content is written as it
        // stands, and a character outside the code page raises an error.
        Markup("<!--");
        Verbatim(View(node->content));
        out_ += "-->";
        break;
    case XML_PI_NODE:
        Markup("<?");
        Verbatim(View(node->name));
        if (node->content) {
            out_ += ' ';
            Verbatim(View(node->content));
        }
        out_ += "?>";
        break;
    default:
        Other(node);
        break;
    }
}

void TXmlSerialiser::Element(xmlNodePtr node) {
    Markup("<");
    // The prefix comes from the node's own namespace, while the loop below writes the declarations
    // made on this element; the two need not match.
    QualifiedName(node->ns ? node->ns->prefix : nullptr, node->name);
    for (xmlNsPtr ns = node->nsDef; ns; ns = ns->next) {
        out_ += " xmlns";
        if (ns->prefix) {
            out_ += ':';
            Verbatim(View(ns->prefix));
        }
        out_ += "=\"";
        Escaped(ns->href, true);
        out_ += '"';
    }
    for (xmlAttrPtr attr = node->properties; attr; attr = attr->next) {
        out_ += ' ';
        QualifiedName(attr->ns ? attr->ns->prefix : nullptr, attr->name);
        out_ += "=\"";
        // An attribute's value may be spread over several child nodes, which are joined here.
        // Without child nodes the attribute is written with an empty value.
        for (xmlNodePtr value = attr->children; value; value = value->next)
            Escaped(value->content, true);
        out_ += '"';
    }
    if (!node->children) {
        out_ += "/>";
        return;
    }
    out_ += '>';
    for (xmlNodePtr child = node->children; child; child = child->next)
        Node(child);
    // The end tag gets a line of its own only after another tag. In <a>text</a> the output ends in
    // "t" at this point, so no break gets into the text.
    Markup("</");
    QualifiedName(node->ns ? node->ns->prefix : nullptr, node->name);
    out_ += '>';
}

// A section cannot hold its own end, so "]]>" is split across two sections.
void TXmlSerialiser::Cdata(std::string_view text) {
    // The cut falls after the two brackets: "a]]>b" gives one section with "a]]" and one with
    // ">b". The condition is tested last so that empty text still produces one empty section.
    do {
        const size_t end = text.find("]]>");
        const size_t length = end == std::string_view::npos ? text.size() : end + 2;
        Markup("<![CDATA[");
        Verbatim(text.substr(0, length));
        out_ += "]]>";
        text.remove_prefix(length);
    } while (!text.empty());
}

void TXmlSerialiser::Other(xmlNodePtr node) {
    std::string utf8;
    // Node types without a method of their own are left to libxml2. It writes UTF-8 without a
    // declaration, and Verbatim then converts that to the target encoding.
    xmlSaveCtxtPtr save = xmlSaveToIO(AppendToString, nullptr, &utf8, "UTF-8", XML_SAVE_NO_DECL);
    if (!save)
        throw EError(QStringLiteral("Cannot write the XML document"));
    // The result is kept and not acted on at once, because xmlSaveClose has to run in either case:
    // it flushes the output and frees the context.
    const bool written = xmlSaveTree(save, node) >= 0;
    if (xmlSaveClose(save) < 0 || !written)
        throw EError(QStringLiteral("Cannot write the XML document"));
    Verbatim(utf8);
}

void TXmlSerialiser::Markup(std::string_view opening) {
    // Escaped text cannot end in a bare ">", as that is written as "&gt;", so a final ">" here
    // marks the end of markup.
    if (lineBreaks_ && !out_.empty() && out_.back() == '>')
        out_ += "\r\n";
    Append(opening);
}

void TXmlSerialiser::Append(std::string_view text) {
    out_.append(text);
}

void TXmlSerialiser::QualifiedName(const xmlChar* prefix, const xmlChar* name) {
    if (prefix) {
        Verbatim(View(prefix));
        out_ += ':';
    }
    Verbatim(View(name));
}

void TXmlSerialiser::Escaped(const xmlChar* text, bool attribute) {
    const std::string_view whole = View(text);
    const char* const* escapes = attribute ? Escapes.attribute : Escapes.text;
    const bool* special = attribute ? Escapes.attributeSpecial : Escapes.textSpecial;
    const auto* bytes = reinterpret_cast<const unsigned char*>(whole.data());
    // Bytes from plain up to i need no change and are still waiting to be copied. For "a<b" the
    // loop copies "a", adds "&lt;" and sets plain to 2; the last line of the method then copies
    // "b".
    size_t plain = 0; // start of the bytes not yet written
    size_t i = 0;
    while (i < whole.size()) {
        // Eight at a time through the long plain runs of picture data.
        if (i + 8 <= whole.size() &&
            !(special[bytes[i]] | special[bytes[i + 1]] | special[bytes[i + 2]] |
              special[bytes[i + 3]] | special[bytes[i + 4]] | special[bytes[i + 5]] |
              special[bytes[i + 6]] | special[bytes[i + 7]])) {
            // The eight bytes are only skipped here; they are copied later with the rest of their
            // run.
            i += 8;
            continue;
        }
        const unsigned char byte = bytes[i];
        if (!special[byte]) {
            ++i;
            continue;
        }
        Append(whole.substr(plain, i - plain));
        if (byte < 0x80) {
            out_ += escapes[byte];
            ++i;
        } else {
            // Character returns how many bytes it used, so i lands on the start of the next
            // character.
            i += static_cast<size_t>(Character(whole.substr(i), whole, true));
        }
        plain = i;
    }
    Append(whole.substr(plain));
}

// Used for names, comments and other places where a character reference would not be recognised.
// ASCII is copied without escaping, and a character outside the code page is an error.
void TXmlSerialiser::Verbatim(std::string_view text) {
    size_t plain = 0;
    for (size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        Append(text.substr(plain, i - plain));
        i += static_cast<size_t>(Character(text.substr(i), text, false));
        plain = i;
    }
    Append(text.substr(plain));
}

int TXmlSerialiser::Character(std::string_view rest, std::string_view whole, bool references) {
    // The length goes in as the number of bytes that may be read, at most four and never beyond
    // the text, and comes back as the number the character takes up.
    int length = static_cast<int>(std::min<size_t>(rest.size(), 4));
    const int c = xmlGetUTF8Char(reinterpret_cast<const xmlChar*>(rest.data()), &length);
    if (c < 0)
        throw EError(QStringLiteral("Cannot write the XML document: its text is not UTF-8"));
    if (!codePage_) {
        Append(rest.substr(0, static_cast<size_t>(length)));
        return length;
    }
    // A negative result means that the code page lacks the character. In Windows-1251 a Cyrillic
    // letter becomes one byte, while U+00E9 becomes "&#xE9;" where references are allowed; both
    // take two bytes of input, so 2 is returned.
    const int byte = codePage_->Byte(static_cast<char32_t>(c));
    if (byte >= 0) {
        out_ += static_cast<char>(byte);
    } else if (references) {
        out_ += "&#x";
        out_ += QByteArray::number(c, 16).toUpper().toStdString();
        out_ += ';';
    } else {
        // The whole text is passed in for this message, which quotes its first 40 characters so
        // that the user can find the place.
        throw EError(QStringLiteral("\"%1\" cannot be written to an XML file in the %2 encoding")
                         .arg(QString::fromUtf8(whole.data(), qsizetype(whole.size())).left(40),
                              QLatin1String(TXmlCodePage::Name)));
    }
    return length;
}
