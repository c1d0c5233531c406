/*
 * Builds keyboard records from XML files. LoadFromDirectory lists the files, reads each into a
 * separate record through LoadKeyboardFromFile and passes on only the complete ones. A single file
 * is read attributes first, then its "Key" and "Params" children, and is checked against the
 * limits at the end. The helpers report bad values by throwing; LoadFromDirectory turns such an
 * error into a log entry, so one bad file does not stop the others.
 */
#include "keyboards/XmlKeyboard.h"

#include "formats/XmlParser.h"
#include "keyboards/KeyboardLimits.h"
#include "keyboards/XmlElements.h"
#include "model/Keyboards.h"
#include "support/Error.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace {

// Decimal only: "0x10" and empty text both throw, so a required number cannot be left empty.
int ToInt(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok)
        throw EError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

int IntValue(TXmlItem& item, const QString& name) {
    return ToInt(item.Params().Values(name));
}

// Flags are stored as the low byte of an integer: "0" false, "1" (or any value whose low
// byte is not zero) true.
bool ToBool(const QString& text) {
    // Only the low byte counts: "256" is 0x100 and gives false, "-1" gives 0xFF and so true.
    return (ToInt(text) & 0xFF) != 0;
}

// Optional attributes keep the record's default when absent or empty.
template <class TSetter> void SetIfPresent(TXmlItem& item, const QString& name, TSetter&& set) {
    // Only empty text skips the setter; a value that is there but malformed still throws from
    // within set.
    const QString text = item.Params().Values(name);
    if (!text.isEmpty())
        set(text);
}

} // namespace

TXmlKeyboard::TXmlKeyboard(TLogFile& log) : log_(log) {}

void TXmlKeyboard::LoadFromDirectory(const QString& path, TKeyboards& keyboards) {
    log_.Debug(QStringLiteral("TXmlKeyboard.LoadFromDirectory"));
    // Tested before the list is cleared, so a missing directory leaves the caller's keyboards as
    // they were.
    if (!QFileInfo(path).isDir())
        throw EError(QStringLiteral("Keyboard defs load failed.\r\nDirectory does not exist \"%1\"")
                         .arg(path));
    keyboards.Clear();

    // Plain files only, hidden ones included, in the order the file system gives them.
    const QDir dir(path);
    // The names are gathered in full before the first file is opened.
    QStringList fileNames;
    QDirIterator it(path, {QStringLiteral("*.xml")}, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        fileNames.append(dir.filePath(it.fileName()));
    }

    for (const QString& fileName : fileNames) {
        // Read into a list of its own: a half-read model would otherwise be offered in
        // every model list and could be bound to layouts.
        TKeyboards pending;
        TKeyboard* keyboard = pending.Add();
        try {
            LoadKeyboardFromFile(fileName, *keyboard);
            // Reached only when the file was read and passed its limits. After an error the record
            // stays in pending, which ends with this turn of the loop.
            keyboards.Adopt(keyboard);
        } catch (const EError& e) {
            log_.Error(QStringLiteral("LoadKeyboardFromFile: ") + e.Message());
        } catch (const std::exception& e) {
            log_.Error(QStringLiteral("LoadKeyboardFromFile: ") + QString::fromLocal8Bit(e.what()));
        }
    }

    // Covers both a directory without definitions and one whose files all failed; the former list
    // is already gone by then.
    if (keyboards.Count() == 0)
        throw EError(QStringLiteral("Keyboards defs not found in directory %1").arg(path));
}

void TXmlKeyboard::LoadKeyboardFromFile(const QString& fileName, TKeyboard& keyboard) {
    TXmlParser parser;
    parser.LoadFromFile(fileName);
    TXmlItem& root = *parser.Root();
    if (!root.NameIs(QStringLiteral("keyboard")))
        throw EError(QStringLiteral("Invalid root name"));
    if (root.Count() == 0)
        throw EError(QStringLiteral("Key defs not found"));

    ReadAttributes(root, keyboard);
    // Keys and parameters may come in any order and mixture. Several "Params" elements add to the
    // same list, and elements with other names are passed over.
    for (int i = 0; i < root.Count(); ++i) {
        TXmlItem& child = *root.Items(i);
        if (!IsXmlElement(child))
            continue;
        if (child.NameIs(QStringLiteral("Key")))
            ReadKey(child, keyboard);
        else if (child.NameIs(QStringLiteral("Params")))
            ReadParams(child, keyboard.Params());
    }
    // Has to follow the loop: the key count and the positions can be judged only once every key is
    // in the record. A refusal here leaves the record filled, so a direct caller must discard it.
    TKeyboardLimits::Check(keyboard, fileName);
}

void TXmlKeyboard::ReadAttributes(TXmlItem& root, TKeyboard& keyboard) {
    const TXmlItemParams& params = root.Params();
    // Read in this order so that a failing attribute leaves the earlier ones set.
    keyboard.SetID(IntValue(root, QStringLiteral("ID")));
    keyboard.SetModelID(IntValue(root, QStringLiteral("ModelID")));
    // Both names are taken as they come, even empty, while the numbers around them throw when
    // malformed.
    keyboard.SetName(params.Values(QStringLiteral("Name")));
    keyboard.SetGroupName(params.Values(QStringLiteral("GroupName")));
    keyboard.SetHeight(IntValue(root, QStringLiteral("Height")));
    keyboard.SetWidth(IntValue(root, QStringLiteral("Width")));
    keyboard.SetLayers(IntValue(root, QStringLiteral("Layers")));

    // From here on the attributes are optional: without a value the setter is not called at all.
    SetIfPresent(root, QStringLiteral("HasLeds"),
                 [&](const QString& text) { keyboard.SetHasLeds(ToBool(text)); });
    SetIfPresent(root, QStringLiteral("KeyPos"),
                 [&](const QString& text) { keyboard.SetKeyPos(ToInt(text)); });
    SetIfPresent(root, QStringLiteral("HasReader"),
                 [&](const QString& text) { keyboard.SetHasReader(ToBool(text)); });
    SetIfPresent(root, QStringLiteral("Track1"),
                 [&](const QString& text) { keyboard.SetTrack1(ToBool(text)); });
    SetIfPresent(root, QStringLiteral("Track2"),
                 [&](const QString& text) { keyboard.SetTrack2(ToBool(text)); });
    SetIfPresent(root, QStringLiteral("Track3"),
                 [&](const QString& text) { keyboard.SetTrack3(ToBool(text)); });
    SetIfPresent(root, QStringLiteral("InterfaceType"),
                 [&](const QString& text) { keyboard.SetInterfaceType(text); });
}

void TXmlKeyboard::ReadKey(TXmlItem& item, TKeyboard& keyboard) {
    // The key joins the record before its attributes are read, so a bad number leaves an
    // incomplete key behind in a record whose load has failed.
    TKeyDef* key = keyboard.KeyDefs().Add();
    key->SetTop(IntValue(item, QStringLiteral("Top")));
    key->SetLeft(IntValue(item, QStringLiteral("Left")));
    key->SetLogicalNumber(IntValue(item, QStringLiteral("LogicalNumber")));
}

// The first level under "Params" holds groups: they have a name but never a value.
void TXmlKeyboard::ReadParams(TXmlItem& item, TKeyboardParams& params) {
    for (int i = 0; i < item.Count(); ++i) {
        TXmlItem& groupItem = *item.Items(i);
        // "Group" and "Param" are treated alike at this level: either becomes a group, and a
        // "Value" on it is not read.
        if (!IsXmlElement(groupItem) || !(groupItem.NameIs(QStringLiteral("Group")) ||
                                          groupItem.NameIs(QStringLiteral("Param"))))
            continue;
        TKeyboardParam* group = params.Add();
        group->SetName(groupItem.Params().Values(QStringLiteral("Name")));
        for (int j = 0; j < groupItem.Count(); ++j) {
            TXmlItem& paramItem = *groupItem.Items(j);
            // Directly below a group only "Param" counts; an element of another name is skipped
            // together with everything under it.
            if (IsXmlElement(paramItem) && paramItem.NameIs(QStringLiteral("Param")))
                ReadNestedParam(paramItem, group->Params());
        }
    }
}

// Below the groups every element is a parameter, whatever its name, to any depth.
void TXmlKeyboard::ReadNestedParam(TXmlItem& item, TKeyboardParams& params) {
    // Each call adds one parameter to the list it is given and hands that parameter's own list to
    // its children, so the records nest as the file does: an element C inside the "Param" B of
    // group A ends up in B's list. The recursion ends at an item without child elements.
    TKeyboardParam* param = params.Add();
    param->SetName(item.Params().Values(QStringLiteral("Name")));
    param->SetValue(item.Params().Values(QStringLiteral("Value")));
    for (int i = 0; i < item.Count(); ++i) {
        TXmlItem& child = *item.Items(i);
        if (IsXmlElement(child))
            ReadNestedParam(child, param->Params());
    }
}
