/*
 * Fills a keyboard layout with varied test values and turns a layout into a flat list of "path =
 * value" lines, so that two layouts can be compared as plain string lists. FillEveryField walks
 * groups, layers and their sections and derives the values from layer and item indexes through the
 * Fill helpers. DumpLayout walks the same tree; its Dump helpers append to one shared list and
 * lengthen the path at each level, so a differing line names the place it came from. The helpers
 * keep no state, so the same layout always gives the same lines in the same order.
 */
#include "XmlLayoutSamples.h"

#include "model/KBLayout.h"
#include "model/Keyboard.h"
#include "model/Layers.h"

#include <QtEndian>

namespace {

QString Line(const QString& path, const QString& value) {
    return path + QStringLiteral(" = ") + value;
}

// Shows the codes twice, as text and as raw bytes in hex, so a change of bytes is visible even
// where the text form would read the same.
QString Codes(const TScanCodes& codes) {
    return codes.GetText() + QStringLiteral(" [") + QString::fromLatin1(codes.GetBytes().toHex()) +
           u']';
}

void DumpAction(QStringList& out, const QString& path, const TCodeAction& action) {
    out << Line(path + QStringLiteral(".Notes"), action.Notes()->GetText());
    out << Line(path + QStringLiteral(".Codes"), Codes(*action.Codes()));
}

void DumpPicture(QStringList& out, const QString& path, const TKeyPicture& picture) {
    const TFontValue& font = picture.Font();
    // The colour is padded to eight hex digits, so the highest bit stays visible: 0x8000000F
    // prints as 8000000f and 0x00102031 as 00102031.
    out << Line(path, QStringLiteral("text=%1 orientation=%2 background=%3")
                          .arg(picture.Text())
                          .arg(picture.TextOrientation())
                          .arg(picture.BackgroundColor(), 8, 16, QLatin1Char('0')));
    out << Line(path + QStringLiteral(".Font"),
                QStringLiteral("%1 height=%2 ppi=%3 color=%4 charset=%5 style=%6")
                    .arg(font.Name)
                    .arg(font.Height)
                    .arg(font.PixelsPerInch)
                    .arg(font.Color, 8, 16, QLatin1Char('0'))
                    .arg(font.Charset)
                    .arg(font.Style));
    out << Line(path + QStringLiteral(".Image"),
                picture.Picture().ClassName + u' ' +
                    QString::fromLatin1(picture.Picture().Data.toHex()));
}

void DumpKey(QStringList& out, const QString& path, const TKey& key) {
    // The key text fills the last placeholder, so no later arg call can take a percent sign in it
    // for a marker.
    out << Line(path, QStringLiteral("number=%1 type=%2 repeat=%3 text=%4")
                          .arg(key.Number())
                          .arg(key.KeyType())
                          .arg(key.RepeatKey())
                          .arg(key.Text()));
    out << Line(path + QStringLiteral(".Notes"), key.Notes()->GetText());
    out << Line(path + QStringLiteral(".Press"), Codes(*key.PressCodes()));
    out << Line(path + QStringLiteral(".Release"), Codes(*key.ReleaseCodes()));
    DumpPicture(out, path + QStringLiteral(".Picture"), *key.Picture());
}

void DumpIButtonKey(QStringList& out, const QString& path, const TIButtonKey& key) {
    out << Line(path, QStringLiteral("number=%1 registered=%2 type=%3")
                          .arg(key.NumberHex())
                          .arg(key.Registered())
                          .arg(key.CodeType()));
    DumpAction(out, path, key);
}

// Keys are labelled by column and row, so a differing line points at a cell of the keyboard. The
// other lists use their index: tracks count from 1, lock positions and registered keys from 0.
void DumpLayer(QStringList& out, const QString& path, const TLayer& layer) {
    for (int i = 0; i < layer.Keys()->Count(); ++i) {
        const TKey& key = *layer.Keys()->Items(i);
        DumpKey(out, path + QStringLiteral(".Key(%1,%2)").arg(key.Col()).arg(key.Row()), key);
    }
    const TMSR& msr = *layer.MSR();
    out << Line(path + QStringLiteral(".MSR"), QStringLiteral("enter=%1 stop=%2 light=%3")
                                                   .arg(msr.SendEnter())
                                                   .arg(msr.LockOnErr())
                                                   .arg(msr.LightIndication()));
    out << Line(path + QStringLiteral(".MSR.Notes"), msr.Notes()->GetText());
    for (int i = 0; i < msr.Tracks()->Count(); ++i) {
        const TMSRTrack& track = *msr.Tracks()->Items(i);
        const QString trackPath = path + QStringLiteral(".MSR.Track%1").arg(i + 1);
        out << Line(trackPath, QStringLiteral("enabled=%1").arg(track.Enabled()));
        out << Line(trackPath + QStringLiteral(".Prefix"), Codes(*track.Prefix()));
        out << Line(trackPath + QStringLiteral(".Suffix"), Codes(*track.Suffix()));
    }
    const TKeyLock& lock = *layer.KeyLock();
    // The number of positions gets a line of its own, so a changed count shows up even before the
    // position lines differ.
    out << Line(path + QStringLiteral(".KeyLock"), QString::number(lock.Count()));
    for (int i = 0; i < lock.Count(); ++i) {
        const TKeyPosition& position = *lock.Items(i);
        const QString positionPath = path + QStringLiteral(".Position%1").arg(i);
        out << Line(positionPath, QStringLiteral("type=%1 lock=%2 ncr=%3 nixdorf=%4")
                                      .arg(position.PosType())
                                      .arg(position.LockEnabled())
                                      .arg(position.NcrEmulation())
                                      .arg(position.NixdorfEmulation()));
        // The position is passed as its TCodeAction part, which adds the Notes and Codes lines
        // under the same path.
        DumpAction(out, positionPath, position);
    }
    const TIButton& reader = *layer.IButton();
    out << Line(path + QStringLiteral(".IButton"),
                QStringLiteral("send=%1").arg(reader.SendCode()));
    out << Line(path + QStringLiteral(".IButton.Notes"), reader.Notes()->GetText());
    out << Line(path + QStringLiteral(".IButton.Prefix"), Codes(*reader.Prefix()));
    out << Line(path + QStringLiteral(".IButton.Suffix"), Codes(*reader.Suffix()));
    DumpIButtonKey(out, path + QStringLiteral(".IButton.DefKey"), *reader.DefKey());
    for (int i = 0; i < reader.RegKeys()->Count(); ++i) {
        DumpIButtonKey(out, path + QStringLiteral(".IButton.RegKey%1").arg(i),
                       *reader.RegKeys()->Items(i));
    }
    const TScrollWheel& wheel = *layer.ScrollWheel();
    DumpAction(out, path + QStringLiteral(".ScrollUp"), *wheel.ScrollUp());
    DumpAction(out, path + QStringLiteral(".ScrollDown"), *wheel.ScrollDown());
    DumpAction(out, path + QStringLiteral(".SingleClick"), *wheel.SingleClick());
    DumpAction(out, path + QStringLiteral(".DoubleClick"), *wheel.DoubleClick());
}

// Notes, codes and flags that differ with the seed n.
void FillNotes(TNotes& notes, int n) {
    // Both varying numbers are kept within 0 to 255. Seed 1005 gives 237 (1005 - 768) and 123
    // (7035 - 6912). Notes therefore repeat for seeds that lie 256 apart.
    notes.SetText(QStringLiteral("C1;%1;5;P;20;0;B4;255;%2").arg(n % 256).arg((n * 7) % 256));
}

void FillAction(TCodeAction& action, int n, const QString& codes) {
    FillNotes(*action.Notes(), n);
    action.Codes()->SetText(codes);
}

// The tests by 2, 3 and 5 overlap, so the options occur in many combinations. Seed 15 gets a text,
// orientation 0, the system colour and an image of 79 bytes; seed 2 gets an empty text,
// orientation 2, an ordinary colour and no image.
void FillPicture(TKeyPicture& picture, int n) {
    picture.SetText(n % 2 ? QStringLiteral("Итого %1").arg(n) : QString());
    picture.SetTextOrientation(static_cast<quint8>(n % 3));
    // The highest bit marks a system colour and must survive.
    picture.SetBackgroundColor(n % 5 == 0 ? 0x8000000Fu : 0x00102030u + quint32(n));
    TFontValue font;
    font.Name = n % 2 ? QStringLiteral("Arial Narrow") : QStringLiteral("Courier New");
    font.PixelsPerInch = n % 2 ? 120 : 96;
    font.Charset = 204;
    font.Color = 0x000000FFu + quint32(n);
    // Runs through all sixteen values of the low four bits.
    font.Style = static_cast<quint8>(n % 16);
    // Sizes in points, as a font dialog sets them: the file keeps size and height apart.
    font.SetSize(8 + n % 10);
    picture.SetFont(font);
    // For other seeds SetPicture is not called and the key keeps the image it had. The size grows
    // with the seed, so images differ in length as well as in content.
    if (n % 3 == 0) {
        const QByteArray data = SampleBitmapData(64 + n);
        picture.SetPicture(TPicture{QStringLiteral("TBitmap"), data, true});
    }
}

} // namespace

// The result is a four-byte little-endian length followed by a BMP file of that length. The given
// size includes the prefix: 64 gives a 60-byte file, 54 bytes of headers and 6 of pattern. Sizes
// below 58 are raised to 58, because the file never gets shorter than its headers.
QByteArray SampleBitmapData(int size) {
    const int fileSize = std::max(size - 4, 54);
    QByteArray file(fileSize, '\0');
    file[0] = 'B';
    file[1] = 'M';
    qToLittleEndian<quint32>(quint32(fileSize), file.data() + 2);
    // Offset 10 of a BMP file holds the start of the pixel data, here right after the 14-byte file
    // header and the 40-byte info header.
    qToLittleEndian<quint32>(54, file.data() + 10);
    // The multiplication runs past one byte and the cast keeps the low eight bits: index 54 gives
    // 1674, stored as 0x8A. The pattern repeats only after 256 bytes, so shifted or lost data is
    // noticed.
    for (int i = 54; i < fileSize; ++i)
        file[i] = static_cast<char>(i * 31);
    QByteArray data(4, '\0');
    qToLittleEndian<quint32>(quint32(fileSize), data.data());
    return data + file;
}

void FillEveryField(TKBLayout& layout) {
    // Lives until the function returns and so spans every change below.
    TUpdateLock lock(layout);
    layout.SetVersion(0x020B);
    // Four different numbers, so that two swapped sides would show in the dump.
    layout.SetSelection(TCellRect{2, 3, 4, 5});
    TKeyGroup* group = layout.KeyGroups()->Add();
    group->SetRect(TCellRect{1, 1, 2, 2});
    group = layout.KeyGroups()->Add();
    group->SetRect(TCellRect{5, 3, 7, 3});
    for (int l = 0; l < layout.Layers()->Count(); ++l) {
        TLayer& layer = *layout.Layers()->Items(l);
        for (int k = 0; k < layer.Keys()->Count(); ++k) {
            TKey& key = *layer.Keys()->Items(k);
            // Keeps the seeds of different layers apart as long as a layer has no more than 1000
            // keys: key 5 of layer 2 gets 2005.
            const int n = l * 1000 + k;
            // Combines a tab, a line break, quotes and markup characters, which XML must escape in
            // places, with Cyrillic and with a Chinese character that Windows-1251 lacks. The
            // other keys cover the empty text.
            key.SetText(k % 3 == 0 ? QStringLiteral("Key %1\tКлавиша \"中\" <&>\n2").arg(n)
                                   : QString());
            key.SetRepeatKey(k % 2 == 1);
            if (k % 4 == 0)
                FillNotes(*key.Notes(), n);
            FillPicture(*key.Picture(), n);
            // Codes stay only with macros, so other types are set on keys without codes.
            if (k % 11 == 5) {
                // Steps through ten consecutive values from ktGoUp: key 5 takes offset 0, key 16
                // offset 1, and key 115 starts again at 0.
                key.SetKeyType(static_cast<TKeyType>(ktGoUp + (k / 11) % 10));
                continue;
            }
            if (k % 17 == 7)
                continue; // ktNone
            // The type comes before the codes, since codes stay only with macros.
            key.SetKeyType(ktMacros);
            // On even keys the press codes leave RCtrl held down, and the release codes below let
            // it go.
            key.PressCodes()->SetText(k % 2 ? QStringLiteral("+LShift +A -A -LShift")
                                            : QStringLiteral("+RCtrl +Left -Left"));
            key.ReleaseCodes()->SetText(QStringLiteral("-RCtrl +%1 -%1").arg(k % 10));
            if (k % 9 == 0) // bytes no table names, as a keyboard image may hold them
                key.PressCodes()->AddRaw(QByteArrayLiteral("\xE1\x99"));
        }
        TMSR& msr = *layer.MSR();
        FillNotes(*msr.Notes(), l + 1);
        // Exactly one of these two flags is set on each layer, so mixing them up would show.
        msr.SetSendEnter(l % 2 == 0);
        msr.SetLockOnErr(l % 2 == 1);
        msr.SetLightIndication(false);
        for (int t = 0; t < msr.Tracks()->Count(); ++t) {
            TMSRTrack& track = *msr.Tracks()->Items(t);
            track.SetEnabled((l + t) % 2 == 0);
            // The prefix varies with the track and the suffix with the layer: track 0 of layer 1
            // gets "+1 -1" and "+F1 -F1 +1 -1".
            track.Prefix()->SetText(QStringLiteral("+%1 -%1").arg(t + 1));
            track.Suffix()->SetText(QStringLiteral("+F1 -F1 +%1 -%1").arg(l));
        }
        TKeyLock& keyLock = *layer.KeyLock();
        for (int p = 0; p < keyLock.Count(); ++p) {
            TKeyPosition& position = *keyLock.Items(p);
            FillAction(position, p, QStringLiteral("+%1 -%1").arg(p));
            position.SetPosType(static_cast<TPosType>(p % 5));
            // Different periods give the flags different patterns: position 0 has all three, 1 has
            // none, 2 only the lock, 3 only NCR, 4 the lock and Nixdorf.
            position.SetLockEnabled(p % 2 == 0);
            position.SetNcrEmulation(p % 3 == 0);
            position.SetNixdorfEmulation(p % 4 == 0);
        }
        TIButton& reader = *layer.IButton();
        // Seeds from 40, 50, 60 and 70 keep the notes of the reader, its default key, the
        // registered keys and the wheel apart while there are fewer than ten layers.
        FillNotes(*reader.Notes(), 40 + l);
        reader.SetSendCode(l % 2 == 1);
        reader.Prefix()->SetText(QStringLiteral("+LShift +I -I -LShift"));
        reader.Suffix()->SetText(QStringLiteral("+Z -Z"));
        FillAction(*reader.DefKey(), 50 + l, QStringLiteral("+D -D"));
        // The literal macro takes its length from the array, so the leading zero byte is kept; a
        // plain C string would end there.
        reader.DefKey()->SetNumber(QByteArrayLiteral("\x00\xFF"));
        reader.DefKey()->SetCodeType(ctGo3);
        for (int i = 0; i < 3; ++i) {
            TIButtonKey& key = *reader.RegKeys()->Add();
            // The index is appended as a raw byte, not a digit, so the first number ends in a zero
            // byte and the three differ only in their last byte.
            key.SetNumber(QByteArray("\x01\xA2\x33\x44", 4) + char(i));
            key.SetCodeType(static_cast<TIButtonKeyType>(i));
            FillAction(key, 60 + i, QStringLiteral("+%1 -%1").arg(i + 4));
        }
        TScrollWheel& wheel = *layer.ScrollWheel();
        FillAction(*wheel.ScrollUp(), 70, QStringLiteral("+Up -Up"));
        FillAction(*wheel.ScrollDown(), 71, QStringLiteral("+Down -Down"));
        FillAction(*wheel.SingleClick(), 72, QStringLiteral("+ENTER -ENTER"));
        FillAction(*wheel.DoubleClick(), 73, QStringLiteral("+ESC -ESC"));
    }
}

QStringList DumpLayout(const TKBLayout& layout) {
    QStringList out;
    const TCellRect& selection = layout.Selection();
    // The version prints in decimal: 0x020B reads as 523.
    out << Line(QStringLiteral("Layout"),
                QStringLiteral("model=%1 version=%2 selection=%3,%4,%5,%6")
                    .arg(layout.KeyboardID())
                    .arg(layout.Version())
                    .arg(selection.Left)
                    .arg(selection.Top)
                    .arg(selection.Right)
                    .arg(selection.Bottom));
    for (int i = 0; i < layout.KeyGroups()->Count(); ++i) {
        const TCellRect& rect = layout.KeyGroups()->Items(i)->Rect();
        out << Line(QStringLiteral("Group%1").arg(i), QStringLiteral("%1,%2,%3,%4")
                                                          .arg(rect.Left)
                                                          .arg(rect.Top)
                                                          .arg(rect.Right)
                                                          .arg(rect.Bottom));
    }
    for (int i = 0; i < layout.Layers()->Count(); ++i)
        DumpLayer(out, QStringLiteral("Layer%1").arg(i), *layout.Layers()->Items(i));
    return out;
}
