#pragma once

#include "model/ScanCodes.h"
#include "support/ParserError.h"

#include <QString>
#include <QStringList>
#include <string_view>
#include <unordered_map>
#include <vector>

class TIButton;
class TIButtonKey;
class TKBLayout;
class TKey;
class TKeyLock;
class TKeyPicture;
class TKeyboards;
class TLayer;
class TMSR;
class TNotes;
class TScrollWheel;
class TXmlItem;
struct TXmlLayoutTags;

// The document has no layout parameters in the tag set that was asked for: it is no layout
// of that tag set (or no layout at all).
class ENoLayoutParameters : public EParserError {
public:
    ENoLayoutParameters() : EParserError(QStringLiteral("Invalid file format")) {}
};

// Reads a layout document of one tag set into a layout, changing it in place as it goes.
class TXmlLayoutReader {
public:
    TXmlLayoutReader(const TXmlLayoutTags& tags, TKBLayout& layout, const TKeyboards& keyboards)
        : tags_(tags), layout_(layout), keyboards_(keyboards) {}

    // Raises ENoLayoutParameters before changing anything when the root has no parameters.
    void Read(TXmlItem& root);

private:
    void ReadVersion(TXmlItem& root);
    void ReadParameters(TXmlItem& item);
    void ReadLayers(TXmlItem& item);
    void ReadLayer(TXmlItem& item, TLayer& layer);
    void ReadKeys(TXmlItem& item, TLayer& layer);
    void ReadKey(TXmlItem& item, TKey& key);
    void ReadMSR(TXmlItem& item, TMSR& msr);
    void ReadKeyLock(TXmlItem& item, TKeyLock& keyLock);
    void ReadScrollWheel(TXmlItem& item, TScrollWheel& wheel);
    void ReadIButton(TXmlItem& item, TIButton& reader);
    void ReadIButtonKey(TXmlItem& item, TIButtonKey& key);
    void ReadGroups(TXmlItem& item);
    void ReadPicture(TXmlItem& item, TKeyPicture& picture);
    // An absent element (null) leaves the sequence or notes unchanged.
    void ReadCodes(TXmlItem* item, TScanCodes& codes);
    void ReadLegacyCodes(TXmlItem& item, TScanCodes& codes);
    void ReadNotes(TXmlItem* item, TNotes& notes);
    void SetCodesText(TScanCodes& codes, const QString& text);
    const TScanCode& NamedCode(QStringView token);

    const TXmlLayoutTags& tags_;
    TKBLayout& layout_;
    const TKeyboards& keyboards_;
    // The codes named so far, each looked up once, by their tokens.
    QStringList tokens_;
    std::unordered_map<std::u16string_view, TScanCode> namedCodes_;
    // The codes of the sequence being read.
    std::vector<TScanCode> resolved_;
    // Key elements at positions the keyboard model does not have.
    int missingKeys_ = 0;
};
