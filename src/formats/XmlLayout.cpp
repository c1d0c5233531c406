/*
 * Passes each load and save on to a codec member. Saving and the dialog filter use the English
 * codec; loading tries that one first and turns to the Russian one only after ENoLayoutParameters.
 * The reader throws that error before it changes the layout, so the second read begins with the
 * layout untouched.
 */
#include "formats/XmlLayout.h"

#include "formats/XmlLayoutReader.h"
#include "support/LogFile.h"

#include <QIODevice>

TXmlLayout::TXmlLayout(TKBLayoutFormats* registry)
    : TKBLayoutFormat(registry), english_(this), russian_(this) {}

QString TXmlLayout::GetFilter() const {
    return english_.GetFilter();
}

void TXmlLayout::SaveToStream(TKBLayout& layout, QIODevice& stream) {
    TLogFile::Instance().Debug(QStringLiteral("TXmlLayout.SaveToStream"));
    english_.SaveToStream(layout, stream);
}

void TXmlLayout::LoadFromStream(TKBLayout& layout, QIODevice& stream) {
    TLogFile::Instance().Debug(QStringLiteral("TXmlLayout.LoadFromStream"));
    const qint64 start = stream.pos();
    ReadEither([&](TXmlLayoutCodec& codec) {
        // The second read starts where the first did.
        if (!stream.isSequential())
            stream.seek(start);
        codec.LoadFromStream(layout, stream);
    });
}

void TXmlLayout::SaveToFile(TKBLayout& layout, const QString& fileName) {
    TLogFile::Instance().Debug(QStringLiteral("TXmlLayout.SaveToFile %1").arg(fileName));
    english_.SaveToFile(layout, fileName);
}

void TXmlLayout::LoadFromFile(TKBLayout& layout, const QString& fileName) {
    TLogFile::Instance().Debug(QStringLiteral("TXmlLayout.LoadFromFile %1").arg(fileName));
    ReadEither([&](TXmlLayoutCodec& codec) { codec.LoadFromFile(layout, fileName); });
}

template <class F> void TXmlLayout::ReadEither(F&& read) {
    try {
        read(english_);
        return;
    } catch (const ENoLayoutParameters& e) {
        TLogFile::Instance().Error(e.Message());
    }
    // Stands outside the try block, so whatever this read throws, a second ENoLayoutParameters
    // included, goes on to the caller.
    read(russian_);
}
