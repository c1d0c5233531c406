#pragma once

#include "BinModels.h"
#include "ErrorOf.h"
#include "formats/BinLayout13.h"
#include "formats/BinLayout28.h"
#include "formats/BinLayout30.h"
#include "model/KBLayout.h"
#include "model/Layers.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace binlayout {

inline quint16 WordAt(const QByteArray& image, qsizetype offset) {
    return static_cast<quint16>(static_cast<quint8>(image.at(offset)) |
                                static_cast<quint8>(image.at(offset + 1)) << 8);
}

inline void PutWord(QByteArray& image, qsizetype offset, quint16 value) {
    image[offset] = static_cast<char>(value & 0xFF);
    image[offset + 1] = static_cast<char>(value >> 8);
}

// The three binary formats in one registry over the fixture's keyboard models.
class BinLayoutTest : public ::testing::Test {
protected:
    BinLayoutTest() {
        AddModels(keyboards);
        bin30 = new TBinLayout30(&registry);
        bin28 = new TBinLayout28(&registry);
        bin13 = new TBinLayout13(&registry);
    }

    TKeyboard* Model(int id) const { return keyboards.ItemByID(id); }

    std::unique_ptr<TKBLayout> NewLayout(int modelId) const {
        auto layout = std::make_unique<TKBLayout>();
        layout->SetKeyboard(Model(modelId));
        return layout;
    }

    // Reads the image into a fresh layout bound to another model first, so that the image's
    // model byte has to rebind it.
    std::unique_ptr<TKBLayout> Load(TBinLayoutFormat& format, const QByteArray& image,
                                    int startModel = OneKeyModel) const {
        auto layout = NewLayout(startModel);
        format.LoadFromText(*layout, image);
        return layout;
    }

    TKeyboards keyboards;
    TKBLayoutFormats registry{&keyboards};
    TBinLayout30* bin30;
    TBinLayout28* bin28;
    TBinLayout13* bin13;
};

// Fills every field a binary image holds, on every layer, with values that differ from
// layer to layer and from the defaults.
void FillLayout(TKBLayout& layout, bool sendCode);

// Every field a binary image holds, as text lines. Grouped keys are shown with their
// group master's content, as the image stores them; only the reader tracks of the model,
// and the iButton reader and scroll wheel only when withSections is set.
QStringList DescribeImageFields(const TKBLayout& layout, bool withSections);

} // namespace binlayout
