#pragma once

#include "formats/XmlDocument.h"
#include "formats/XmlItem.h"

#include <QByteArray>
#include <QString>
#include <memory>

class QIODevice;

// The XML tree wrapper every file reader and writer of the program goes through. Files are
// written in Windows-1251 (other characters as character references); reading honours the
// encoding a document declares and expands internal entities. Whitespace-only text is
// dropped on loading, every other node becomes an item.
class TXmlParser {
public:
    // Starts with an empty document whose element is "root".
    TXmlParser();
    ~TXmlParser();

    TXmlParser(const TXmlParser&) = delete;
    TXmlParser& operator=(const TXmlParser&) = delete;

    // Wraps the document element; replaced by every load and NewDocument.
    TXmlItem* Root() const { return root_.get(); }

    // Destroys the items below Root; the document stays as it is.
    void Clear();
    // Starts a new document with the given element name.
    void NewDocument(const QString& name);

    // A failed load leaves the previous document and items in place.
    void LoadFromFile(const QString& fileName);
    // Reads from the stream's current position to its end.
    void LoadFromStream(QIODevice& stream);
    // Empty data leaves the previous document in place.
    void LoadFromString(const QByteArray& data);
    // As LoadFromStream with a stream that holds the data: empty data is an error.
    void LoadFromBytes(const QByteArray& data);
    // Unicode text such as the clipboard carries; its declared encoding plays no part.
    void LoadFromText(const QString& text);

    // The document as the serialiser writes it, without the line breaks of SaveToFile.
    QByteArray SaveToString() const;
    void SaveToStream(QIODevice& stream) const;
    QString SaveToText() const;
    // The declaration and the document with a line break between every two adjacent tags.
    QByteArray FileBytes() const;
    // Writes FileBytes, replacing the file atomically.
    void SaveToFile(const QString& fileName) const;

private:
    void Load(const QByteArray& data, bool utf8, const QString& messagePrefix);
    void Rebuild(XmlDocument::TDocPtr doc);

    XmlDocument::TDocPtr doc_;
    std::unique_ptr<TXmlItem> root_;
};
