#include "formats/XmlDocument.h"

#include "formats/XmlText.h"
#include "support/Error.h"

#include <algorithm>
#include <libxml/encoding.h>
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

// libxml2 reports some encoding failures outside the parser context, on stderr by default;
// they reach the caller as the parse or write failure instead.
void IgnoreGenericError(void*, const char*, ...) {}

void InitLibrary() {
    xmlSetGenericErrorFunc(nullptr, IgnoreGenericError); // per thread in libxml2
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

// One node as the serialiser writes it in the given encoding.
QByteArray Dump(xmlNodePtr node, const char* encoding) {
    QByteArray out;
    xmlSaveCtxtPtr save = xmlSaveToIO(AppendToBuffer, nullptr, &out, encoding, XML_SAVE_NO_DECL);
    if (!save)
        throw EError(QStringLiteral("Cannot write the XML document in the %1 encoding")
                         .arg(QLatin1String(encoding)));
    const bool written = xmlSaveTree(save, node) >= 0;
    if (xmlSaveClose(save) < 0 || !written)
        throw EError(QStringLiteral("Cannot write the XML document"));
    return out;
}

// Whether UTF-8 text survives the file encoding as it is: the serialiser puts character
// references in place of other characters, and only text and attribute values can take
// them.
bool Encodable(QByteArrayView utf8) {
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return (c & 0x80) == 0; }))
        return true;
    xmlCharEncodingHandlerPtr handler = xmlFindCharEncodingHandler(FileEncoding);
    if (!handler)
        return false;
    xmlBufferPtr in = xmlBufferCreate();
    xmlBufferPtr encoded = xmlBufferCreate();
    xmlBufferPtr decoded = xmlBufferCreate();
    xmlBufferAdd(in, reinterpret_cast<const xmlChar*>(utf8.data()), static_cast<int>(utf8.size()));
    const bool same = xmlCharEncOutFunc(handler, encoded, in) >= 0 &&
                      xmlCharEncInFunc(handler, decoded, encoded) >= 0 &&
                      QByteArrayView(reinterpret_cast<const char*>(xmlBufferContent(decoded)),
                                     xmlBufferLength(decoded)) == utf8;
    xmlBufferFree(in);
    xmlBufferFree(encoded);
    xmlBufferFree(decoded);
    xmlCharEncCloseFunc(handler);
    return same;
}

void CheckEncodable(QByteArrayView utf8) {
    if (!Encodable(utf8)) {
        throw EError(QStringLiteral("\"%1\" cannot be written to an XML file in the %2 encoding")
                         .arg(QString::fromUtf8(utf8).left(40), QLatin1String(FileEncoding)));
    }
}

void CheckEncodable(const xmlChar* text) {
    if (text)
        CheckEncodable(QByteArrayView(reinterpret_cast<const char*>(text)));
}

// Refuses a document the file encoding cannot carry (a name, comment, instruction or CDATA
// section with characters outside it) rather than writing a file that reads back changed.
void CheckWritable(xmlNodePtr node) {
    switch (node->type) {
    case XML_ELEMENT_NODE:
        CheckEncodable(node->name);
        for (xmlNsPtr ns = node->nsDef; ns; ns = ns->next)
            CheckEncodable(ns->prefix);
        for (xmlAttrPtr attr = node->properties; attr; attr = attr->next) {
            CheckEncodable(attr->name);
            for (xmlNodePtr value = attr->children; value; value = value->next) {
                if (value->type == XML_ENTITY_REF_NODE)
                    CheckEncodable(value->name);
            }
        }
        break;
    case XML_PI_NODE:
        CheckEncodable(node->name);
        CheckEncodable(node->content);
        break;
    case XML_COMMENT_NODE:
    case XML_CDATA_SECTION_NODE:
        CheckEncodable(node->content);
        break;
    case XML_ENTITY_REF_NODE:
        CheckEncodable(node->name);
        return; // its children belong to the entity declaration
    case XML_DTD_NODE:
        CheckEncodable(Dump(node, "UTF-8"));
        return;
    default:
        break;
    }
    for (xmlNodePtr child = node->children; child; child = child->next)
        CheckWritable(child);
}

QByteArray Serialise(xmlDocPtr doc, const char* encoding, bool lineBreaks) {
    const QByteArray separator = lineBreaks ? "\r\n" : "\n";
    QByteArray out =
        QByteArray("<?xml version=\"1.0\" encoding=\"") + encoding + "\"?>" + separator;
    for (xmlNodePtr node = doc->children; node; node = node->next) {
        if (encoding == FileEncoding)
            CheckWritable(node);
        const QByteArray chunk = Dump(node, encoding);
        out += lineBreaks && node->type == XML_ELEMENT_NODE ? BreakLines(chunk) : chunk;
        out += separator;
    }
    return out;
}

struct TAttempt {
    TDocPtr doc;
    QString error;
    bool tooManyNodes = false;
    QByteArray declaredEncoding;
};

TAttempt Parse(const QByteArray& bytes, bool utf8) {
    std::unique_ptr<xmlParserCtxt, TCtxtDeleter> ctxt(xmlNewParserCtxt());
    TAttempt attempt;
    if (!ctxt) {
        attempt.error = QStringLiteral("Out of memory");
        return attempt;
    }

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
    // Text already in UTF-8 is read as such whatever its declaration says; libxml2 then
    // detects it natively (naming the encoding would make it convert the text piecewise).
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING |
                        (utf8 ? XML_PARSE_IGNORE_ENC : 0);
    attempt.doc.reset(xmlCtxtReadMemory(ctxt.get(), bytes.constData(),
                                        static_cast<int>(bytes.size()), nullptr, nullptr, options));
    current = outer;

    attempt.tooManyNodes = state.tooManyNodes;
    if (ctxt->input && ctxt->input->encoding)
        attempt.declaredEncoding = reinterpret_cast<const char*>(ctxt->input->encoding);
    if (state.tooManyNodes || !ctxt->wellFormed || !xmlDocGetRootElement(attempt.doc.get())) {
        attempt.doc.reset();
        attempt.error = state.firstError;
        if (attempt.error.isEmpty()) {
            const xmlError* error = xmlCtxtGetLastError(ctxt.get());
            attempt.error = error && error->message ? QString::fromUtf8(error->message).trimmed()
                                                    : QStringLiteral("The document is empty");
        }
    }
    return attempt;
}

// The whole document converted from the given encoding, or a null array.
QByteArray ToUtf8(const QByteArray& bytes, const QByteArray& encoding) {
    xmlCharEncodingHandlerPtr handler = xmlFindCharEncodingHandler(encoding.constData());
    if (!handler)
        return {};
    xmlBufferPtr in = xmlBufferCreate();
    xmlBufferPtr out = xmlBufferCreate();
    xmlBufferAdd(in, reinterpret_cast<const xmlChar*>(bytes.constData()),
                 static_cast<int>(bytes.size()));
    // Each call converts as much as the output's room allows.
    int result = 0;
    while (xmlBufferLength(in) > 0 && (result = xmlCharEncInFunc(handler, out, in)) > 0) {
    }
    QByteArray utf8;
    if (result >= 0 && xmlBufferLength(in) == 0) {
        utf8 =
            QByteArray(reinterpret_cast<const char*>(xmlBufferContent(out)), xmlBufferLength(out));
    }
    xmlBufferFree(in);
    xmlBufferFree(out);
    xmlCharEncCloseFunc(handler);
    return utf8;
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

TDocPtr Read(const QByteArray& bytes, bool utf8) {
    InitLibrary();
    if (bytes.size() > MaxSize)
        throw EReadFailure{QStringLiteral("The document is larger than %1 MB").arg(MaxSize >> 20)};
    TAttempt attempt = Parse(bytes, utf8);
    // libxml2 2.9 can lose its place in a long name while it converts a single-byte
    // encoding piece by piece; converting the whole document first avoids that.
    if (!attempt.doc && !attempt.tooManyNodes && !utf8 && !attempt.declaredEncoding.isEmpty() &&
        !attempt.declaredEncoding.toUpper().startsWith("UTF")) {
        const QByteArray converted = ToUtf8(bytes, attempt.declaredEncoding);
        if (!converted.isNull()) {
            TAttempt retry = Parse(converted, true);
            if (retry.doc || retry.tooManyNodes)
                attempt = std::move(retry);
        }
    }
    if (attempt.tooManyNodes)
        throw EReadFailure{QStringLiteral("The document has more than %1 nodes").arg(MaxNodes)};
    if (!attempt.doc)
        throw EReadFailure{attempt.error};
    RemoveBlankText(xmlDocGetRootElement(attempt.doc.get()));
    return std::move(attempt.doc);
}

QByteArray Write(_xmlDoc* doc, bool lineBreaks) {
    return Serialise(doc, FileEncoding, lineBreaks);
}

QString WriteText(_xmlDoc* doc) {
    return QString::fromUtf8(Serialise(doc, "UTF-8", false));
}

} // namespace XmlDocument
