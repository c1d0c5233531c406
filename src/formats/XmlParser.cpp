/*
 * Holds one libxml2 document together with a tree of TXmlItem objects that wrap its nodes. All
 * loading methods gather bytes and pass them through Load to Rebuild, which swaps document and
 * items together; NewDocument goes to Rebuild directly. Saving goes the other way, from the
 * document to bytes or text, and does not change the tree. Failures reach the caller as EError
 * with a prefix that says whether a file or a stream was read.
 */
#include "formats/XmlParser.h"

#include "support/AtomicFile.h"
#include "support/Error.h"

#include <QFile>
#include <algorithm>
#include <libxml/tree.h>

namespace {

const QString StreamErrorPrefix = QStringLiteral("Xml document read error\r\n");

QString FileErrorPrefix(const QString& fileName) {
    return QStringLiteral("File read error %1.\r\n").arg(fileName);
}

// Makes an item for each node below the given one, depth first and in document order. Attributes
// are not among a node's children in libxml2, so they get no items here.
void BuildItems(TXmlItem* item) {
    for (xmlNodePtr child = item->Node()->children; child; child = child->next)
        BuildItems(new TXmlItem(child, item));
}

} // namespace

TXmlParser::TXmlParser() {
    Rebuild(XmlDocument::Create(QStringLiteral("root")));
}

TXmlParser::~TXmlParser() {
    // The items wrap nodes of the document, so they have to go before it does.
    root_.reset();
}

void TXmlParser::Clear() {
    root_->Clear();
}

void TXmlParser::NewDocument(const QString& name) {
    Rebuild(XmlDocument::Create(name));
}

void TXmlParser::LoadFromFile(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EError(FileErrorPrefix(fileName) + file.errorString());
    // The size is checked before reading, so an oversized file is refused without being loaded
    // into memory. The shift turns bytes into megabytes for the message.
    if (file.size() > XmlDocument::MaxSize) {
        throw EError(
            FileErrorPrefix(fileName) +
            QStringLiteral("The file is larger than %1 MB").arg(XmlDocument::MaxSize >> 20));
    }
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EError(FileErrorPrefix(fileName) + file.errorString());
    Load(data, false, FileErrorPrefix(fileName));
}

void TXmlParser::LoadFromStream(QIODevice& stream) {
    // Reading stops one byte beyond the limit: enough to see that the document is too large.
    // What the stream says it holds comes in one piece.
    const qint64 chunkSize = std::max<qint64>(64 * 1024, stream.bytesAvailable());
    QByteArray data;
    // With exactly MaxSize bytes read, the loop runs once more and asks for a single byte. If one
    // comes, the data is one byte over the limit and reading stops.
    while (data.size() <= XmlDocument::MaxSize) {
        const QByteArray chunk =
            stream.read(std::min<qint64>(chunkSize, XmlDocument::MaxSize + 1 - data.size()));
        if (chunk.isEmpty())
            break;
        data += chunk;
    }
    Load(data, false, StreamErrorPrefix);
}

void TXmlParser::LoadFromString(const QByteArray& data) {
    if (!data.isEmpty())
        Load(data, false, StreamErrorPrefix);
}

void TXmlParser::LoadFromBytes(const QByteArray& data) {
    Load(data, false, StreamErrorPrefix);
}

void TXmlParser::LoadFromText(const QString& text) {
    // The text is converted to UTF-8 here, and the flag tells the reader so, whatever encoding the
    // text declares.
    if (!text.isEmpty())
        Load(text.toUtf8(), true, StreamErrorPrefix);
}

QByteArray TXmlParser::SaveToString() const {
    return XmlDocument::Write(doc_.get(), false);
}

void TXmlParser::SaveToStream(QIODevice& stream) const {
    const QByteArray data = SaveToString();
    // A write that takes only part of the data counts as a failure, just like one that reports an
    // error.
    if (stream.write(data) != data.size())
        throw EError(QStringLiteral("Xml document write error\r\n%1").arg(stream.errorString()));
}

QString TXmlParser::SaveToText() const {
    return XmlDocument::WriteText(doc_.get());
}

QByteArray TXmlParser::FileBytes() const {
    return XmlDocument::Write(doc_.get(), true);
}

void TXmlParser::SaveToFile(const QString& fileName) const {
    // The bytes are complete before the file is touched, so a document that cannot be serialised
    // leaves the old file as it was.
    const QByteArray data = FileBytes();
    QString errorText;
    if (!WriteFileAtomically(fileName, data, errorText))
        throw EError(QStringLiteral("File write error %1.\r\n%2").arg(fileName, errorText));
}

void TXmlParser::Load(const QByteArray& data, bool utf8, const QString& messagePrefix) {
    try {
        // Read has to succeed before Rebuild starts, which is why a failed load keeps the previous
        // document and items.
        Rebuild(XmlDocument::Read(data, utf8));
    } catch (const XmlDocument::EReadFailure& failure) {
        throw EError(messagePrefix + failure.reason);
    }
}

void TXmlParser::Rebuild(XmlDocument::TDocPtr doc) {
    // The old items go first, because assigning the new document frees the nodes they wrap.
    // Pointers obtained earlier from Root or from items below it are invalid afterwards.
    root_.reset();
    doc_ = std::move(doc);
    root_ = std::make_unique<TXmlItem>(xmlDocGetRootElement(doc_.get()), nullptr);
    BuildItems(root_.get());
}
