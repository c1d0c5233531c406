#pragma once

#include <QByteArray>
#include <string>
#include <string_view>

struct _xmlDoc;
struct _xmlNode;
class TXmlCodePage;

// Writes a libxml2 document as the program's files hold it: behind its declaration, every
// character in the output encoding's own bytes. In Windows-1251, text and attribute values
// carry the characters that code page lacks as character references; names, comments,
// instructions and CDATA sections cannot, so a document with such characters there is
// refused rather than written changed.
class TXmlSerialiser {
public:
    // Windows-1251 unless utf8; with lineBreaks, every two adjacent tags are separated by
    // CR LF and so are the declaration and the top-level nodes.
    TXmlSerialiser(bool utf8, bool lineBreaks);

    QByteArray Write(_xmlDoc* doc);

private:
    void Node(_xmlNode* node);
    void Element(_xmlNode* node);
    void Cdata(std::string_view text);
    // Any other node (a document type declaration), as libxml2 writes it.
    void Other(_xmlNode* node);
    // Starts markup, after a line break when a tag ends just before it.
    void Markup(std::string_view opening);
    void Append(std::string_view text);
    void QualifiedName(const unsigned char* prefix, const unsigned char* name);
    void Escaped(const unsigned char* text, bool attribute);
    // Text that has no place for character references.
    void Verbatim(std::string_view text);
    // Appends the non-ASCII character that starts rest in the output encoding, as a
    // character reference when references allows and the encoding lacks it; fails for
    // other characters it lacks. Returns the character's length in UTF-8.
    int Character(std::string_view rest, std::string_view whole, bool references);

    const TXmlCodePage* codePage_; // null when writing UTF-8
    bool lineBreaks_;
    // A standard string: appending its many short pieces costs less than a QByteArray's.
    std::string out_;
};
