#pragma once

#include "formats/LayoutFormat.h"
#include "formats/XmlParser.h"

struct TXmlLayoutTags;

// The XML layout file in one tag set, with a parser of its own. Writing and reading follow
// the same tree; the tag set only names its elements and attributes.
class TXmlLayoutCodec : public TKBLayoutFormat {
public:
    // Models are looked up through modelSource (the format that owns this codec) or, without
    // one, through this codec's own registry.
    TXmlLayoutCodec(const TXmlLayoutTags& tags, QString className,
                    const TKBLayoutFormat* modelSource, TKBLayoutFormats* registry);

    QString GetFilter() const override;
    quint16 GetMinVersion() const override { return 0x0200; }
    quint16 GetMaxVersion() const override { return 0x02FF; }
    void SaveToStream(TKBLayout& layout, QIODevice& stream) override;
    void LoadFromStream(TKBLayout& layout, QIODevice& stream) override;
    // Written with a line break between every two adjacent tags, atomically.
    void SaveToFile(TKBLayout& layout, const QString& fileName) override;
    // Files that declare "ISO8859-1" are read as Windows-1251, which they really are.
    void LoadFromFile(TKBLayout& layout, const QString& fileName) override;

    const TXmlLayoutTags& Tags() const { return tags_; }

private:
    void Write(const TKBLayout& layout);
    void Read(TKBLayout& layout);
    const TKeyboards& Models() const;

    const TXmlLayoutTags& tags_;
    QString className_;
    const TKBLayoutFormat* modelSource_;
    TXmlParser parser_;
};
