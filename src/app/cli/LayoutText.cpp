/*
 * Turns a layout into lines of plain text laid out for a given width. Header and Legend describe
 * the layout and the signs used, and Layer joins a title, the key grid and the settings of one
 * layer. Running text goes through Add, which wraps it at blanks; Grid builds rows of fixed cells
 * and passes texts too long for their cell to AddColumns. The methods share only the width and
 * return their lines, so they can be called in any order.
 */
#include "app/cli/LayoutText.h"

#include "model/KBLayout.h"
#include "model/Key.h"
#include "model/Keyboard.h"
#include "model/Layers.h"

#include <algorithm>

namespace {

// Each of these signs is a single QChar, so size() counts it as one place when cells are measured
// and padded.
const QChar Up(0x2191);
const QChar Down(0x2193);
const QChar Ellipsis(0x2026);

QString YesNo(bool value) {
    return value ? QStringLiteral("yes") : QStringLiteral("no");
}

QString Codes(const TScanCodes& codes) {
    return codes.IsEmpty() ? QStringLiteral("(none)") : codes.GetText();
}

QString Sound(const TNotes& notes) {
    return notes.IsEmpty() ? QStringLiteral("(none)") : notes.GetText();
}

// High byte, dot, low byte, both in decimal: 523 is 2 * 256 + 11 and gives "2.11".
QString Version(quint16 version) {
    return QStringLiteral("%1.%2").arg(version >> 8).arg(version & 0xFF);
}

QString SwitchTo(int layer) {
    return QStringLiteral("switch to layer %1").arg(layer);
}

// What a key lock position, iButton key or wheel action does.
QString Action(const TCodeAction& action, int switchLayer) {
    // A layer number above 0 hides the codes, whatever the action holds; 0 means no switch. The
    // sound is added in both cases.
    const QString what = switchLayer > 0 ? SwitchTo(switchLayer)
                                         : QStringLiteral("codes: ") + Codes(*action.Codes());
    return what + QStringLiteral("; sound: ") + Sound(*action.Notes());
}

} // namespace

QString TLayoutText::KeyCell(const TKey& key) {
    switch (key.KeyType()) {
    case ktNone:
        return {};
    case ktMacros: {
        QString text = key.PressCodes()->GetDisplayText();
        const QString release = key.ReleaseCodes()->GetDisplayText();
        // The ^ appears only with release codes: "A" and "B" give "A^B", release codes alone give
        // "^B".
        if (!release.isEmpty())
            text += QLatin1Char('^') + release;
        return text;
    }
    case ktGoUp:
        return QString(Up);
    case ktGoDown:
        return QString(Down);
    case ktGo1:
    case ktGo2:
    case ktGo3:
    case ktGo4:
        // Relies on ktGo1 to ktGo4 having consecutive values, so that ktGo3 gives an arrow and 3.
        // The ktTemp types below are numbered the same way.
        return Up + QString::number(key.KeyType() - ktGo1 + 1);
    case ktTemp1:
    case ktTemp2:
    case ktTemp3:
    case ktTemp4:
        return QString(Up) + Down + QString::number(key.KeyType() - ktTemp1 + 1);
    }
    return {};
}

// At width 120 with 16 columns, 116 / 16 is 7, less the bar 6, and a row takes 4 + 16 * 7 = 116
// places. With 4 columns the 28 is cut to 16. The floor of 3 has room for two arrows and a digit.
// The inner max avoids a division by zero.
int TLayoutText::CellWidth(int columns) const {
    // Row label of three places and a bar, then each cell followed by a bar.
    return std::clamp((width_ - 4) / std::max(columns, 1) - 1, 3, 16);
}

// width_ must be greater than indent + 4, or cutting a long word would never come to an end. An
// empty text still adds one line. Runs of blanks within a line are kept, since the empty words
// between them count as words.
void TLayoutText::Add(QStringList& lines, int indent, const QString& text) const {
    QString line = QString(indent, QLatin1Char(' '));
    bool lineHasWord = false;
    // Words are looked at in place: a key lock position may hold hundreds of thousands.
    for (const QStringView word : QStringView(text).tokenize(u' ')) {
        // The 1 is the blank before the word: at width 20 a line of 12 takes a word of 7 but not
        // one of 8. The first word is not moved on, as that would leave an empty line behind.
        if (lineHasWord && line.size() + 1 + word.size() > width_) {
            lines << line;
            line = QString(indent + 4, QLatin1Char(' '));
            lineHasWord = false;
        }
        if (lineHasWord)
            line += QLatin1Char(' ');
        line += word;
        lineHasWord = true;
        // A single word longer than a line is cut into pieces.
        while (line.size() > width_) {
            // At width 20 and indent 2, a word of 40 makes a line of 42. It gives 20 places, then
            // 6 + 22 = 28 gives another 20, and 6 + 8 = 14 remain for the words that follow.
            lines << line.left(width_);
            line = QString(indent + 4, QLatin1Char(' ')) + line.mid(width_);
        }
    }
    lines << line;
}

void TLayoutText::AddColumns(QStringList& lines, const QStringList& entries) const {
    qsizetype longest = 0;
    for (const QString& entry : entries)
        longest = std::max(longest, entry.size());
    // The 3 keeps neighbouring entries apart. With a longest entry of 7 at width 80, columns are
    // 10 wide and 78 / 10 gives 7 per line.
    const qsizetype columnWidth = longest + 3;
    const qsizetype perLine = std::max<qsizetype>(1, (width_ - 2) / columnWidth);
    // A single entry may be wider than the line, so it goes through Add, which wraps it.
    if (perLine == 1) {
        for (const QString& entry : entries)
            Add(lines, 2, entry);
        return;
    }
    for (qsizetype i = 0; i < entries.size(); i += perLine) {
        QString line = QStringLiteral("  ");
        for (qsizetype j = i; j < std::min(i + perLine, entries.size()); ++j)
            line += entries.at(j).leftJustified(columnWidth);
        // trimmed() removes the padding after the last entry but the indent as well, so the indent
        // is put back.
        lines << line.trimmed().prepend(QStringLiteral("  "));
    }
}

QStringList TLayoutText::Header(const TKBLayout& layout, const QString& fileName) const {
    const TKeyboard& keyboard = layout.Keyboard();
    QStringList lines;
    Add(lines, 0, QStringLiteral("Layout: ") + fileName);
    Add(lines, 0,
        QStringLiteral("Model: %1 (ID %2), %3x%4 keys, %5 layers")
            .arg(keyboard.Name())
            .arg(keyboard.ID())
            .arg(keyboard.Width())
            .arg(keyboard.Height())
            .arg(layout.Layers()->Count()));
    if (layout.ProgramVersion() != 0)
        Add(lines, 0, QStringLiteral("Program version: ") + Version(layout.ProgramVersion()));
    QStringList groups;
    const TKeyGroups& keyGroups = *layout.KeyGroups();
    for (int i = 0; i < keyGroups.Count(); ++i) {
        const TKeyGroup& group = *keyGroups.Items(i);
        groups << QStringLiteral("(%1,%2)-(%3,%4)")
                      .arg(group.Left())
                      .arg(group.Top())
                      .arg(group.Right())
                      .arg(group.Bottom());
    }
    if (!groups.isEmpty())
        Add(lines, 0, QStringLiteral("Key groups: ") + groups.join(QStringLiteral(", ")));
    return lines;
}

QStringList TLayoutText::Legend() const {
    QStringList lines;
    Add(lines, 0,
        QStringLiteral("Cells: codes in short form, ^ before the release codes; = rest of a key "
                       "group; # no key."));
    Add(lines, 0,
        QStringLiteral(
            "Layer switches: %1n to layer n, %1%2n to layer n while held, %1 to the next "
            "layer, %2 to the previous layer.")
            .arg(Up)
            .arg(Down));
    return lines;
}

QStringList TLayoutText::Layer(const TKBLayout& layout, int layerIndex) const {
    const TLayer& layer = *layout.Layers()->Items(layerIndex);
    QStringList lines;
    // layerIndex must be valid for the layout; index 0 of 3 layers reads "Layer 1 of 3".
    lines << QStringLiteral("Layer %1 of %2").arg(layerIndex + 1).arg(layout.Layers()->Count());
    lines << Grid(layout, layer);
    lines << Sections(layout, layer);
    return lines;
}

QStringList TLayoutText::Grid(const TKBLayout& layout, const TLayer& layer) const {
    const int cols = layout.ColCount();
    const int rows = layout.RowCount();
    const int cellWidth = CellWidth(cols);

    QStringList lines;
    // These 4 places are the ones CellWidth subtracts, so the two have to change together.
    QString header = QStringLiteral("   |");
    QString rule = QStringLiteral("---+");
    for (int col = 1; col <= cols; ++col) {
        header += QString::number(col).leftJustified(cellWidth) + QLatin1Char('|');
        rule += QString(cellWidth, QLatin1Char('-')) + QLatin1Char('+');
    }
    lines << header << rule;

    QStringList cutOff;
    for (int row = 1; row <= rows; ++row) {
        QString line = QString::number(row).rightJustified(3) + QLatin1Char('|');
        for (int col = 1; col <= cols; ++col) {
            const TKey* key = layer.FindKey(col, row);
            const TKeyGroup* group = layout.FindGroup(col, row);
            // The missing key is tested first, so it shows # even inside a group. In a group from
            // (2,1) to (3,2), the cell (2,1) shows its codes and the other cells that have a key
            // show =.
            QString cell;
            if (!key)
                cell = QString(cellWidth, QLatin1Char('#'));
            else if (group && (group->Left() != col || group->Top() != row))
                cell = QStringLiteral("=");
            else
                cell = KeyCell(*key);
            if (cell.size() > cellWidth) {
                // The full text is stored before the cell is shortened. In cells of 6, a text of 9
                // keeps 5 characters and the ellipsis.
                cutOff << QStringLiteral("%1 %2").arg(KeyCaption(col, row), cell);
                cell = cell.left(cellWidth - 1) + Ellipsis;
            }
            line += cell.leftJustified(cellWidth) + QLatin1Char('|');
        }
        lines << line;
    }
    if (!cutOff.isEmpty()) {
        lines << QStringLiteral("Cut off above (column, row):");
        AddColumns(lines, cutOff);
    }
    return lines;
}

QStringList TLayoutText::Sections(const TKBLayout& layout, const TLayer& layer) const {
    const TKeyboard& keyboard = layout.Keyboard();
    QStringList lines;

    // This part depends on the keyboard and the key lock on its number of positions; the iButton
    // reader and the scroll wheel are printed for every layer.
    if (keyboard.HasReader()) {
        const TMSR& msr = *layer.MSR();
        Add(lines, 0,
            QStringLiteral("Magnetic stripe reader: send ENTER after data: %1; stop on error: %2; "
                           "flash leds on successful read: %3; sound: %4")
                .arg(YesNo(msr.SendEnter()), YesNo(msr.LockOnErr()), YesNo(msr.LightIndication()),
                     Sound(*msr.Notes())));
        for (int i = 0; i < msr.Tracks()->Count(); ++i) {
            const TMSRTrack& track = *msr.Tracks()->Items(i);
            // The number fills %1 first. The three strings then go in together in one pass, so a %
            // inside the codes is not taken for a placeholder.
            Add(lines, 2,
                QStringLiteral("Track %1: %2; prefix: %3; suffix: %4")
                    .arg(i + 1)
                    .arg(track.Enabled() ? QStringLiteral("enabled") : QStringLiteral("disabled"),
                         Codes(*track.Prefix()), Codes(*track.Suffix())));
        }
    }

    const TKeyLock& keyLock = *layer.KeyLock();
    if (keyLock.Count() > 0) {
        Add(lines, 0, QStringLiteral("Key lock:"));
        for (int i = 0; i < keyLock.Count(); ++i) {
            const TKeyPosition& position = *keyLock.Items(i);
            // Any type other than ptMacros serves as the layer number itself; ptMacros becomes 0,
            // which makes Action print the codes.
            const int target = position.PosType() == ptMacros ? 0 : position.PosType();
            Add(lines, 2,
                QStringLiteral("Position %1: %2; keyboard lock: %3; NCR emulation: %4; Wincor "
                               "Nixdorf emulation: %5")
                    .arg(i + 1)
                    .arg(Action(position, target), YesNo(position.LockEnabled()),
                         YesNo(position.NcrEmulation()), YesNo(position.NixdorfEmulation())));
        }
    }

    const TIButton& iButton = *layer.IButton();
    Add(lines, 0,
        QStringLiteral("iButton reader: send key data: %1; prefix: %2; suffix: %3; sound: %4")
            .arg(YesNo(iButton.SendCode()), Codes(*iButton.Prefix()), Codes(*iButton.Suffix()),
                 Sound(*iButton.Notes())));
    // The same mapping for iButton keys, with ctNone as the type that means codes. The default key
    // and the registered keys share it.
    const auto keyAction = [](const TIButtonKey& key) {
        return Action(key, key.CodeType() == ctNone ? 0 : key.CodeType());
    };
    Add(lines, 2, QStringLiteral("Default key: ") + keyAction(*iButton.DefKey()));
    for (int i = 0; i < iButton.RegKeys()->Count(); ++i) {
        const TIButtonKey& key = *iButton.RegKeys()->Items(i);
        Add(lines, 2, QStringLiteral("Key %1: %2").arg(key.KeyName(), keyAction(key)));
    }

    const TScrollWheel& wheel = *layer.ScrollWheel();
    Add(lines, 0, QStringLiteral("Scroll wheel:"));
    const struct {
        const char* name;
        const TWheelItem* item;
    } items[] = {{"Scroll up", wheel.ScrollUp()},
                 {"Scroll down", wheel.ScrollDown()},
                 {"Single click", wheel.SingleClick()},
                 {"Double click", wheel.DoubleClick()}};
    // The 0 makes Action print codes, as no layer switch is looked up for wheel items.
    for (const auto& item : items)
        Add(lines, 2, QLatin1String(item.name) + QStringLiteral(": ") + Action(*item.item, 0));
    return lines;
}
