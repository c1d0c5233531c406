/*
 * Gives every key of every layer the same macro, melody and picture, built once from the variant
 * number, and a caption that also carries the key's position.
 */
#include "LargeLayout.h"

#include "model/KBLayout.h"
#include "model/Layers.h"

#include <QStringList>
#include <QtEndian>

namespace {

// A bitmap of 4 KB as the picture stream holds it: the byte count, then the file.
TPicture Bitmap4K(int variant) {
    // With the 4-byte count in front the stream comes to 4096 bytes; the count leaves those four
    // out and says 4092.
    QByteArray file(4092, '\0');
    file[0] = 'B';
    file[1] = 'M';
    qToLittleEndian<quint32>(quint32(file.size()), file.data() + 2);
    qToLittleEndian<quint32>(54, file.data() + 10);
    // Variant 1 makes each byte after the header one higher, modulo 256, than variant 0.
    for (int i = 54; i < file.size(); ++i)
        file[i] = static_cast<char>(i * 7 + variant);
    QByteArray data(4, '\0');
    qToLittleEndian<quint32>(quint32(file.size()), data.data());
    return TPicture{QStringLiteral("TBitmap"), data + file, true};
}

// Twenty presses and their releases.
QString Macro40(int variant) {
    QStringList codes;
    for (int i = 0; i < 20; ++i) {
        // Variant 0 runs from +A -A to +T -T, variant 1 from +B -B to +U -U; past Z the letters
        // start again at A.
        const QChar letter(u'A' + (i + variant) % 26);
        codes << QStringLiteral("+%1").arg(letter) << QStringLiteral("-%1").arg(letter);
    }
    return codes.join(u' ');
}

} // namespace

void FillLargestLayout(TKBLayout& layout, int variant) {
    const QString macro = Macro40(variant);
    // Only odd or even counts here: variants 0 and 2 share a melody.
    const QString melody = variant % 2 ? QStringLiteral("C1;10;5;E1;10;5;G1;20;5")
                                       : QStringLiteral("D2;20;5;F2;10;5;A2;10;5");
    const TPicture picture = Bitmap4K(variant);
    TUpdateLock lock(layout);
    for (int l = 0; l < layout.Layers()->Count(); ++l) {
        const TKeys& keys = *layout.Layers()->Items(l)->Keys();
        for (int k = 0; k < keys.Count(); ++k) {
            TKey& key = *keys.Items(k);
            key.SetKeyType(ktMacros);
            key.PressCodes()->SetText(macro);
            key.Notes()->SetText(melody);
            key.Picture()->SetText(QStringLiteral("Key %1.%2").arg(k + 1).arg(variant));
            key.Picture()->SetPicture(picture);
        }
    }
}
