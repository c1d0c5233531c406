// Reads arbitrary bytes as a layout image with the 3.0 and the 2.8 reader, and checks that
// a layout read from an image is written out again as an image that reads back, and that a
// second round changes nothing more.
#include "BinModels.h"
#include "formats/BinLayout28.h"
#include "formats/BinLayout30.h"
#include "model/KBLayout.h"
#include "support/Error.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

struct TTarget {
    TTarget() {
        binlayout::AddModels(keyboards);
        formats[0] = new TBinLayout30(&registry);
        formats[1] = new TBinLayout28(&registry);
    }

    TKeyboards keyboards;
    TKBLayoutFormats registry{&keyboards};
    TBinLayoutFormat* formats[2];
};

void Check(bool condition) {
    if (!condition)
        std::abort();
}

std::unique_ptr<TKBLayout> Read(TTarget& target, TBinLayoutFormat& format,
                                const QByteArray& image) {
    auto layout = std::make_unique<TKBLayout>();
    layout->SetKeyboard(target.keyboards.Items(1));
    format.LoadFromText(*layout, image);
    return layout;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TTarget target;
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    for (TBinLayoutFormat* format : target.formats) {
        std::unique_ptr<TKBLayout> layout;
        try {
            layout = Read(target, *format, input);
        } catch (const EError&) {
            continue;
        }
        QByteArray image;
        try {
            image = format->SaveToText(*layout);
        } catch (const EError&) {
            continue; // counts or sizes an image cannot hold
        }
        // An image this program wrote always reads back. Grouped keys of the first image may
        // point anywhere; from the second round on they share their master's record.
        const QByteArray second = format->SaveToText(*Read(target, *format, image));
        const QByteArray third = format->SaveToText(*Read(target, *format, second));
        Check(third == second);
    }
    return 0;
}
