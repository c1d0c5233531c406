#pragma once

#include "formats/XmlLayoutCodec.h"

// The XML layout file in the Russian tags of older files.
class TXmlLayoutRus : public TXmlLayoutCodec {
public:
    explicit TXmlLayoutRus(const TKBLayoutFormat* modelSource = nullptr,
                           TKBLayoutFormats* registry = nullptr);
};
