/*
 * Compares two layouts and returns the differences as a flat list of place, field and two texts.
 * CompareLayouts builds a TLayoutComparer, whose Run takes the layout-wide facts first and then
 * pairs the layers by index, going down through keys and peripheral sections. The free helpers
 * turn values into text or decide what counts as equal. The scope steers the walk: dsLayoutFile
 * compares what a layout file keeps, the other scopes leave out or convert what a binary image
 * stores differently. Entries take their layer from the shared layer_, so it has to be set before
 * a layer is compared.
 */
#include "model/LayoutDiff.h"

#include "model/KBLayout.h"
#include "model/Key.h"
#include "model/Keyboard.h"
#include "model/Layers.h"

#include <QCryptographicHash>
#include <QStringList>
#include <algorithm>
#include <array>

namespace {

// The key dialog's names of the key types.
QString KeyTypeName(TKeyType type) {
    // Indexed by the numeric key type, so the order has to follow TKeyType and a new type needs
    // its name at the matching place.
    static const std::array<const char*, 12> names = {
        "none",
        "Macro",
        "Switch to next layer",
        "Switch to previous layer",
        "Switch to layer 1",
        "Switch to layer 2",
        "Switch to layer 3",
        "Switch to layer 4",
        "Switch to layer 1 temporary",
        "Switch to layer 2 temporary",
        "Switch to layer 3 temporary",
        "Switch to layer 4 temporary",
    };
    // The bounds test lets a value without a name be reported by its number: 12 becomes "unknown
    // (12)".
    return type < names.size() ? QString::fromLatin1(names.at(type))
                               : QStringLiteral("unknown (%1)").arg(type);
}

// "Macros" or "Send code" for the sending action, else the layer switched to.
QString ActionName(int switchTarget, const char* sendName) {
    // Relies on 0 being the sending action and on the other values being layer numbers, as in
    // TPosType, where ptGo3 is 3 and gives "Switch to layer 3".
    return switchTarget == 0 ? QString::fromLatin1(sendName)
                             : QStringLiteral("Switch to layer %1").arg(switchTarget);
}

QString YesNo(bool value) {
    return value ? QStringLiteral("yes") : QStringLiteral("no");
}

QString Hex8(quint32 value) {
    // Padded to eight digits: white, 0x00FFFFFF, becomes "00FFFFFF". Red sits in the low byte of a
    // background colour, so pure red reads "000000FF".
    return QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')).toUpper();
}

QString ModelText(const TKBLayout& layout) {
    if (!layout.HasKeyboard())
        return QStringLiteral("none");
    const TKeyboard& keyboard = layout.Keyboard();
    // Carries both name and ID, so that models sharing one of them still compare as different.
    return QStringLiteral("%1 (ID %2)").arg(keyboard.Name()).arg(keyboard.ID());
}

// Columns first, as the window names a range of buttons: "(1,2)-(2,3)".
QString CellsText(const TCellRect& cells) {
    return QStringLiteral("(%1,%2)-(%3,%4)")
        .arg(cells.Left)
        .arg(cells.Top)
        .arg(cells.Right)
        .arg(cells.Bottom);
}

QString FontText(const TFontValue& font) {
    // Shows name, size, style, colour and charset, the properties SameFont compares; a property
    // added there belongs here too, or a reported difference would show two equal texts.
    QStringList parts{font.Name, QStringLiteral("%1 pt").arg(font.Size())};
    if (font.Style & fsBold)
        parts << QStringLiteral("bold");
    if (font.Style & fsItalic)
        parts << QStringLiteral("italic");
    if (font.Style & fsUnderline)
        parts << QStringLiteral("underline");
    if (font.Style & fsStrikeOut)
        parts << QStringLiteral("strike-out");
    parts << QStringLiteral("colour ") + Hex8(font.Color)
          << QStringLiteral("charset %1").arg(font.Charset);
    return parts.join(QStringLiteral(", "));
}

// What a font looks like; pitch is left out, as layout files do not keep it.
bool SameFont(const TFontValue& a, const TFontValue& b) {
    return a.Name == b.Name && a.Size() == b.Size() && a.Style == b.Style && a.Color == b.Color &&
           a.Charset == b.Charset;
}

QString ImageText(const TPicture& picture) {
    if (picture.IsEmpty())
        return QStringLiteral("none");
    // The first four bytes of the hash, eight hex digits, let a reader tell apart images of the
    // same class and size. They are for display; SameImage compares the data in full.
    const QByteArray hash = QCryptographicHash::hash(picture.Data, QCryptographicHash::Sha1);
    return QStringLiteral("%1, %2 bytes, %3")
        .arg(picture.ClassName)
        .arg(picture.Data.size())
        .arg(QString::fromLatin1(hash.left(4).toHex()));
}

bool SameImage(const TPicture& a, const TPicture& b) {
    // Two empty pictures are equal whatever class names they carry, and an empty one never equals
    // a filled one.
    if (a.IsEmpty() || b.IsEmpty())
        return a.IsEmpty() == b.IsEmpty();
    return a.ClassName == b.ClassName && a.Data == b.Data;
}

QString OrientationText(quint8 orientation) {
    if (orientation == 0)
        return QStringLiteral("horizontal");
    // Any value but 0 is drawn vertically, yet values other than 1 show their number, so that 1
    // and 2 still differ when the texts are compared.
    return orientation == 1 ? QStringLiteral("vertical")
                            : QStringLiteral("vertical (%1)").arg(orientation);
}

// The fixed switch a binary image stores for a key: the next and previous layer become
// the layer they lead to, counted over four layers as the keyboards do.
TKeyType ImageKeyType(TKeyType type, int layerIndex) {
    constexpr int Layers = 4;
    // The index counts from 0. On the last layer, index 3, (3 + 1) % 4 is 0 and the key leads to
    // layer 1. The sum relies on ktGo1 to ktGo4 being consecutive.
    if (type == ktGoUp)
        return static_cast<TKeyType>(ktGo1 + (layerIndex + 1) % Layers);
    // Adding Layers - 1 instead of subtracting 1 keeps the operand from going negative: on index
    // 0, (0 + 3) % 4 is 3, which is layer 4.
    if (type == ktGoDown)
        return static_cast<TKeyType>(ktGo1 + (layerIndex + Layers - 1) % Layers);
    return type;
}

// Whether a binary image stores this key's own data: a key of a group other than its
// top-left one is stored as the top-left key when that one is assigned.
bool ImageKeepsKey(const TKBLayout& layout, const TLayer& layer, const TKey& key) {
    const TKeyGroup* group = layout.FindGroup(key.Col(), key.Row());
    if (!group || (group->Left() == key.Col() && group->Top() == key.Row()))
        return true;
    // With a group over (1,1)-(2,1), the key at (2,1) does not count while (1,1) has a type; once
    // (1,1) is ktNone or absent, the key at (2,1) counts with its own data.
    const TKey* master = layer.FindKey(group->Left(), group->Top());
    return !master || master->KeyType() == ktNone;
}

bool ModelHasTrack(const TKeyboard& model, int track) {
    // The track counts from 0, and any value other than 0 and 1 is taken as the third track, so
    // the caller has to keep it in range.
    return track == 0 ? model.Track1() : track == 1 ? model.Track2() : model.Track3();
}

// Walks both layouts once and collects the differences. An object is good for a single Run: that
// call moves the list out and leaves layer_ at the last layer compared.
class TLayoutComparer {
public:
    TLayoutComparer(const TKBLayout& first, const TKBLayout& second, TDiffScope scope)
        : first_(first), second_(second), scope_(scope) {}

    std::vector<TLayoutDifference> Run() {
        // Has to come before the loop, while layer_ is still 0, so that its entries count as
        // belonging to the whole layout.
        CompareLayout();
        // Layers that only one layout has are not walked; CompareLayout has already reported the
        // differing counts.
        const int layers = std::min(first_.Layers()->Count(), second_.Layers()->Count());
        for (int i = 0; i < layers; ++i) {
            layer_ = i + 1;
            CompareLayer(*first_.Layers()->Items(i), *second_.Layers()->Items(i), i);
        }
        // A member is not moved by a plain return, so without std::move the whole list would be
        // copied.
        return std::move(differences_);
    }

private:
    bool WholeFile() const { return scope_ == dsLayoutFile; }

    // The one place where entries are made, which is how each gets the current layer. Column and
    // row 0 mean that the entry belongs to no key; for the fields of a key, CompareKey fills them
    // in afterwards.
    void Add(const QString& place, const QString& field, const QString& first,
             const QString& second, int col = 0, int row = 0) {
        differences_.push_back({layer_, place, col, row, field, first, second});
    }
    void Compare(const QString& place, const QString& field, const QString& first,
                 const QString& second) {
        // Equality is decided on the displayed texts, so a text passed here has to show every
        // distinction that matters. Values whose text leaves something out are tested by the
        // caller, which then uses Add.
        if (first != second)
            Add(place, field, first, second);
    }
    void CompareFlag(const QString& place, const QString& field, bool first, bool second) {
        if (first != second)
            Add(place, field, YesNo(first), YesNo(second));
    }
    void CompareCodes(const QString& place, const QString& field, const TScanCodes& first,
                      const TScanCodes& second) {
        // The bytes decide and the text is only shown, so a difference is reported even if both
        // sides read alike.
        if (first.GetBytes() != second.GetBytes())
            Add(place, field, first.GetText(), second.GetText());
    }
    void CompareNotes(const QString& place, const TNotes& first, const TNotes& second) {
        if (first.GetBytes() != second.GetBytes())
            Add(place, QStringLiteral("sound"), first.GetText(), second.GetText());
    }

    void CompareLayout() {
        const QString place = QStringLiteral("Layout");
        Compare(place, QStringLiteral("keyboard model"), ModelText(first_), ModelText(second_));
        Compare(place, QStringLiteral("layers"), QString::number(first_.Layers()->Count()),
                QString::number(second_.Layers()->Count()));
        // Groups are matched by their rectangle and not by index, so a different order in the list
        // is no difference.
        const auto hasGroup = [](const TKBLayout& layout, const TCellRect& cells) {
            const TKeyGroups& groups = *layout.KeyGroups();
            for (int i = 0; i < groups.Count(); ++i) {
                if (groups.Items(i)->Rect() == cells)
                    return true;
            }
            return false;
        };
        for (int i = 0; i < first_.KeyGroups()->Count(); ++i) {
            const TCellRect& cells = first_.KeyGroups()->Items(i)->Rect();
            // A resized group yields two entries: (1,1)-(2,1) grown to (1,1)-(3,1) is listed here
            // as gone, with an empty second value, and by the loop below as new, with an empty
            // first value.
            if (!hasGroup(second_, cells))
                Add(place, QStringLiteral("key group"), CellsText(cells), QString());
        }
        for (int i = 0; i < second_.KeyGroups()->Count(); ++i) {
            const TCellRect& cells = second_.KeyGroups()->Items(i)->Rect();
            if (!hasGroup(first_, cells))
                Add(place, QStringLiteral("key group"), QString(), CellsText(cells));
        }
    }

    void CompareLayer(const TLayer& first, const TLayer& second, int layerIndex) {
        CompareKeys(first, second, layerIndex);
        // A file keeps the reader section also for a model without a reader.
        if (WholeFile() || (first_.HasKeyboard() && second_.HasKeyboard() && first_.HasReader() &&
                            second_.HasReader()))
            CompareReader(*first.MSR(), *second.MSR());
        CompareKeyLock(*first.KeyLock(), *second.KeyLock());
        // In the dsImage28 scope these two sections take no part in the comparison.
        if (scope_ != dsImage28) {
            CompareIButton(*first.IButton(), *second.IButton());
            CompareWheel(*first.ScrollWheel(), *second.ScrollWheel());
        }
    }

    void CompareKeys(const TLayer& first, const TLayer& second, int layerIndex) {
        const TKeys& firstKeys = *first.Keys();
        // Keys are matched by cell, not by index. This pass covers the keys of the first layer,
        // shared or not; the next adds those found only in the second, so no shared key is
        // compared twice.
        for (int i = 0; i < firstKeys.Count(); ++i) {
            const TKey& key = *firstKeys.Items(i);
            if (const TKey* other = second.FindKey(key.Col(), key.Row()))
                CompareKey(first, key, second, *other, layerIndex);
            else
                AddKeyPresence(key, true);
        }
        const TKeys& secondKeys = *second.Keys();
        for (int i = 0; i < secondKeys.Count(); ++i) {
            const TKey& key = *secondKeys.Items(i);
            if (!first.FindKey(key.Col(), key.Row()))
                AddKeyPresence(key, false);
        }
    }

    void AddKeyPresence(const TKey& key, bool inFirst) {
        const QString present = QStringLiteral("present");
        const QString none = QStringLiteral("none");
        // Passes the cell itself, because this entry does not go through CompareKey, which fills
        // in the cell for the others.
        Add(KeyPlace(key), QStringLiteral("key"), inFirst ? present : none,
            inFirst ? none : present, key.Col(), key.Row());
    }

    static QString KeyPlace(const TKey& key) { return KeyCaption(key.Col(), key.Row()); }

    void CompareKey(const TLayer& firstLayer, const TKey& first, const TLayer& secondLayer,
                    const TKey& second, int layerIndex) {
        // If either image takes the key from the top-left key of its group, the key's own data are
        // not in that image and there is nothing to compare. The top-left key is compared at its
        // own cell.
        if (!WholeFile() && (!ImageKeepsKey(first_, firstLayer, first) ||
                             !ImageKeepsKey(second_, secondLayer, second)))
            return;
        // Marks where this key's entries begin, for the loop at the end.
        const size_t before = differences_.size();
        const QString place = KeyPlace(first);
        TKeyType firstType = first.KeyType();
        TKeyType secondType = second.KeyType();
        if (!WholeFile()) {
            // Converted before the comparison, so on layer 1 of an image "next layer" and "switch
            // to layer 2" are the same key.
            firstType = ImageKeyType(firstType, layerIndex);
            secondType = ImageKeyType(secondType, layerIndex);
        }
        Compare(place, QStringLiteral("type"), KeyTypeName(firstType), KeyTypeName(secondType));

        // An image keeps nothing of an unassigned key but its type.
        const bool unassigned = firstType == ktNone || secondType == ktNone;
        // A macro against an unassigned key gives just the type entry for images; for files the
        // codes, repeat flag, sound and the rest are compared as well.
        if (WholeFile() || !unassigned) {
            // Only macros send codes; files and images keep no others.
            const bool macro = WholeFile() ? firstType == ktMacros || secondType == ktMacros
                                           : firstType == ktMacros && secondType == ktMacros;
            // For files one macro is enough, so a macro turned into a layer switch also shows the
            // codes it lost. For images both have to be macros, since a layer switch has no codes
            // there to compare with.
            if (macro) {
                CompareCodes(place, QStringLiteral("press codes"), *first.PressCodes(),
                             *second.PressCodes());
                CompareCodes(place, QStringLiteral("release codes"), *first.ReleaseCodes(),
                             *second.ReleaseCodes());
            }
            CompareFlag(place, QStringLiteral("repeat"), first.RepeatKey(), second.RepeatKey());
            CompareNotes(place, *first.Notes(), *second.Notes());
        }
        // Note and key cap are compared for files alone, as they do not count in the image scopes.
        if (WholeFile()) {
            Compare(place, QStringLiteral("note"), first.Text(), second.Text());
            ComparePicture(place, *first.Picture(), *second.Picture());
        }
        // The helpers know the place only as text, so the cell is stamped here on all entries
        // added since the mark. The early return above comes before any entry is added and needs
        // no stamping.
        for (size_t i = before; i < differences_.size(); ++i) {
            differences_[i].Col = first.Col();
            differences_[i].Row = first.Row();
        }
    }

    void ComparePicture(const QString& place, const TKeyPicture& first, const TKeyPicture& second) {
        Compare(place, QStringLiteral("caption"), first.Text(), second.Text());
        if (!SameFont(first.Font(), second.Font()))
            Add(place, QStringLiteral("caption font"), FontText(first.Font()),
                FontText(second.Font()));
        Compare(place, QStringLiteral("caption orientation"),
                OrientationText(first.TextOrientation()),
                OrientationText(second.TextOrientation()));
        Compare(place, QStringLiteral("background"), Hex8(first.BackgroundColor()),
                Hex8(second.BackgroundColor()));
        // Tested on the data and not through Compare, because the text holds a shortened hash.
        if (!SameImage(first.Picture(), second.Picture()))
            Add(place, QStringLiteral("image"), ImageText(first.Picture()),
                ImageText(second.Picture()));
    }

    void CompareReader(const TMSR& first, const TMSR& second) {
        const QString place = QStringLiteral("magnetic stripe reader");
        CompareFlag(place, QStringLiteral("send ENTER after data"), first.SendEnter(),
                    second.SendEnter());
        CompareFlag(place, QStringLiteral("stop on error"), first.LockOnErr(), second.LockOnErr());
        CompareFlag(place, QStringLiteral("flash leds on successful read"), first.LightIndication(),
                    second.LightIndication());
        CompareNotes(place, *first.Notes(), *second.Notes());
        const int tracks = std::min(first.Tracks()->Count(), second.Tracks()->Count());
        for (int i = 0; i < tracks && i < TMSR::TrackCount; ++i) {
            const TMSRTrack& a = *first.Tracks()->Items(i);
            const TMSRTrack& b = *second.Tracks()->Items(i);
            const QString trackPlace = place + QStringLiteral(", track %1").arg(i + 1);
            CompareFlag(trackPlace, QStringLiteral("enabled"), a.Enabled(), b.Enabled());
            // For an image this needs a bound model; CompareLayer has checked that both layouts
            // have one before calling. With a model lacking track 3, the third track can report
            // its enabled flag but neither prefix nor suffix.
            if (WholeFile() || ModelHasTrack(first_.Keyboard(), i)) {
                CompareCodes(trackPlace, QStringLiteral("prefix"), *a.Prefix(), *b.Prefix());
                CompareCodes(trackPlace, QStringLiteral("suffix"), *a.Suffix(), *b.Suffix());
            }
        }
    }

    void CompareKeyLock(const TKeyLock& first, const TKeyLock& second) {
        const QString place = QStringLiteral("key lock");
        if (WholeFile()) {
            // Positions beyond the shorter list are covered by this entry alone; the loop stops at
            // the smaller count.
            Compare(place, QStringLiteral("positions"), QString::number(first.Count()),
                    QString::number(second.Count()));
            for (int i = 0; i < std::min(first.Count(), second.Count()); ++i)
                ComparePosition(place, i, *first.Items(i), *second.Items(i));
            return;
        }
        // An image holds as many positions as the model has: the ones a layout lacks are
        // written empty, the ones beyond are not written.
        const int count = first_.HasKeyboard() ? first_.Keyboard().KeyPos()
                                               : std::max(first.Count(), second.Count());
        // Stands for a position a layout lacks: macros without codes or sound, all switches off.
        // With four model positions and two in the first layout, positions 3 and 4 of the second
        // are compared with this one and give no entry if they are empty too.
        const TKeyPosition empty;
        for (int i = 0; i < count; ++i)
            ComparePosition(place, i, i < first.Count() ? *first.Items(i) : empty,
                            i < second.Count() ? *second.Items(i) : empty);
    }

    void ComparePosition(const QString& lockPlace, int index, const TKeyPosition& a,
                         const TKeyPosition& b) {
        // Counted from 1, as the key lock dialog lists them.
        const QString place = lockPlace + QStringLiteral(", position %1").arg(index + 1);
        Compare(place, QStringLiteral("action"), ActionName(a.PosType(), "Macros"),
                ActionName(b.PosType(), "Macros"));
        // In an image a layer switch carries no codes to compare, so there both positions have to
        // send macros; a file keeps the codes next to any action.
        if (WholeFile() || (a.PosType() == ptMacros && b.PosType() == ptMacros))
            CompareCodes(place, QStringLiteral("codes"), *a.Codes(), *b.Codes());
        CompareNotes(place, *a.Notes(), *b.Notes());
        CompareFlag(place, QStringLiteral("keyboard lock"), a.LockEnabled(), b.LockEnabled());
        CompareFlag(place, QStringLiteral("NCR emulation"), a.NcrEmulation(), b.NcrEmulation());
        CompareFlag(place, QStringLiteral("Wincor Nixdorf emulation"), a.NixdorfEmulation(),
                    b.NixdorfEmulation());
    }

    void CompareIButton(const TIButton& first, const TIButton& second) {
        const QString place = QStringLiteral("iButton reader");
        CompareFlag(place, QStringLiteral("send key data"), first.SendCode(), second.SendCode());
        // An image holds one half of the section, the one its mode uses.
        const bool keepsSending = WholeFile() || (first.SendCode() && second.SendCode());
        // When the modes differ in an image, this and keepsSending are both false, and the mode
        // flag is the only entry for the section.
        const bool keepsKeys = WholeFile() || (!first.SendCode() && !second.SendCode());
        if (keepsSending) {
            CompareCodes(place, QStringLiteral("prefix"), *first.Prefix(), *second.Prefix());
            CompareCodes(place, QStringLiteral("suffix"), *first.Suffix(), *second.Suffix());
            CompareNotes(place, *first.Notes(), *second.Notes());
        }
        if (!keepsKeys)
            return;
        // The number of the default key counts for files only, while registered keys are compared
        // with their numbers in both cases.
        CompareIButtonKey(place + QStringLiteral(", default key"), *first.DefKey(),
                          *second.DefKey(), WholeFile());
        const TIButtonKeys& a = *first.RegKeys();
        const TIButtonKeys& b = *second.RegKeys();
        Compare(place, QStringLiteral("registered keys"), QString::number(a.Count()),
                QString::number(b.Count()));
        // Registered keys are paired by index and not by number, so a key inserted at the front
        // shifts all later pairs and may show each of them as changed.
        for (int i = 0; i < std::min(a.Count(), b.Count()); ++i)
            CompareIButtonKey(place + QStringLiteral(", registered key %1").arg(i + 1), *a.Items(i),
                              *b.Items(i), true);
    }

    void CompareIButtonKey(const QString& place, const TIButtonKey& first,
                           const TIButtonKey& second, bool withNumber) {
        if (withNumber)
            Compare(place, QStringLiteral("number"), first.NumberHex(), second.NumberHex());
        Compare(place, QStringLiteral("action"), ActionName(first.CodeType(), "Send code"),
                ActionName(second.CodeType(), "Send code"));
        CompareCodes(place, QStringLiteral("codes"), *first.Codes(), *second.Codes());
        CompareNotes(place, *first.Notes(), *second.Notes());
    }

    void CompareWheel(const TScrollWheel& first, const TScrollWheel& second) {
        // Ties each name to the matching item of both wheels, so one loop serves all four
        // gestures. The pointers are borrowed from the layouts for the length of this call.
        const struct {
            const char* name;
            const TWheelItem* first;
            const TWheelItem* second;
        } items[] = {
            {"scroll up", first.ScrollUp(), second.ScrollUp()},
            {"scroll down", first.ScrollDown(), second.ScrollDown()},
            {"single click", first.SingleClick(), second.SingleClick()},
            {"double click", first.DoubleClick(), second.DoubleClick()},
        };
        for (const auto& item : items) {
            const QString place = QStringLiteral("scroll wheel, ") + QLatin1String(item.name);
            CompareCodes(place, QStringLiteral("codes"), *item.first->Codes(),
                         *item.second->Codes());
            CompareNotes(place, *item.first->Notes(), *item.second->Notes());
        }
    }

    // Held by reference, so both layouts have to outlive the comparer and stay unchanged while Run
    // walks them.
    const TKBLayout& first_;
    const TKBLayout& second_;
    TDiffScope scope_;
    // Counted from 1 while layers are compared; 0 marks entries about the whole layout, for which
    // Text() leaves out the layer.
    int layer_ = 0;
    std::vector<TLayoutDifference> differences_;
};

} // namespace

QString TLayoutDifference::Text() const {
    const QString where =
        Layer > 0 ? QStringLiteral("Layer %1, %2").arg(QString::number(Layer), Place) : Place;
    // One call with all four strings fills the markers in a single pass, so a "%1" typed into a
    // caption or note is printed as it is and not taken for a marker. Example: Layer 2, key lock,
    // position 1: action "Macros" -> "Switch to layer 3".
    return QStringLiteral("%1: %2 \"%3\" -> \"%4\"").arg(where, Field, FirstValue, SecondValue);
}

// A fresh comparer for each call, so nothing carries over between comparisons. An empty result
// means equal within the scope, not identical in every respect: font pitch, for one, is not
// compared.
std::vector<TLayoutDifference> CompareLayouts(const TKBLayout& first, const TKBLayout& second,
                                              TDiffScope scope) {
    return TLayoutComparer(first, second, scope).Run();
}
