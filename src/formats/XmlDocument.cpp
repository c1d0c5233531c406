#include "formats/XmlDocument.h"

#include "formats/XmlCodePage.h"
#include "formats/XmlSerialiser.h"
#include "formats/XmlText.h"
#include "support/Error.h"

#include <QRegularExpression>
#include <libxml/encoding.h>
#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace XmlDocument {

namespace {

// State of the parse running on this thread, reached from the SAX callbacks and the
// external entity loader.
struct TParseState {
    xmlSAXHandler defaults;
    xmlParserCtxtPtr document = nullptr; // entities are parsed with contexts of their own
    int nodes = 0;
    qint64 text = 0; // bytes of text and attribute values delivered
    std::unordered_map<xmlEntityPtr, int> entityNodes; // of the expanded entities
    // Why the document was refused; set, it takes the place of libxml2's own reason.
    QString refusal;
    QString firstError;
};
thread_local TParseState* current = nullptr;

// An XML declaration is short; one longer than this is not looked into.
constexpr qsizetype MaxDeclarationLength = 256;

QString Quoted(const xmlChar* text) {
    return QLatin1Char('"') + XmlText::FromUtf8(text) + QLatin1Char('"');
}

// Stops the document's parse and every entity parse within it.
void Refuse(void* ctx, const QString& reason) {
    if (current->refusal.isEmpty()) {
        const int line = current->document->inputTab[0]->line;
        current->refusal = line > 0 ? QStringLiteral("%1 (line %2)").arg(reason).arg(line) : reason;
    }
    xmlStopParser(static_cast<xmlParserCtxtPtr>(ctx));
    if (ctx != current->document)
        xmlStopParser(current->document);
}

void RefuseOutside(void* ctx, const QString& what, const xmlChar* systemId,
                   const xmlChar* publicId) {
    Refuse(ctx, QStringLiteral("%1 was refused: %2 lies outside the document and is never read")
                    .arg(what, Quoted(systemId ? systemId : publicId)));
}

// Nothing outside a document is ever read, whatever the parser options: the SAX callbacks
// below refuse external entities and DTDs by name, and this refuses anything else.
xmlParserInputPtr RefuseExternalLoad(const char* url, const char* publicId, xmlParserCtxtPtr ctxt) {
    if (current && ctxt) {
        RefuseOutside(ctxt, QStringLiteral("An outside resource"),
                      reinterpret_cast<const xmlChar*>(url),
                      reinterpret_cast<const xmlChar*>(publicId));
    }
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
        xmlSetExternalEntityLoader(RefuseExternalLoad);
    });
}

bool CountNodes(void* ctx, int count) {
    current->nodes += count;
    if (current->nodes <= MaxNodes)
        return true;
    Refuse(ctx, QStringLiteral("The document has more than %1 nodes").arg(MaxNodes));
    return false;
}

bool CountNode(void* ctx) {
    return CountNodes(ctx, 1);
}

// Text can only outgrow the input it was read from through entities: what the document
// has read so far, against the text it has given, the copies of expanded entities included.
bool CountText(void* ctx, qint64 bytes) {
    current->text += bytes;
    const xmlParserInputPtr input = current->document->inputTab[0];
    const qint64 read = qint64(input->consumed) + (input->cur - input->base);
    const qint64 growth = current->text + qint64(current->document->sizeentcopy) - read;
    if (growth <= MaxEntityGrowth)
        return true;
    Refuse(ctx, QStringLiteral("The entity expansion was refused: the entities add more than "
                               "%1 MB of text")
                    .arg(MaxEntityGrowth >> 20));
    return false;
}

void OnStartElement(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri,
                    int nbNamespaces, const xmlChar** namespaces, int nbAttributes, int nbDefaulted,
                    const xmlChar** attributes) {
    qint64 values = 0;
    for (int i = 0; i < nbAttributes; ++i)
        values += attributes[i * 5 + 4] - attributes[i * 5 + 3];
    if (CountNode(ctx) && CountText(ctx, values))
        current->defaults.startElementNs(ctx, localname, prefix, uri, nbNamespaces, namespaces,
                                         nbAttributes, nbDefaulted, attributes);
}

void OnCharacters(void* ctx, const xmlChar* text, int len) {
    if (CountText(ctx, len))
        current->defaults.characters(ctx, text, len);
}

void OnWhitespace(void* ctx, const xmlChar* text, int len) {
    if (CountText(ctx, len))
        current->defaults.ignorableWhitespace(ctx, text, len);
}

void OnComment(void* ctx, const xmlChar* value) {
    if (CountNode(ctx))
        current->defaults.comment(ctx, value);
}

void OnProcessingInstruction(void* ctx, const xmlChar* target, const xmlChar* data) {
    if (CountNode(ctx))
        current->defaults.processingInstruction(ctx, target, data);
}

void OnCData(void* ctx, const xmlChar* value, int len) {
    if (CountNode(ctx) && CountText(ctx, len))
        current->defaults.cdataBlock(ctx, value, len);
}

// The nodes of an expanded entity; they may already be part of the document, so the walk
// stops at the entity's last node.
int CountExpansion(xmlEntityPtr entity) {
    int count = 0;
    for (xmlNodePtr node = entity->children; node; node = node->next) {
        std::vector<xmlNodePtr> pending{node};
        while (!pending.empty()) {
            const xmlNodePtr next = pending.back();
            pending.pop_back();
            ++count;
            for (xmlNodePtr child = next->children; child; child = child->next)
                pending.push_back(child);
        }
        if (node == entity->last)
            break;
    }
    return count;
}

// Entities are expanded, so a reference that stays one is an entity that cannot be.
void OnReference(void* ctx, const xmlChar* name) {
    Refuse(ctx, QStringLiteral("The entity %1 is not declared").arg(Quoted(name)));
}

xmlEntityPtr OnGetEntity(void* ctx, const xmlChar* name) {
    if (xmlEntityPtr predefined = xmlGetPredefinedEntity(name))
        return predefined;
    const xmlEntityPtr declared = xmlGetDocEntity(current->document->myDoc, name);
    if (declared && declared->etype == XML_EXTERNAL_GENERAL_PARSED_ENTITY) {
        RefuseOutside(ctx, QStringLiteral("The external entity %1").arg(Quoted(name)),
                      declared->SystemID, declared->ExternalID);
        return nullptr;
    }
    const xmlEntityPtr entity = current->defaults.getEntity(ctx, name);
    if (!entity) {
        OnReference(ctx, name);
        return nullptr;
    }
    // Every reference after the first copies the nodes of the first expansion without a
    // callback; they are counted here, and their text as libxml2 counts it before.
    if (entity->children && entity->etype == XML_INTERNAL_GENERAL_ENTITY) {
        int& nodes = current->entityNodes[entity];
        if (nodes == 0)
            nodes = CountExpansion(entity);
        if (!CountNodes(ctx, nodes))
            return nullptr;
    }
    return CountText(ctx, 0) ? entity : nullptr;
}

xmlEntityPtr OnGetParameterEntity(void* ctx, const xmlChar* name) {
    const xmlEntityPtr entity = current->defaults.getParameterEntity(ctx, name);
    const QString quoted = QStringLiteral("\"%%1\"").arg(XmlText::FromUtf8(name));
    if (!entity) {
        Refuse(ctx, QStringLiteral("The entity %1 is not declared").arg(quoted));
        return nullptr;
    }
    if (entity->etype == XML_EXTERNAL_PARAMETER_ENTITY) {
        RefuseOutside(ctx, QStringLiteral("The external entity %1").arg(quoted), entity->SystemID,
                      entity->ExternalID);
        return nullptr;
    }
    return entity;
}

void OnExternalSubset(void* ctx, const xmlChar*, const xmlChar* publicId, const xmlChar* systemId) {
    if (systemId || publicId)
        RefuseOutside(ctx, QStringLiteral("The external DTD"), systemId, publicId);
}

// Keeps the first error: later ones are mostly consequences of it.
void OnError(void*, xmlErrorPtr error) {
    if (!error || error->level < XML_ERR_ERROR || !current->firstError.isEmpty())
        return;
    QString text = error->code == XML_ERR_ENTITY_LOOP
                       ? QStringLiteral("The entity expansion was refused: an entity refers to "
                                        "itself or expands to too much text")
                       : QString::fromUtf8(error->message).trimmed();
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

// Also counts the nodes that remain.
void RemoveBlankText(xmlNodePtr node, int& nodes) {
    xmlNodePtr child = node->children;
    while (child) {
        xmlNodePtr next = child->next;
        if (child->type == XML_TEXT_NODE && IsBlank(child->content)) {
            xmlUnlinkNode(child);
            xmlFreeNode(child);
        } else {
            ++nodes;
            if (child->type == XML_ELEMENT_NODE)
                RemoveBlankText(child, nodes);
        }
        child = next;
    }
}

struct TAttempt {
    TDocPtr doc;
    QString error;
    bool refused = false; // by the program's own limits, whatever the encoding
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
    state.document = ctxt.get();
    state.defaults = *ctxt->sax;
    ctxt->sax->startElementNs = OnStartElement;
    ctxt->sax->characters = OnCharacters;
    ctxt->sax->ignorableWhitespace = OnWhitespace;
    ctxt->sax->comment = OnComment;
    ctxt->sax->processingInstruction = OnProcessingInstruction;
    ctxt->sax->cdataBlock = OnCData;
    ctxt->sax->reference = OnReference;
    ctxt->sax->getEntity = OnGetEntity;
    ctxt->sax->getParameterEntity = OnGetParameterEntity;
    ctxt->sax->externalSubset = OnExternalSubset;
    ctxt->sax->serror = OnError;
    TParseState* outer = current;
    current = &state;
    // Internal entities are expanded and attribute defaults of the internal subset applied,
    // as XML 1.0 asks of every reader; the callbacks above refuse what lies outside.
    // Without XML_PARSE_HUGE, libxml2 keeps its depth, size and entity amplification limits.
    // Text already in UTF-8 is read as such whatever its declaration says; libxml2 then
    // detects it natively (naming the encoding would make it convert the text piecewise).
    const int options = XML_PARSE_NOENT | XML_PARSE_DTDATTR | XML_PARSE_NONET | XML_PARSE_NOERROR |
                        XML_PARSE_NOWARNING | (utf8 ? XML_PARSE_IGNORE_ENC : 0);
    attempt.doc.reset(xmlCtxtReadMemory(ctxt.get(), bytes.constData(),
                                        static_cast<int>(bytes.size()), nullptr, nullptr, options));
    current = outer;

    if (ctxt->input && ctxt->input->encoding)
        attempt.declaredEncoding = reinterpret_cast<const char*>(ctxt->input->encoding);
    attempt.refused = !state.refusal.isEmpty();
    if (attempt.refused || !ctxt->wellFormed || !xmlDocGetRootElement(attempt.doc.get())) {
        attempt.doc.reset();
        attempt.error = attempt.refused ? state.refusal : state.firstError;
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

// The encoding that the declaration at the start of the bytes names, or an empty array.
QByteArray DeclaredEncoding(const QByteArray& bytes) {
    static const QRegularExpression declaration(
        QStringLiteral(R"(^<\?xml\s[^>]*?\bencoding\s*=\s*["']([A-Za-z][A-Za-z0-9._-]*)["'])"));
    const QRegularExpressionMatch match =
        declaration.match(QString::fromLatin1(bytes.left(MaxDeclarationLength)));
    return match.hasMatch() ? match.captured(1).toLatin1() : QByteArray();
}

// Bytes in the encoding they declare. libxml2 converts a single-byte encoding through
// iconv piece by piece: slowly, and version 2.9 can lose its place in a long name doing so.
// The program's own files are therefore converted whole first, and a document in another
// single-byte encoding is once it has failed.
TAttempt ParseDeclared(const QByteArray& bytes) {
    const QByteArray encoding = DeclaredEncoding(bytes);
    const TXmlCodePage* codePage = TXmlCodePage::Instance();
    if (codePage && (encoding.compare(TXmlCodePage::Name, Qt::CaseInsensitive) == 0 ||
                     encoding.compare("cp1251", Qt::CaseInsensitive) == 0)) {
        const QByteArray converted = codePage->ToUtf8(bytes);
        if (!converted.isNull())
            return Parse(converted, true);
    }
    TAttempt attempt = Parse(bytes, false);
    if (!attempt.doc && !attempt.refused && !attempt.declaredEncoding.isEmpty() &&
        !attempt.declaredEncoding.toUpper().startsWith("UTF")) {
        const QByteArray converted = ToUtf8(bytes, attempt.declaredEncoding);
        if (!converted.isNull()) {
            TAttempt retry = Parse(converted, true);
            if (retry.doc || retry.refused)
                attempt = std::move(retry);
        }
    }
    return attempt;
}

} // namespace

void TDocDeleter::operator()(_xmlDoc* doc) const {
    xmlFreeDoc(doc);
}

TDocPtr Create(const QString& rootName) {
    InitLibrary();
    const QByteArray name = XmlText::NameToUtf8(rootName);
    TDocPtr doc(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
    // Element and attribute names are stored once in the document's dictionary, as a
    // parsed document has them, rather than copied into every node.
    if (doc)
        doc->dict = xmlDictCreate();
    xmlNodePtr root =
        doc ? xmlNewDocNode(doc.get(), nullptr, reinterpret_cast<const xmlChar*>(name.constData()),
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
    TAttempt attempt = utf8 ? Parse(bytes, true) : ParseDeclared(bytes);
    if (!attempt.doc)
        throw EReadFailure{attempt.error};
    int nodes = 0;
    RemoveBlankText(xmlDocGetRootElement(attempt.doc.get()), nodes);
    // Copies of expanded entities are not counted while parsing.
    if (nodes > MaxNodes)
        throw EReadFailure{QStringLiteral("The document has more than %1 nodes").arg(MaxNodes)};
    return std::move(attempt.doc);
}

QByteArray Write(_xmlDoc* doc, bool lineBreaks) {
    return TXmlSerialiser(false, lineBreaks).Write(doc);
}

QString WriteText(_xmlDoc* doc) {
    return QString::fromUtf8(TXmlSerialiser(true, false).Write(doc));
}

} // namespace XmlDocument
