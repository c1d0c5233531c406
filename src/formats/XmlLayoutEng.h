#pragma once

#include "formats/XmlLayoutCodec.h"

// The XML layout file in English tags: what the program writes, and reads first.
class TXmlLayoutEng : public TXmlLayoutCodec {
public:
    explicit TXmlLayoutEng(const TKBLayoutFormat* modelSource = nullptr,
                           TKBLayoutFormats* registry = nullptr);
};
