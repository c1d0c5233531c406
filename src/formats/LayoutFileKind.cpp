#include "formats/LayoutFileKind.h"

#include <QFile>

namespace LayoutFileKind {

namespace {

// The text without its byte order mark, as 8-bit characters: UTF-16 text keeps every other
// byte, which is enough to see the markup.
QByteArray Narrowed(const QByteArray& head) {
    if (head.startsWith("\xEF\xBB\xBF"))
        return head.mid(3);
    const bool littleEndian = head.startsWith("\xFF\xFE");
    if (!littleEndian && !head.startsWith("\xFE\xFF"))
        return head;
    QByteArray narrow;
    for (qsizetype i = littleEndian ? 2 : 3; i < head.size(); i += 2)
        narrow += head.at(i);
    return narrow;
}

bool OpensMarkup(char c) {
    return c == '?' || c == '!' || c == '_' || c == ':' || (c >= 'A' && c <= 'Z') ||
           (c >= 'a' && c <= 'z');
}

} // namespace

bool IsXml(const QByteArray& head) {
    const QByteArray text = Narrowed(head);
    qsizetype at = 0;
    while (at < text.size() &&
           (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n'))
        ++at;
    // Only white space: no image, and the XML reader names what is wrong with it.
    if (at > 0 && at == text.size())
        return true;
    return at + 1 < text.size() && text[at] == '<' && OpensMarkup(text[at + 1]);
}

bool FileIsXml(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return IsXml(file.read(256));
}

} // namespace LayoutFileKind
