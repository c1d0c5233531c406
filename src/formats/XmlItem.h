#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

struct _xmlNode;

// Attribute access of one XML node. Names are compared exactly (letter case counts); an
// absent attribute reads as an empty string.
class TXmlItemParams {
public:
    explicit TXmlItemParams(_xmlNode* node);

    QString Values(const QString& name) const;
    // Sets the attribute, adding it after the existing ones when it is new.
    void SetValues(const QString& name, const QString& value);

private:
    _xmlNode* node_;
};

// One node of a loaded or built XML document. An item owns its child items; the document
// owns the nodes, so destroying items never changes the document.
class TXmlItem {
public:
    // Appends the new item to the parent's children (when there is a parent).
    TXmlItem(_xmlNode* node, TXmlItem* parent);
    ~TXmlItem();

    TXmlItem(const TXmlItem&) = delete;
    TXmlItem& operator=(const TXmlItem&) = delete;

    int Count() const { return static_cast<int>(items_.size()); }
    TXmlItem* Items(int index) const { return items_.at(static_cast<size_t>(index)).get(); }
    TXmlItem* Parent() const { return parent_; }

    // The tag name of an element ("prefix:name" with a namespace prefix); other nodes give
    // "#text", "#comment", "#cdata-section", or their own name (instructions).
    QString Name() const;
    // Case-insensitive comparison with Name(), Cyrillic letters included.
    bool NameIs(const QString& name) const;
    // This item when its name matches, else its first matching child; one level only.
    TXmlItem* Find(const QString& name);
    // Appends a new element to the node and returns its item.
    TXmlItem* Add(const QString& name);

    // Text of all descendant text and CDATA nodes.
    QString Text() const;
    // The same in UTF-8, as the document holds it. When one text node holds all of it, the
    // bytes are the node's own and last only as long as the node.
    QByteArray Utf8Text() const;
    // Replaces the node's content (and with it the child items) by one text node.
    void SetText(const QString& text);
    // Replaces the content by the bytes as two upper-case hexadecimal digits a byte, written
    // straight into the document: picture data is most of a layout file.
    void SetHexData(QByteArrayView bytes);

    TXmlItemParams& Params();
    // Destroys the child items; the document keeps its nodes.
    void Clear();

    _xmlNode* Node() const { return node_; }

private:
    void SetUtf8Text(QByteArrayView utf8);
    // Makes the text node the element's only child.
    void ReplaceChildren(_xmlNode* textNode);

    std::vector<std::unique_ptr<TXmlItem>> items_;
    TXmlItem* parent_;
    _xmlNode* node_;
    std::unique_ptr<TXmlItemParams> params_;
};
