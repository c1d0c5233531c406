// Feeds arbitrary bytes to the XML layout reader. A document that loads must save, and what
// it saves must load again and, after that first normalising round, save to the same text.
#include "formats/XmlLayout.h"
#include "model/KBLayout.h"
#include "model/Keyboards.h"
#include "support/Error.h"

#include <cstdint>
#include <cstdlib>

namespace {

void AddModel(TKeyboards& keyboards, int id, int cols, int rows, int layers, int keyPos,
              bool reader) {
    TKeyboard& keyboard = *keyboards.Add();
    keyboard.SetID(id);
    keyboard.SetWidth(cols);
    keyboard.SetHeight(rows);
    keyboard.SetLayers(layers);
    keyboard.SetKeyPos(keyPos);
    keyboard.SetHasReader(reader);
    int number = 0;
    for (int row = 1; row <= rows; ++row) {
        for (int col = 1; col <= cols; ++col) {
            TKeyDef& def = *keyboard.KeyDefs().Add();
            def.SetLeft(col);
            def.SetTop(row);
            def.SetLogicalNumber(++number);
        }
    }
}

// Small models, so that every input reaches keys and sections quickly: ID 4 (the model of
// files without an identifier) with reader and key lock, ID 2 without either.
struct TModels {
    TKeyboards keyboards;
    TKBLayoutFormats registry{&keyboards};
    TXmlLayout* format = new TXmlLayout(&registry);

    TModels() {
        AddModel(keyboards, 4, 4, 3, 2, 4, true);
        AddModel(keyboards, 2, 3, 2, 1, 0, false);
    }
};

void Check(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TModels models;
    TXmlLayout& format = *models.format;
    TKBLayout layout;
    layout.SetKeyboard(models.keyboards.ItemByID(4));
    try {
        format.LoadFromText(layout,
                            QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    } catch (const EError&) {
        return 0;
    }
    // From here on nothing may fail: the layout came from a file and goes back into one.
    try {
        const QByteArray first = format.SaveToText(layout);
        format.LoadFromText(layout, first);
        const QByteArray second = format.SaveToText(layout);
        format.LoadFromText(layout, second);
        Check(format.SaveToText(layout) == second);
    } catch (const EError&) {
        std::abort();
    }
    return 0;
}
