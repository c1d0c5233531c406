#include "BinLayoutFixture.h"

#include "model/IButton.h"
#include "model/KeyLock.h"
#include "model/MSR.h"
#include "model/ScrollWheel.h"

namespace binlayout {

namespace {

QString Letter(int index) {
    return QString(QChar(u'A' + index % 26));
}

QString PressRelease(const QString& name) {
    return QStringLiteral("+%1 -%1").arg(name);
}

QString YesNo(bool value) {
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

const TKey& StoredKey(const TKBLayout& layout, const TLayer& layer, const TKey& key) {
    if (const TKeyGroup* group = layout.FindGroup(key.Col(), key.Row())) {
        const TKey* master = layer.FindKey(group->Left(), group->Top());
        if (master && master != &key && master->KeyType() != ktNone)
            return *master;
    }
    return key;
}

void FillKeys(TKeys& keys, int layerIndex) {
    static const TKeyType types[] = {ktMacros, ktGo1, ktMacros, ktTemp2, ktGo4, ktMacros,
                                     ktTemp4,  ktGo2, ktNone,   ktTemp1, ktGo3, ktTemp3};
    for (int k = 0; k < keys.Count(); ++k) {
        TKey& key = *keys.Items(k);
        const int n = k + layerIndex;
        key.SetKeyType(types[n % 12]);
        key.SetRepeatKey(n % 2 == 0);
        key.PressCodes()->SetText(
            QStringLiteral("+LShift %1 -LShift").arg(PressRelease(Letter(n))));
        // Extended keys and a byte no code table names.
        key.ReleaseCodes()->SetText(n % 2 ? QStringLiteral("+Up -Up") : QString());
        if (n % 2)
            key.ReleaseCodes()->AddRaw(QByteArray(1, '\xFE'));
        key.Notes()->SetText(QStringLiteral("C1;%1;5;D1;20;%2").arg(10 + k).arg(layerIndex));
    }
}

void FillMSR(TMSR& msr, int layerIndex) {
    for (int t = 0; t < msr.Tracks()->Count(); ++t) {
        TMSRTrack& track = *msr.Tracks()->Items(t);
        track.SetEnabled(t == 0 || (t == 1 && layerIndex % 2));
        track.Prefix()->SetText(PressRelease(Letter(layerIndex + 2 * t)));
        track.Suffix()->SetText(PressRelease(Letter(layerIndex + 2 * t + 1)));
    }
    msr.SetLockOnErr(layerIndex % 2 == 0);
    msr.SetSendEnter(true);
    msr.SetLightIndication(layerIndex % 2 == 1);
    msr.Notes()->SetText(QStringLiteral("E1;5;%1").arg(layerIndex));
}

void FillKeyLock(TKeyLock& keyLock, int layerIndex) {
    for (int p = 0; p < keyLock.Count(); ++p) {
        TKeyPosition& position = *keyLock.Items(p);
        position.SetPosType(p == 0 ? ptMacros
                                   : static_cast<TPosType>(ptGo1 + (layerIndex + p) % 4));
        position.SetLockEnabled(p == 0);
        position.SetNcrEmulation(p == 1);
        position.SetNixdorfEmulation(p == 2);
        position.Codes()->SetText(PressRelease(Letter(layerIndex + p + 4)));
        position.Notes()->SetText(QStringLiteral("F1;1;%1").arg(p));
    }
}

void FillIButton(TIButton& iButton, bool sendCode) {
    iButton.SetSendCode(sendCode);
    iButton.Prefix()->SetText(PressRelease(QStringLiteral("P")));
    iButton.Suffix()->SetText(PressRelease(QStringLiteral("ENTER")));
    iButton.Notes()->SetText(QStringLiteral("G1;2;3"));
    TIButtonKey& first = *iButton.RegKeys()->Add();
    first.SetNumberHex(QStringLiteral("01A2"));
    first.Codes()->SetText(PressRelease(QStringLiteral("Q")));
    first.Notes()->SetText(QStringLiteral("A1;4;4"));
    TIButtonKey& second = *iButton.RegKeys()->Add();
    second.SetNumberHex(QStringLiteral("0F1020"));
    second.SetCodeType(ctGo3);
    TIButtonKey& unknown = *iButton.DefKey();
    unknown.SetCodeType(ctGo2);
    unknown.Codes()->SetText(PressRelease(QStringLiteral("T")));
    unknown.Notes()->SetText(QStringLiteral("A1;9;9"));
}

void FillWheel(TScrollWheel& wheel, int layerIndex) {
    int i = 0;
    for (TWheelItem* item :
         {wheel.ScrollUp(), wheel.ScrollDown(), wheel.SingleClick(), wheel.DoubleClick()}) {
        item->Codes()->SetText(PressRelease(Letter(20 + i)));
        item->Notes()->SetText(QStringLiteral("B2;%1;%2").arg(i).arg(layerIndex));
        ++i;
    }
}

QString Describe(const TIButtonKey& key) {
    return QStringLiteral("%1 type %2 codes %3 notes %4")
        .arg(key.Registered() ? key.NumberHex() : QStringLiteral("default"))
        .arg(key.CodeType())
        .arg(key.Codes()->GetText(), key.Notes()->GetText());
}

} // namespace

void FillLayout(TKBLayout& layout, bool sendCode) {
    layout.SetProgramVersion(0x0234);
    layout.SetVersion(0x0301);
    TCellRect pair{1, 1, 2, 1};
    TCellRect single{3, 2, 3, 2};
    layout.KeyGroups()->Add()->SetRect(pair);
    layout.KeyGroups()->Add()->SetRect(single);
    for (int i = 0; i < layout.Layers()->Count(); ++i) {
        TLayer& layer = *layout.Layers()->Items(i);
        FillKeys(*layer.Keys(), i);
        FillMSR(*layer.MSR(), i);
        FillKeyLock(*layer.KeyLock(), i);
        FillIButton(*layer.IButton(), sendCode);
        FillWheel(*layer.ScrollWheel(), i);
    }
}

QStringList DescribeImageFields(const TKBLayout& layout, bool withSections) {
    QStringList lines;
    lines << QStringLiteral("model %1 program %2 version %3")
                 .arg(layout.KeyboardID())
                 .arg(layout.ProgramVersion())
                 .arg(layout.Version());
    for (int g = 0; g < layout.KeyGroups()->Count(); ++g) {
        const TCellRect& rect = layout.KeyGroups()->Items(g)->Rect();
        lines << QStringLiteral("group %1 %2 %3 %4")
                     .arg(rect.Left)
                     .arg(rect.Top)
                     .arg(rect.Right)
                     .arg(rect.Bottom);
    }
    const TKeyboard& model = layout.Keyboard();
    for (int i = 0; i < layout.Layers()->Count(); ++i) {
        const TLayer& layer = *layout.Layers()->Items(i);
        lines << QStringLiteral("layer %1").arg(i);
        for (int k = 0; k < layer.Keys()->Count(); ++k) {
            const TKey& key = *layer.Keys()->Items(k);
            const TKey& stored = StoredKey(layout, layer, key);
            QString line = QStringLiteral("key %1 type %2").arg(key.Number()).arg(stored.KeyType());
            if (stored.KeyType() != ktNone)
                line += QStringLiteral(" repeat %1 notes %2")
                            .arg(YesNo(stored.RepeatKey()), stored.Notes()->GetText());
            if (stored.KeyType() == ktMacros)
                line += QStringLiteral(" press %1 release %2")
                            .arg(stored.PressCodes()->GetText(), stored.ReleaseCodes()->GetText());
            lines << line;
        }
        if (model.HasReader()) {
            const TMSR& msr = *layer.MSR();
            QString line = QStringLiteral("msr lock %1 enter %2 light %3 notes %4")
                               .arg(YesNo(msr.LockOnErr()), YesNo(msr.SendEnter()),
                                    YesNo(msr.LightIndication()), msr.Notes()->GetText());
            const bool tracks[] = {model.Track1(), model.Track2(), model.Track3()};
            for (int t = 0; t < 3; ++t) {
                const TMSRTrack& track = *msr.Tracks()->Items(t);
                line += QStringLiteral(" track%1 %2").arg(t + 1).arg(YesNo(track.Enabled()));
                if (tracks[t])
                    line += QStringLiteral(" [%1|%2]")
                                .arg(track.Prefix()->GetText(), track.Suffix()->GetText());
            }
            lines << line;
        }
        for (int p = 0; p < layer.KeyLock()->Count(); ++p) {
            const TKeyPosition& position = *layer.KeyLock()->Items(p);
            lines << QStringLiteral("position %1 type %2 flags %3%4%5 codes %6 notes %7")
                         .arg(p)
                         .arg(position.PosType())
                         .arg(YesNo(position.LockEnabled()), YesNo(position.NcrEmulation()),
                              YesNo(position.NixdorfEmulation()),
                              position.PosType() == ptMacros ? position.Codes()->GetText()
                                                             : QString(),
                              position.Notes()->GetText());
        }
        if (!withSections)
            continue;
        const TIButton& iButton = *layer.IButton();
        if (iButton.SendCode()) {
            lines << QStringLiteral("ibutton sends %1 %2 notes %3")
                         .arg(iButton.Prefix()->GetText(), iButton.Suffix()->GetText(),
                              iButton.Notes()->GetText());
        } else {
            lines << QStringLiteral("ibutton searches");
            for (int r = 0; r < iButton.RegKeys()->Count(); ++r)
                lines << Describe(*iButton.RegKeys()->Items(r));
            lines << Describe(*iButton.DefKey());
        }
        const TScrollWheel& wheel = *layer.ScrollWheel();
        for (const TWheelItem* item :
             {wheel.ScrollUp(), wheel.ScrollDown(), wheel.SingleClick(), wheel.DoubleClick()})
            lines << QStringLiteral("wheel %1 notes %2")
                         .arg(item->Codes()->GetText(), item->Notes()->GetText());
    }
    return lines;
}

} // namespace binlayout
