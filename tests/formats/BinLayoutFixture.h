#pragma once

#include "formats/BinLayout13.h"
#include "formats/BinLayout28.h"
#include "formats/BinLayout30.h"
#include "model/KBLayout.h"
#include "model/Keyboards.h"
#include "model/Layers.h"
#include "support/Error.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace binlayout {

// Model identifiers of the fixture.
enum : int {
    OneKeyModel = 3,   // one key, one layer, no key lock, no reader
    NoReaderModel = 5, // 3 x 2 keys, two layers, two key lock positions
    ReaderModel = 7,   // 4 x 2 keys, four layers, three positions, reader with tracks 1 and 3
};

struct TModelSpec {
    int Id;
    int Cols;
    int Rows;
    int Layers;
    int KeyPos;
    bool Reader = false;
    bool Track1 = false;
    bool Track2 = false;
    bool Track3 = false;
};

// A model of cols x rows keys numbered row by row from 1.
inline TKeyboard* AddModel(TKeyboards& keyboards, const TModelSpec& spec) {
    TKeyboard* keyboard = keyboards.Add();
    keyboard->SetID(spec.Id);
    keyboard->SetWidth(spec.Cols);
    keyboard->SetHeight(spec.Rows);
    keyboard->SetLayers(spec.Layers);
    keyboard->SetKeyPos(spec.KeyPos);
    keyboard->SetHasReader(spec.Reader);
    keyboard->SetTrack1(spec.Track1);
    keyboard->SetTrack2(spec.Track2);
    keyboard->SetTrack3(spec.Track3);
    int number = 0;
    for (int row = 1; row <= spec.Rows; ++row) {
        for (int col = 1; col <= spec.Cols; ++col) {
            TKeyDef* def = keyboard->KeyDefs().Add();
            def->SetLeft(col);
            def->SetTop(row);
            def->SetLogicalNumber(++number);
        }
    }
    return keyboard;
}

// The message a call raises, or an empty text when it raises none.
template <class F> QString ErrorOf(F&& call) {
    try {
        call();
    } catch (const EError& e) {
        return e.Message();
    }
    return {};
}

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
        AddModel(keyboards, {OneKeyModel, 1, 1, 1, 0});
        AddModel(keyboards, {NoReaderModel, 3, 2, 2, 2});
        AddModel(keyboards, {ReaderModel, 4, 2, 4, 3, true, true, false, true});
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
