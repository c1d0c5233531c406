#include "formats/XmlDocument.h"

#include "formats/XmlText.h"
#include "support/Error.h"

#include <libxml/parser.h>
#include <libxml/xmlsave.h>
#include <mutex>

namespace XmlDocument {

namespace {

const char* const FileEncoding = "windows-1251";

// Program files never refer to outside resources; refusing every external load keeps a
// crafted document from reading local files or the network whatever the parser options.
xmlParserInputPtr RefuseExternalEntity(const char*, const char*, xmlParserCtxtPtr) {
    return nullptr;
}

void InitLibrary() {
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        xmlSetExternalEntityLoader(RefuseExternalEntity);
    });
}

// State of the parse running on this thread, reached from the SAX callbacks.
struct TParseState {
    xmlSAXHandler defaults;
    int nodes = 0;
    bool tooManyNodes = false;
    QString firstError;
};
thread_local TParseState* current = nullptr;

bool CountNode(void* ctx) {
    if (++current->nodes <= MaxNodes)
        return true;
    current->tooManyNodes = true;
    xmlStopParser(static_cast<xmlParserCtxtPtr>(ctx));
    return false;
}

void OnStartElement(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri,
                    int nbNamespaces, const xmlChar** namespaces, int nbAttributes, int nbDefaulted,
                    const xmlChar** attributes) {
    if (CountNode(ctx))
        current->defaults.startElementNs(ctx, localname, prefix, uri, nbNamespaces, namespaces,
                                         nbAttributes, nbDefaulted, attributes);
}

void OnComment(void* ctx, const xmlChar* value) {
    if (CountNode(ctx))
        current->defaults.comment(ctx, value);
}

void OnProcessingInstruction(void* ctx, const xmlChar* target, const xmlChar* data) {
    if (CountNode(ctx))
        current->defaults.processingInstruction(ctx, target, data);
}

void OnReference(void* ctx, const xmlChar* name) {
    if (CountNode(ctx))
        current->defaults.reference(ctx, name);
}

void OnCData(void* ctx, const xmlChar* value, int len) {
    if (CountNode(ctx))
        current->defaults.cdataBlock(ctx, value, len);
}

// Keeps the first error: later ones are mostly consequences of it.
void OnError(void*, xmlErrorPtr error) {
    if (!error || error->level < XML_ERR_ERROR || !current->firstError.isEmpty())
        return;
    QString text = QString::fromUtf8(error->message).trimmed();
    text.remove(QStringLiteral(" use XML_PARSE_HUGE option"));
    if (error->line > 0) {
        text += error->int2 > 0
                    ? QStringLiteral(" (line %1, column %2)").arg(error->line).arg(error->int2)
                    : QStringLiteral(" (line %1)").arg(error->line);
    }
    current->firstError = text;
}

struct TCtxtDeleter {
    void operator()(xmlParserCtxtPtr ctxt) const { xmlFreeParserCtxt(ctxt); }
};

bool IsBlank(const xmlChar* text) {
    for (; text && *text; ++text) {
        if (*text != ' ' && *text != '\t' && *text != '\n' && *text != '\r')
            return false;
    }
    return true;
}

void RemoveBlankText(xmlNodePtr node) {
    xmlNodePtr child = node->children;
    while (child) {
        xmlNodePtr next = child->next;
        if (child->type == XML_TEXT_NODE && IsBlank(child->content)) {
            xmlUnlinkNode(child);
            xmlFreeNode(child);
        } else if (child->type == XML_ELEMENT_NODE) {
            RemoveBlankText(child);
        }
        child = next;
    }
}

int AppendToBuffer(void* context, const char* data, int len) {
    static_cast<QByteArray*>(context)->append(data, len);
    return len;
}

// Puts CR LF between every two adjacent tags of one serialised element. Outside comments,
// CDATA and instructions a raw '>' only ever ends markup (the serialiser escapes it in
// text and attribute values), so their contents are copied untouched.
QByteArray BreakLines(const QByteArray& in) {
    QByteArray out;
    out.reserve(in.size() + in.size() / 8);
    qsizetype i = 0;
    while (i < in.size()) {
        if (in[i] != '<') {
            out += in[i++];
            continue;
        }
        if (out.endsWith('>'))
            out += "\r\n";
        const QByteArrayView rest = QByteArrayView(in).sliced(i);
        const char* terminator = nullptr;
        if (rest.startsWith("<!--"))
            terminator = "-->";
        else if (rest.startsWith("<![CDATA["))
            terminator = "]]>";
        else if (rest.startsWith("<?"))
            terminator = "?>";
        if (!terminator) {
            out += in[i++];
            continue;
        }
        const qsizetype end = in.indexOf(terminator, i + 2);
        const qsizetype next = end < 0 ? in.size() : end + qsizetype(qstrlen(terminator));
        out += in.sliced(i, next - i);
        i = next;
    }
    return out;
}

QByteArray Serialise(xmlDocPtr doc, const char* encoding, bool lineBreaks) {
    const QByteArray separator = lineBreaks ? "\r\n" : "\n";
    QByteArray out =
        QByteArray("<?xml version=\"1.0\" encoding=\"") + encoding + "\"?>" + separator;
    QByteArray chunk;
    xmlSaveCtxtPtr save = xmlSaveToIO(AppendToBuffer, nullptr, &chunk, encoding, XML_SAVE_NO_DECL);
    if (!save)
        throw EError(QStringLiteral("Cannot write the XML document in the %1 encoding")
                         .arg(QLatin1String(encoding)));
    for (xmlNodePtr node = doc->children; node; node = node->next) {
        chunk.clear();
        if (xmlSaveTree(save, node) < 0 || xmlSaveFlush(save) < 0) {
            xmlSaveClose(save);
            throw EError(QStringLiteral("Cannot write the XML document"));
        }
        out += lineBreaks && node->type == XML_ELEMENT_NODE ? BreakLines(chunk) : chunk;
        out += separator;
    }
    xmlSaveClose(save);
    return out;
}

} // namespace

void TDocDeleter::operator()(_xmlDoc* doc) const {
    xmlFreeDoc(doc);
}

TDocPtr Create(const QString& rootName) {
    InitLibrary();
    XmlText::CheckName(rootName);
    TDocPtr doc(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
    xmlNodePtr root =
        doc ? xmlNewDocNode(doc.get(), nullptr,
                            reinterpret_cast<const xmlChar*>(XmlText::ToUtf8(rootName).constData()),
                            nullptr)
            : nullptr;
    if (!root)
        throw EError(QStringLiteral("Cannot create the XML document"));
    xmlDocSetRootElement(doc.get(), root);
    return doc;
}

TDocPtr Read(const QByteArray& bytes, const char* forcedEncoding) {
    InitLibrary();
    if (bytes.size() > MaxSize)
        throw EReadFailure{QStringLiteral("The document is larger than %1 MB").arg(MaxSize >> 20)};
    std::unique_ptr<xmlParserCtxt, TCtxtDeleter> ctxt(xmlNewParserCtxt());
    if (!ctxt)
        throw EReadFailure{QStringLiteral("Out of memory")};

    TParseState state;
    state.defaults = *ctxt->sax;
    ctxt->sax->startElementNs = OnStartElement;
    ctxt->sax->comment = OnComment;
    ctxt->sax->processingInstruction = OnProcessingInstruction;
    ctxt->sax->reference = OnReference;
    ctxt->sax->cdataBlock = OnCData;
    ctxt->sax->serror = OnError;
    TParseState* outer = current;
    current = &state;
    // No XML_PARSE_NOENT, XML_PARSE_DTDLOAD or XML_PARSE_HUGE: entities stay references,
    // no outside DTD is read, and libxml2 keeps its depth and size limits.
    TDocPtr doc(xmlCtxtReadMemory(ctxt.get(), bytes.constData(), static_cast<int>(bytes.size()),
                                  nullptr, forcedEncoding,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    current = outer;

    if (state.tooManyNodes)
        throw EReadFailure{QStringLiteral("The document has more than %1 nodes").arg(MaxNodes)};
    if (!doc || !ctxt->wellFormed || !xmlDocGetRootElement(doc.get())) {
        QString reason = state.firstError;
        if (reason.isEmpty()) {
            const xmlError* error = xmlCtxtGetLastError(ctxt.get());
            reason = error && error->message ? QString::fromUtf8(error->message).trimmed()
                                             : QStringLiteral("The document is empty");
        }
        throw EReadFailure{reason};
    }
    RemoveBlankText(xmlDocGetRootElement(doc.get()));
    return doc;
}

QByteArray Write(_xmlDoc* doc, bool lineBreaks) {
    return Serialise(doc, FileEncoding, lineBreaks);
}

QString WriteText(_xmlDoc* doc) {
    return QString::fromUtf8(Serialise(doc, "UTF-8", false));
}

} // namespace XmlDocument
