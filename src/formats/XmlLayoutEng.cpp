/*
 * Binds the shared codec to the English tag set and its log name.
 */
#include "formats/XmlLayoutEng.h"

#include "formats/XmlLayoutTags.h"

TXmlLayoutEng::TXmlLayoutEng(const TKBLayoutFormat* modelSource, TKBLayoutFormats* registry)
    : TXmlLayoutCodec(TXmlLayoutTags::English(), QStringLiteral("TXmlLayoutEng"), modelSource,
                      registry) {}
