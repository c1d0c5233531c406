/*
 * Sets up the shared XML layout codec with the Russian tag set and its name.
 */
#include "formats/XmlLayoutRus.h"

#include "formats/XmlLayoutTags.h"

TXmlLayoutRus::TXmlLayoutRus(const TKBLayoutFormat* modelSource, TKBLayoutFormats* registry)
    : TXmlLayoutCodec(TXmlLayoutTags::Russian(), QStringLiteral("TXmlLayoutRus"), modelSource,
                      registry) {}
