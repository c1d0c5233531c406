#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

struct _xmlDoc;

// The libxml2 side of the XML wrapper: reading bytes into a document safely and writing a
// document out in the encoding of the program's files.
namespace XmlDocument {

struct TDocDeleter {
    void operator()(_xmlDoc* doc) const;
};
using TDocPtr = std::unique_ptr<_xmlDoc, TDocDeleter>;

// Inputs beyond these limits are refused before they can exhaust memory.
constexpr qint64 MaxSize = 32 * 1024 * 1024;
constexpr int MaxNodes = 1000000;
// How much text the expansion of entities may add to a document's own.
constexpr qint64 MaxEntityGrowth = 4 * 1024 * 1024;

// Thrown by Read with the reason text, which the caller wraps in its own message.
struct EReadFailure {
    QString reason;
};

// A document with the given root element.
TDocPtr Create(const QString& rootName);
// Parses the bytes: the declared encoding is honoured unless utf8 says the bytes are UTF-8
// whatever they declare. Internal entities are expanded within limits; a document that
// refers to anything outside itself (external entities, an external DTD) is refused, and
// nothing is ever loaded. Whitespace-only text is removed.
TDocPtr Read(const QByteArray& bytes, bool utf8 = false);
// The document in Windows-1251 behind its declaration; characters that code page lacks
// become character references in text and attribute values. With lineBreaks, every two
// adjacent tags are separated by CR LF and so are the declaration and the top-level nodes.
QByteArray Write(_xmlDoc* doc, bool lineBreaks);
// The document as Unicode text (its declaration then names UTF-8).
QString WriteText(_xmlDoc* doc);

} // namespace XmlDocument
