#pragma once

#include <QString>

class TIButtonKey;
class TKBLayout;
class TKey;
class TKeyLock;
class TKeyPicture;
class TIButton;
class TLayer;
class TMSR;
class TNotes;
class TScanCodes;
class TScrollWheel;
class TXmlItem;
class TXmlParser;
struct TXmlLayoutTags;

// Builds the XML document of one layout in one tag set.
class TXmlLayoutWriter {
public:
    TXmlLayoutWriter(const TXmlLayoutTags& tags, const TKBLayout& layout)
        : tags_(tags), layout_(layout) {}

    // Replaces the parser's document by the layout's.
    void Write(TXmlParser& parser) const;

private:
    void WriteParameters(TXmlItem& root) const;
    void WriteGroups(TXmlItem& root) const;
    void WriteLayer(TXmlItem& item, const TLayer& layer) const;
    void WriteKey(TXmlItem& item, const TKey& key) const;
    void WriteMSR(TXmlItem& item, const TMSR& msr) const;
    void WriteKeyLock(TXmlItem& item, const TKeyLock& keyLock) const;
    void WriteScrollWheel(TXmlItem& item, const TScrollWheel& wheel) const;
    void WriteIButton(TXmlItem& item, const TIButton& reader) const;
    void WriteIButtonKey(TXmlItem& item, const TIButtonKey& key) const;
    void WritePicture(TXmlItem& item, const TKeyPicture& picture) const;
    // Adds the element only for a sequence with codes.
    void WriteCodes(TXmlItem& parent, const QString& name, const TScanCodes& codes) const;
    // Adds the element only when there are notes.
    void WriteNotes(TXmlItem& parent, const QString& name, const TNotes& notes) const;

    const TXmlLayoutTags& tags_;
    const TKBLayout& layout_;
};
