#include "formats/XmlItem.h"

#include "formats/XmlText.h"
#include "support/Error.h"

#include <algorithm>
#include <libxml/tree.h>

namespace {

const xmlChar* Utf8(const QByteArray& bytes) {
    return reinterpret_cast<const xmlChar*>(bytes.constData());
}

_xmlNode* CheckedNode(_xmlNode* node) {
    if (!node)
        throw EError(QStringLiteral("AxmlNode = nil"));
    return node;
}

QString QualifiedName(const xmlChar* prefix, const xmlChar* name) {
    const QString local = XmlText::FromUtf8(name);
    return prefix ? XmlText::FromUtf8(prefix) + QLatin1Char(':') + local : local;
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

xmlAttr* FindAttribute(xmlNode* node, const QString& name) {
    if (node->type != XML_ELEMENT_NODE)
        return nullptr;
    for (xmlAttr* attr = node->properties; attr; attr = attr->next) {
        if (QualifiedName(attr->ns ? attr->ns->prefix : nullptr, attr->name) == name)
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
    QByteArray text;
    AppendText(reinterpret_cast<const xmlNode*>(attr), text);
    return QString::fromUtf8(text);
}

void TXmlItemParams::SetValues(const QString& name, const QString& value) {
    XmlText::CheckText(value);
    const QByteArray utf8Value = XmlText::ToUtf8(value);
    if (xmlAttr* attr = FindAttribute(node_, name)) {
        xmlNodePtr text = xmlNewDocText(node_->doc, Utf8(utf8Value));
        if (!text)
            throw EError(QStringLiteral("Cannot set the XML attribute \"%1\"").arg(name));
        xmlFreeNodeList(attr->children);
        attr->children = attr->last = text;
        text->parent = reinterpret_cast<xmlNode*>(attr);
        return;
    }
    if (node_->type != XML_ELEMENT_NODE)
        throw EError(QStringLiteral("Only an XML element can hold the attribute \"%1\"").arg(name));
    XmlText::CheckName(name);
    // xmlNewProp stores the value as plain text; nothing in it is read as markup.
    if (!xmlNewProp(node_, Utf8(XmlText::ToUtf8(name)), Utf8(utf8Value)))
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
    return Name().compare(name, Qt::CaseInsensitive) == 0;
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
    XmlText::CheckName(name);
    xmlNodePtr element = xmlNewDocNode(node_->doc, nullptr, Utf8(XmlText::ToUtf8(name)), nullptr);
    if (!element || !xmlAddChild(node_, element)) {
        xmlFreeNode(element);
        throw EError(QStringLiteral("Cannot add the XML element \"%1\"").arg(name));
    }
    return new TXmlItem(element, this);
}

QString TXmlItem::Text() const {
    if (node_->type != XML_ELEMENT_NODE)
        return XmlText::FromUtf8(node_->content);
    QByteArray text;
    AppendText(node_, text);
    return QString::fromUtf8(text);
}

void TXmlItem::SetText(const QString& text) {
    XmlText::CheckText(text);
    const QByteArray utf8 = XmlText::ToUtf8(text);
    if (node_->type != XML_ELEMENT_NODE) {
        xmlNodeSetContent(node_, Utf8(utf8)); // stored as is in text-like nodes
        return;
    }
    xmlNodePtr textNode = xmlNewDocText(node_->doc, Utf8(utf8));
    if (!textNode)
        throw EError(QStringLiteral("Cannot set the XML text of \"%1\"").arg(Name()));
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
