/*
 * Moves a layout to and from XML through the codec's own parser, which holds the document between
 * the two halves of an operation. Saving has the writer fill the parser and then sends the
 * document out; loading fills the parser from a stream or from a file's bytes and then has the
 * reader copy the tree into the layout. The file methods also mark the layout as saved, as their
 * last step.
 */
#include "formats/XmlLayoutCodec.h"

#include "formats/XmlDocument.h"
#include "formats/XmlLayoutReader.h"
#include "formats/XmlLayoutWriter.h"
#include "model/KBLayout.h"
#include "support/Error.h"
#include "support/LogFile.h"

#include <QFile>

namespace {

// Old writers declared the Western code page for text that was in fact Windows-1251.
// Letter case is ignored. A question mark is rare in layout files, so the search looks for
// that rather than for every "<".
void RewriteDeclaration(QByteArray& data) {
    static const QByteArray declared =
        QByteArrayLiteral(R"(<?xml version="1.0" encoding="ISO8859-1" ?>)");
    static const QByteArray meant =
        QByteArrayLiteral(R"(<?xml version="1.0" encoding="Windows-1251" ?>)");
    QByteArray result;
    qsizetype done = 0;
    // Starts at 1 because the mark is the second character of a declaration, so the start at mark
    // - 1 cannot fall below 0.
    for (qsizetype mark = data.indexOf('?', 1); mark >= 0; mark = data.indexOf('?', mark + 1)) {
        const qsizetype at = mark - 1;
        // A mark directly behind a replaced declaration has its preceding character already
        // consumed, which at < done detects; the size test keeps the comparison inside the data.
        if (at < done || data.size() - at < declared.size() ||
            qstrnicmp(data.constData() + at, declared.constData(), declared.size()) != 0)
            continue;
        result += QByteArrayView(data).sliced(done, at - done);
        result += meant;
        done = at + declared.size();
        mark = done - 1;
    }
    if (done == 0)
        return;
    result += QByteArrayView(data).sliced(done);
    data = result;
}

} // namespace

TXmlLayoutCodec::TXmlLayoutCodec(const TXmlLayoutTags& tags, QString className,
                                 const TKBLayoutFormat* modelSource, TKBLayoutFormats* registry)
    : TKBLayoutFormat(registry), tags_(tags), className_(std::move(className)),
      modelSource_(modelSource) {}

QString TXmlLayoutCodec::GetFilter() const {
    return QStringLiteral("Tastix layout (*.xml)|*.xml");
}

void TXmlLayoutCodec::SaveToStream(TKBLayout& layout, QIODevice& stream) {
    Write(layout);
    parser_.SaveToStream(stream);
}

void TXmlLayoutCodec::LoadFromStream(TKBLayout& layout, QIODevice& stream) {
    parser_.LoadFromStream(stream);
    Read(layout);
}

void TXmlLayoutCodec::SaveToFile(TKBLayout& layout, const QString& fileName) {
    TLogFile::Instance().Debug(QStringLiteral("%1.SaveToFile %2").arg(className_, fileName));
    Write(layout);
    parser_.SaveToFile(fileName);
    // Reached only when the parser did not throw, so a failed save leaves the layout unmarked.
    layout.MarkSaved(fileName);
}

void TXmlLayoutCodec::LoadFromFile(TKBLayout& layout, const QString& fileName) {
    TLogFile::Instance().Debug(QStringLiteral("%1.LoadFromFile %2").arg(className_, fileName));
    const QString errorPrefix = QStringLiteral("File read error %1.\r\n").arg(fileName);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EError(errorPrefix + file.errorString());
    // Tested before readAll, so an oversized file is not taken into memory; the shift by 20 turns
    // bytes into megabytes.
    if (file.size() > XmlDocument::MaxSize) {
        throw EError(
            errorPrefix +
            QStringLiteral("The file is larger than %1 MB").arg(XmlDocument::MaxSize >> 20));
    }
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EError(errorPrefix + file.errorString());
    RewriteDeclaration(data);
    // An empty file is an error, not the last document read once more.
    parser_.LoadFromBytes(data);
    Read(layout);
    layout.MarkSaved(fileName);
}

void TXmlLayoutCodec::Write(const TKBLayout& layout) {
    TXmlLayoutWriter(tags_, layout).Write(parser_);
}

void TXmlLayoutCodec::Read(TKBLayout& layout) {
    // Each call makes a new reader, so neither the count of missing keys nor the cached codes
    // carry over from an earlier document.
    TXmlLayoutReader(tags_, layout, Models()).Read(*parser_.Root());
}

const TKeyboards& TXmlLayoutCodec::Models() const {
    return modelSource_ ? modelSource_->Keyboards() : Keyboards();
}
