/*
 * Wraps libxml2 nodes in a tree of items for finding, reading and changing names, text and
 * attributes. An item owns the items below it but not its node, so destroying items leaves the XML
 * itself in place. Constructing an item with a parent enters it in that parent's list, and
 * destroying it takes it out again. Replacing an element's text works the other way round: the
 * child items go first, then the nodes they point to.
 */
#include "formats/XmlItem.h"

#include "formats/XmlHexData.h"
#include "formats/XmlText.h"
#include "support/Error.h"

#include <algorithm>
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

// Folds A to Z only, 'A' (65) becoming 'a' (97). That is enough for SameName, which leaves names
// with other letters to Qt.
QChar FoldAscii(QChar c) {
    return c >= u'A' && c <= u'Z' ? QChar(c.unicode() + 32) : c;
}

// Compares without building the name: lookups run for every attribute of every element.
// ASCII names, as the program's formats have, are compared byte by byte.
bool SameName(const xmlChar* prefix, const xmlChar* name, const QString& other,
              Qt::CaseSensitivity cs) {
    // A prefixed name is matched in its full "prefix:local" form, so here the string has to be
    // built.
    if (prefix)
        return QualifiedName(prefix, name).compare(other, cs) == 0;
    qsizetype i = 0;
    for (; name[i] && i < other.size(); ++i) {
        // One index serves both strings only while a character is one byte and one QChar. "é"
        // takes two bytes in UTF-8, so the whole comparison starts over in Qt.
        if (name[i] >= 0x80 || other[i].unicode() >= 0x80)
            return QAnyStringView::compare(View(name), other, cs) == 0;
        const QChar c{char16_t(name[i])};
        if (cs == Qt::CaseSensitive ? c != other[i] : FoldAscii(c) != FoldAscii(other[i]))
            return false;
    }
    // Both names must end together: "item" against "items" leaves the loop at i = 4, short of the
    // size 5, and is no match.
    return !name[i] && i == other.size();
}

// Called from the constructors' initialiser lists, so a null node throws before an item is entered
// in its parent's list.
_xmlNode* CheckedNode(_xmlNode* node) {
    if (!node)
        throw EError(QStringLiteral("AxmlNode = nil"));
    return node;
}

// Text and CDATA below a node.
void AppendText(const xmlNode* node, QByteArray& out) {
    // Follows document order: "x", a child element holding "y", then "z" give "xyz". Comments and
    // other node kinds add nothing.
    for (const xmlNode* child = node->children; child; child = child->next) {
        if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE)
            out += reinterpret_cast<const char*>(child->content);
        else if (child->type == XML_ELEMENT_NODE)
            AppendText(child, out);
    }
}

// Matches case exactly, unlike NameIs. Null means either no such attribute or a node that is not
// an element.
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

// A missing attribute and one with an empty value both come back as an empty string.
QString TXmlItemParams::Values(const QString& name) const {
    const xmlAttr* attr = FindAttribute(node_, name);
    if (!attr)
        return {};
    const xmlNode* value = attr->children;
    if (value && !value->next && value->type == XML_TEXT_NODE)
        return XmlText::FromUtf8(value->content); // the usual case, without a copy
    QByteArray text;
    // The cast works because xmlAttr and xmlNode begin with the same fields, and AppendText reads
    // just the children of its top node.
    AppendText(reinterpret_cast<const xmlNode*>(attr), text);
    return QString::fromUtf8(text);
}

void TXmlItemParams::SetValues(const QString& name, const QString& value) {
    XmlText::CheckText(value);
    const XmlText::TUtf8 utf8Value(value);
    if (xmlAttr* attr = FindAttribute(node_, name)) {
        // Allocated before the old value is freed, so a failure leaves the attribute as it was.
        xmlNodePtr text = xmlNewDocText(node_->doc, utf8Value.Data());
        if (!text)
            throw EError(QStringLiteral("Cannot set the XML attribute \"%1\"").arg(name));
        xmlFreeNodeList(attr->children);
        // The list is linked by hand: a single node is both first and last, and needs its parent
        // set.
        attr->children = attr->last = text;
        text->parent = reinterpret_cast<xmlNode*>(attr);
        return;
    }
    // Tested here because FindAttribute's null does not tell a missing attribute from a node that
    // cannot have one.
    if (node_->type != XML_ELEMENT_NODE)
        throw EError(QStringLiteral("Only an XML element can hold the attribute \"%1\"").arg(name));
    const XmlText::TUtf8 utf8Name(name);
    XmlText::CheckName(name, utf8Name.View());
    // xmlNewProp stores the value as plain text; nothing in it is read as markup.
    if (!xmlNewProp(node_, utf8Name.Data(), utf8Value.Data()))
        throw EError(QStringLiteral("Cannot set the XML attribute \"%1\"").arg(name));
}

// The parent's list holds unique pointers, so an item given a parent must come from new.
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
            // Released before the erase, which would otherwise delete this item a second time.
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
        // A processing instruction, for one, is named by its target.
        return XmlText::FromUtf8(node_->name);
    }
}

bool TXmlItem::NameIs(const QString& name) const {
    if (node_->type != XML_ELEMENT_NODE)
        return Name().compare(name, Qt::CaseInsensitive) == 0;
    return SameName(node_->ns ? node_->ns->prefix : nullptr, node_->name, name,
                    Qt::CaseInsensitive);
}

// Looks at this item and its direct children, not deeper, and returns the first match or null.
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
        // The element joins the tree only when xmlAddChild succeeds; until then it has to be freed
        // here. xmlFreeNode accepts null.
        xmlFreeNode(element);
        throw EError(QStringLiteral("Cannot add the XML element \"%1\"").arg(name));
    }
    // The constructor hands the new item to this one's list, so the caller gets a pointer it need
    // not delete.
    return new TXmlItem(element, this);
}

QString TXmlItem::Text() const {
    return QString::fromUtf8(Utf8Text());
}

QByteArray TXmlItem::Utf8Text() const {
    if (node_->type != XML_ELEMENT_NODE)
        return QByteArray(reinterpret_cast<const char*>(node_->content));
    const xmlNode* child = node_->children;
    // The array points into the node without copying, so it holds only until the text is changed
    // or the node freed. Text() converts it at once.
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

// Writes the digits straight into the new node's buffer, sparing a second copy of large data.
void TXmlItem::SetHexData(QByteArrayView bytes) {
    if (node_->type != XML_ELEMENT_NODE) {
        SetUtf8Text(XmlHexData::Encode(bytes));
        return;
    }
    const size_t length = static_cast<size_t>(bytes.size()) * 2;
    xmlNodePtr textNode = xmlNewDocText(node_->doc, nullptr);
    // Three bytes need 6 digits and a terminator, 7 in all. The buffer comes from xmlMalloc
    // because libxml2 frees it along with the node.
    auto* content = textNode ? static_cast<xmlChar*>(xmlMalloc(length + 1)) : nullptr;
    if (!content) {
        xmlFreeNode(textNode);
        throw EError(QStringLiteral("Cannot set the XML text of \"%1\"").arg(Name()));
    }
    XmlHexData::EncodeTo(bytes, reinterpret_cast<char*>(content));
    content[length] = '\0';
    textNode->content = content;
    // libxml2's mark for text that is written without escaping: digits need none, so the
    // serialiser copies them as they are.
    textNode->name = xmlStringTextNoenc;
    ReplaceChildren(textNode);
}

// Does not check the bytes as SetText does; the caller answers for valid UTF-8 whose size fits an
// int.
void TXmlItem::SetUtf8Text(QByteArrayView utf8) {
    const auto* content = reinterpret_cast<const xmlChar*>(utf8.data());
    const auto length = static_cast<int>(utf8.size());
    if (node_->type != XML_ELEMENT_NODE) {
        xmlNodeSetContentLen(node_, content, length); // stored as is in text-like nodes
        return;
    }
    xmlNodePtr textNode = xmlNewDocTextLen(node_->doc, content, length);
    if (!textNode)
        throw EError(QStringLiteral("Cannot set the XML text of \"%1\"").arg(Name()));
    ReplaceChildren(textNode);
}

// Takes ownership of textNode and makes it the only child; attributes stay. Pointers to former
// child items are invalid afterwards.
void TXmlItem::ReplaceChildren(xmlNodePtr textNode) {
    // The old child nodes go away, so the items wrapping them must go first.
    Clear();
    xmlNodePtr child = node_->children;
    while (child) {
        xmlNodePtr next = child->next;
        xmlUnlinkNode(child);
        xmlFreeNode(child);
        child = next;
    }
    // xmlAddChild merges text into a preceding text node and frees the added one; with the
    // children gone, textNode is kept along with its no-escaping mark.
    xmlAddChild(node_, textNode);
}

// Made on first use; the reference lasts as long as this item.
TXmlItemParams& TXmlItem::Params() {
    if (!params_)
        params_ = std::make_unique<TXmlItemParams>(node_);
    return *params_;
}

void TXmlItem::Clear() {
    std::vector<std::unique_ptr<TXmlItem>> items;
    items.swap(items_);
    // With no parent set, each destructor skips the search through its siblings. The items die
    // with the local list, when items_ is already empty.
    for (auto& item : items)
        item->parent_ = nullptr;
}
