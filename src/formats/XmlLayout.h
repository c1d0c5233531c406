#pragma once

#include "formats/XmlLayoutEng.h"
#include "formats/XmlLayoutRus.h"

// The XML layout file as the open and save dialogs and the clipboard offer it: written in
// English tags; read in English tags or, for a document without English layout parameters,
// in the Russian tags of older files.
class TXmlLayout : public TKBLayoutFormat {
public:
    explicit TXmlLayout(TKBLayoutFormats* registry = nullptr);

    QString GetFilter() const override;
    quint16 GetMinVersion() const override { return 0x0200; }
    quint16 GetMaxVersion() const override { return 0x02FF; }
    void SaveToStream(TKBLayout& layout, QIODevice& stream) override;
    void LoadFromStream(TKBLayout& layout, QIODevice& stream) override;
    void SaveToFile(TKBLayout& layout, const QString& fileName) override;
    void LoadFromFile(TKBLayout& layout, const QString& fileName) override;

private:
    // Runs the English read; only a document that is not in English tags goes on to the
    // Russian read, so the error of a damaged English file reaches the caller as it is.
    template <class F> void ReadEither(F&& read);

    TXmlLayoutEng english_;
    TXmlLayoutRus russian_;
};
