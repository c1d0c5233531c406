/*
 * Measures a layout by saving it in the binary format of its program version and counting the
 * bytes, then words that size, with its share of the memory where that is known, as one line of
 * text.
 */
#include "manager/ImageSize.h"

#include "device/KeyboardDriver.h"
#include "formats/BinLayout13.h"
#include "formats/BinLayout28.h"
#include "formats/BinLayout30.h"
#include "manager/KeyboardManager.h"
#include "model/KBLayout.h"

#include <QLocale>

namespace ImageSize {

int Of(TKeyboardManager& manager, TKBLayout& layout) {
    TKBLayoutFormats formats(&manager.Keyboards());
    // Each format joins the list it is given. The newest comes first, as Items(0) below stands for
    // the newest image.
    new TBinLayout30(&formats);
    new TBinLayout28(&formats);
    new TBinLayout13(&formats);
    // A layout that no keyboard has told its program yet is meant for the newest one.
    TKBLayoutFormat& format = layout.ProgramVersion() == 0
                                  ? *formats.Items(0)
                                  : formats.FormatForVersion(layout.ProgramVersion());
    return static_cast<int>(format.SaveToText(layout).size());
}

int KnownMemory(const TKeyboardManager& manager) {
    return manager.KeyboardDriver().LastMemorySize();
}

int Percent(int imageBytes, int memoryBytes) {
    if (memoryBytes <= 0)
        return 0;
    // Half the divisor is added so that the division rounds: 5,732 of 32,768 gives (573,200 +
    // 16,384) / 32,768 = 17. The 100LL keeps the product in 64 bits.
    return static_cast<int>((100LL * imageBytes + memoryBytes / 2) / memoryBytes);
}

QString Line(int imageBytes, int memoryBytes) {
    const QLocale english(QLocale::English);
    QString line = QStringLiteral("Image: %1 bytes").arg(english.toString(imageBytes));
    if (memoryBytes > 0)
        line += QStringLiteral(" of %1 (%2%)")
                    .arg(english.toString(memoryBytes))
                    .arg(Percent(imageBytes, memoryBytes));
    return line;
}

} // namespace ImageSize
