#include "formats/XmlItem.h"

#include "formats/XmlText.h"
#include "support/Error.h"

#include <algorithm>
#include <cstring>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>

namespace {

QString QualifiedName(const xmlChar* prefix, const xmlChar* name) {
    const QString local = XmlText::FromUtf8(name);
    return prefix ? XmlText::FromUtf8(prefix) + QLatin1Char(':') + local : local;
}

QUtf8StringView View(const xmlChar* text) {
    return QUtf8StringView(reinterpret_cast<const char*>(text));
}

QChar FoldAscii(QChar c) {
    return c >= u'A' && c <= u'Z' ? QChar(c.unicode() + 32) : c;
}

// Compares without building the name: lookups run for every attribute of every element.
// ASCII names, as the program's formats have, are compared byte by byte.
bool SameName(const xmlChar* prefix, const xmlChar* name, const QString& other,
              Qt::CaseSensitivity cs) {
    if (prefix)
        return QualifiedName(prefix, name).compare(other, cs) == 0;
    qsizetype i = 0;
    for (; name[i] && i < other.size(); ++i) {
        if (name[i] >= 0x80 || other[i].unicode() >= 0x80)
            return QAnyStringView::compare(View(name), other, cs) == 0;
        const QChar c(char16_t(name[i]));
        if (cs == Qt::CaseSensitive ? c != other[i] : FoldAscii(c) != FoldAscii(other[i]))
            return false;
    }
    return !name[i] && i == other.size();
}

_xmlNode* CheckedNode(_xmlNode* node) {
    if (!node)
        throw EError(QStringLiteral("AxmlNode = nil"));
    return node;
}

// Text and CDATA below a node.
void AppendText(const xmlNode* node, QByteArray& out) {
    for (const xmlNode* child = node->children; child; child = child->next) {
        if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE)
            out += reinterpret_cast<const char*>(child->content);
        else if (child->type == XML_ELEMENT_NODE)
            AppendText(child, out);
    }
}

// What Latin-1 text is to an XML document: anything (Other), or printable ASCII, where
// Latin-1 and UTF-8 agree and XML needs no check (Ascii), that moreover holds no markup
// character and so needs no escaping either (Plain).
enum class TLatin1Kind { Other, Ascii, Plain };

// Eight characters at a time, as long picture data passes here.
TLatin1Kind Classify(QLatin1String text) {
    constexpr quint64 Ones = 0x0101010101010101U;
    constexpr quint64 Highs = 0x8080808080808080U;
    const auto hasZeroByte = [](quint64 word) {
        return (word - Ones) & ~word & Highs;
    };
    const auto isMarkup = [](char c) {
        return c == '<' || c == '>' || c == '&';
    };
    bool markup = false;
    qsizetype i = 0;
    for (quint64 word = 0; i + 8 <= text.size(); i += 8) {
        std::memcpy(&word, text.data() + i, sizeof word);
        // A high bit, or a byte below 0x20 (subtracting borrows into its high bit).
        if ((word | ((word - 0x20 * Ones) & ~word)) & Highs)
            return TLatin1Kind::Other;
        markup = markup || hasZeroByte(word ^ ('<' * Ones)) || hasZeroByte(word ^ ('>' * Ones)) ||
                 hasZeroByte(word ^ ('&' * Ones));
    }
    for (; i < text.size(); ++i) {
        const char c = text[i].toLatin1();
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x80)
            return TLatin1Kind::Other;
        markup = markup || isMarkup(c);
    }
    return markup ? TLatin1Kind::Ascii : TLatin1Kind::Plain;
}

xmlAttr* FindAttribute(xmlNode* node, const QString& name) {
    if (node->type != XML_ELEMENT_NODE)
        return nullptr;
    for (xmlAttr* attr = node->properties; attr; attr = attr->next) {
        if (SameName(attr->ns ? attr->ns->prefix : nullptr, attr->name, name, Qt::CaseSensitive))
            return attr;
    }
    return nullptr;
}

} // namespace

TXmlItemParams::TXmlItemParams(_xmlNode* node) : node_(CheckedNode(node)) {}

QString TXmlItemParams::Values(const QString& name) const {
    const xmlAttr* attr = FindAttribute(node_, name);
    if (!attr)
        return {};
    const xmlNode* value = attr->children;
    if (value && !value->next && value->type == XML_TEXT_NODE)
        return XmlText::FromUtf8(value->content); // the usual case, without a copy
    QByteArray text;
    AppendText(reinterpret_cast<const xmlNode*>(attr), text);
    return QString::fromUtf8(text);
}

void TXmlItemParams::SetValues(const QString& name, const QString& value) {
    XmlText::CheckText(value);
    const XmlText::TUtf8 utf8Value(value);
    if (xmlAttr* attr = FindAttribute(node_, name)) {
        xmlNodePtr text = xmlNewDocText(node_->doc, utf8Value.Data());
        if (!text)
            throw EError(QStringLiteral("Cannot set the XML attribute \"%1\"").arg(name));
        xmlFreeNodeList(attr->children);
        attr->children = attr->last = text;
        text->parent = reinterpret_cast<xmlNode*>(attr);
        return;
    }
    if (node_->type != XML_ELEMENT_NODE)
        throw EError(QStringLiteral("Only an XML element can hold the attribute \"%1\"").arg(name));
    const XmlText::TUtf8 utf8Name(name);
    XmlText::CheckName(name, utf8Name.View());
    // xmlNewProp stores the value as plain text; nothing in it is read as markup.
    if (!xmlNewProp(node_, utf8Name.Data(), utf8Value.Data()))
        throw EError(QStringLiteral("Cannot set the XML attribute \"%1\"").arg(name));
}

TXmlItem::TXmlItem(_xmlNode* node, TXmlItem* parent) : parent_(parent), node_(CheckedNode(node)) {
    if (parent_)
        parent_->items_.emplace_back(this);
}

TXmlItem::~TXmlItem() {
    if (parent_) {
        auto& siblings = parent_->items_;
        auto it = std::find_if(siblings.begin(), siblings.end(),
                               [this](const auto& item) { return item.get() == this; });
        if (it != siblings.end()) {
            it->release();
            siblings.erase(it);
        }
    }
    Clear();
}

QString TXmlItem::Name() const {
    switch (node_->type) {
    case XML_ELEMENT_NODE:
        return QualifiedName(node_->ns ? node_->ns->prefix : nullptr, node_->name);
    case XML_TEXT_NODE:
        return QStringLiteral("#text");
    case XML_CDATA_SECTION_NODE:
        return QStringLiteral("#cdata-section");
    case XML_COMMENT_NODE:
        return QStringLiteral("#comment");
    default:
        return XmlText::FromUtf8(node_->name);
    }
}

bool TXmlItem::NameIs(const QString& name) const {
    if (node_->type != XML_ELEMENT_NODE)
        return Name().compare(name, Qt::CaseInsensitive) == 0;
    return SameName(node_->ns ? node_->ns->prefix : nullptr, node_->name, name,
                    Qt::CaseInsensitive);
}

TXmlItem* TXmlItem::Find(const QString& name) {
    if (NameIs(name))
        return this;
    for (const auto& item : items_) {
        if (item->NameIs(name))
            return item.get();
    }
    return nullptr;
}

TXmlItem* TXmlItem::Add(const QString& name) {
    if (node_->type != XML_ELEMENT_NODE)
        throw EError(QStringLiteral("Only an XML element can hold the element \"%1\"").arg(name));
    const XmlText::TUtf8 utf8Name(name);
    XmlText::CheckName(name, utf8Name.View());
    xmlNodePtr element = xmlNewDocNode(node_->doc, nullptr, utf8Name.Data(), nullptr);
    if (!element || !xmlAddChild(node_, element)) {
        xmlFreeNode(element);
        throw EError(QStringLiteral("Cannot add the XML element \"%1\"").arg(name));
    }
    return new TXmlItem(element, this);
}

QString TXmlItem::Text() const {
    return QString::fromUtf8(Utf8Text());
}

QByteArray TXmlItem::Utf8Text() const {
    if (node_->type != XML_ELEMENT_NODE)
        return QByteArray(reinterpret_cast<const char*>(node_->content));
    const xmlNode* child = node_->children;
    if (child && !child->next && child->type == XML_TEXT_NODE)
        return QByteArray::fromRawData(reinterpret_cast<const char*>(child->content),
                                       qstrlen(reinterpret_cast<const char*>(child->content)));
    QByteArray text;
    AppendText(node_, text);
    return text;
}

void TXmlItem::SetText(const QString& text) {
    XmlText::CheckText(text);
    SetUtf8Text(XmlText::ToUtf8(text));
}

void TXmlItem::SetText(QLatin1String text) {
    const TLatin1Kind kind = Classify(text);
    if (kind == TLatin1Kind::Other)
        SetText(QString(text));
    else
        SetUtf8Text(QByteArrayView(text.data(), text.size()), kind == TLatin1Kind::Plain);
}

void TXmlItem::SetUtf8Text(QByteArrayView utf8, bool plainAscii) {
    const auto* content = reinterpret_cast<const xmlChar*>(utf8.data());
    const auto length = static_cast<int>(utf8.size());
    if (node_->type != XML_ELEMENT_NODE) {
        xmlNodeSetContentLen(node_, content, length); // stored as is in text-like nodes
        return;
    }
    xmlNodePtr textNode = xmlNewDocTextLen(node_->doc, content, length);
    if (!textNode)
        throw EError(QStringLiteral("Cannot set the XML text of \"%1\"").arg(Name()));
    // libxml2's mark for text that is written without escaping: the serialiser copies it.
    if (plainAscii)
        textNode->name = xmlStringTextNoenc;
    // The old child nodes go away, so the items wrapping them must go first.
    Clear();
    xmlNodePtr child = node_->children;
    while (child) {
        xmlNodePtr next = child->next;
        xmlUnlinkNode(child);
        xmlFreeNode(child);
        child = next;
    }
    xmlAddChild(node_, textNode);
}

TXmlItemParams& TXmlItem::Params() {
    if (!params_)
        params_ = std::make_unique<TXmlItemParams>(node_);
    return *params_;
}

void TXmlItem::Clear() {
    std::vector<std::unique_ptr<TXmlItem>> items;
    items.swap(items_);
    for (auto& item : items)
        item->parent_ = nullptr;
}
