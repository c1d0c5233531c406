// Feeds arbitrary bytes to the XML reader, walks the item tree the way the format readers
// do, and checks that a loaded document written out again reads back to the same tree.
#include "formats/XmlParser.h"
#include "support/Error.h"

#include <QStringList>
#include <cstdint>
#include <cstdlib>

namespace {

void Walk(TXmlItem* item) {
    item->NameIs(QStringLiteral("Key"));
    item->Params().Values(QStringLiteral("Version"));
    item->Find(QStringLiteral("Parameters"));
    for (int i = 0; i < item->Count(); ++i)
        Walk(item->Items(i));
}

// Names and texts of the whole tree, in document order.
QStringList Shape(const TXmlItem* item) {
    QStringList shape{item->Name(), item->Text()};
    for (int i = 0; i < item->Count(); ++i)
        shape += Shape(item->Items(i));
    return shape;
}

void Check(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TXmlParser parser;
    try {
        parser.LoadFromString(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    } catch (const EError&) {
        return 0;
    }
    Walk(parser.Root());
    const QStringList shape = Shape(parser.Root());

    TXmlParser fromText;
    fromText.LoadFromText(parser.SaveToText());
    Check(Shape(fromText.Root()) == shape);

    QByteArray file;
    try {
        file = parser.FileBytes();
    } catch (const EError&) {
        return 0; // names or comments the file encoding cannot hold
    }
    TXmlParser fromFile;
    fromFile.LoadFromString(file);
    Check(Shape(fromFile.Root()) == shape);
    return 0;
}
