/*
 * Checks the comparison of two keyboard layouts at two levels: CompareLayouts() called on layouts
 * in memory, and the tool's diff command run as a process on saved files. SetUp() builds a test
 * layout for a 128-key model; a test changes it, saves it as XML or as a binary image, and then
 * reads the files back or passes their names to the tool. A file therefore has to be saved before
 * Read() or Cli() can use it, and a later change to the layout does not reach it. FillEverything()
 * sets values that the images cannot hold, so that the tests can tell a field lost by the format
 * from a real difference.
 */
#include "formats/LayoutFormat.h"
#include "manager/KeyboardManager.h"
#include "model/KBLayout.h"
#include "model/Keyboards.h"
#include "model/Layers.h"
#include "model/LayoutDiff.h"
#include "support/AppSettings.h"
#include "support/LogFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr int KB128 = 5;

// The code stays -1 when the tool did not end normally, which sets a crash apart from the 0, 1 and
// 2 that diff itself returns.
struct TResult {
    int code = -1;
    QString out;
    QString err;
};

// Comparing texts and not the structures makes a failed check print the differences in readable
// form. Their order is kept, so it counts in the comparison.
QStringList Texts(const std::vector<TLayoutDifference>& differences) {
    QStringList texts;
    for (const TLayoutDifference& difference : differences)
        texts << difference.Text();
    return texts;
}

// Layouts of the 128-key model written and read through the real formats, and the tool run
// on them.
class DiffCommandTest : public ::testing::Test {
protected:
    // The data is loaded first because the model is then looked up by its id, and the model is set
    // before the test layout is filled in.
    void SetUp() override {
        manager.LoadData();
        layout = manager.CreateLayout();
        layout->SetKeyboard(manager.Keyboards().ItemByID(KB128));
        manager.FillTestLayout(*layout);
    }

    QString Path(const QString& name) const { return dir.filePath(name); }

    TResult Cli(QStringList args) const {
        // Only the command's own arguments come from the test: "diff" goes in front, and the
        // options that point the tool to its data and to the temporary directory go behind.
        args.prepend(QStringLiteral("diff"));
        args << QStringLiteral("--data") << QStringLiteral(TASTIX_SOURCE_DATA_DIR)
             << QStringLiteral("--settings") << Path(QStringLiteral("tastix.ini"))
             << QStringLiteral("--log-dir") << Path(QStringLiteral("Logs"));
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The rest of the environment is passed on, but settings and state are redirected, so a
        // run neither depends on the user's own files nor leaves any in the home directory.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), Path(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_STATE_HOME"), Path(QStringLiteral("state")));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(TASTIX_CLI), args);
        EXPECT_TRUE(process.waitForFinished(60000));
        TResult result;
        // After a crash exitCode() means nothing, so it is replaced by -1.
        result.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = QString::fromUtf8(process.readAllStandardOutput());
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

    TKBLayoutFormat& Format(const char* name) const {
        const QString wanted = QLatin1String(name);
        if (wanted == QLatin1String("xml"))
            return manager.XmlFormat();
        // Only "xml" and "bin30" are looked for. Every other name, "bin28" among them, gets the
        // format for version 0x0200.
        return manager.BinFormats().FormatForVersion(wanted == QLatin1String("bin30") ? 0x020B
                                                                                      : 0x0200);
    }
    // Takes a bare name and returns the full path, which is what Cli() needs. Read() wants the
    // bare name again.
    QString Save(TKBLayout& source, const char* format, const QString& name) {
        Format(format).SaveToFile(source, Path(name));
        return Path(name);
    }
    // Each call loads into a new layout, so several files can be held side by side and the
    // fixture's own layout is not touched. It is made by the manager and not deleted here.
    TKBLayout& Read(const char* format, const QString& name) {
        TKBLayout* read = manager.CreateLayout();
        Format(format).LoadFromFile(*read, Path(name));
        return *read;
    }

    // Layers count from 0 here but from 1 in the reported texts: Layer(2) is "Layer 3". Columns
    // and rows are the same in both, so Key(0, 3, 2) is "Layer 1, Button (3, 2)". The results are
    // dereferenced unchecked, so the layer and the position have to exist.
    TLayer& Layer(int index) const { return *layout->Layers()->Items(index); }
    TKey& Key(int layer, int col, int row) const { return *Layer(layer).KeyByPos(col, row); }

    // Something in every field, much of it beyond what a binary image holds.
    void FillEverything() {
        // Caption, font, orientation, colour and image belong to the drawing of the key; the
        // binary images hold none of them, as the list of lost fields below confirms.
        TKeyPicture& picture = *Key(0, 1, 1).Picture();
        picture.SetText(QStringLiteral("Cash"));
        picture.SetBackgroundColor(0x0080FF80);
        picture.SetTextOrientation(1);
        TFontValue font;
        font.Style = fsBold;
        picture.SetFont(font);
        picture.SetPicture({QStringLiteral("TBitmap"), QByteArray::fromHex("0100000042"), true});
        Key(0, 2, 1).SetText(QStringLiteral("the till's note"));
        // Repeat and sound are set on a key of type ktNone here and on a key that keeps its type
        // at (7, 1), so both combinations go through the files.
        Key(0, 4, 1).SetKeyType(ktNone);
        Key(0, 4, 1).SetRepeatKey(true);
        Key(0, 4, 1).Notes()->SetText(QStringLiteral("C1;10;5"));
        // A relative switch. The image gives it back as a switch to a numbered layer, so "next" on
        // the first layer returns as "Switch to layer 2".
        Key(0, 5, 1).SetKeyType(ktGoUp);
        Key(1, 5, 1).SetKeyType(ktGoDown);
        Key(0, 6, 1).SetKeyType(ktTemp3);
        Key(0, 7, 1).SetRepeatKey(true);
        Key(0, 7, 1).Notes()->SetText(QStringLiteral("D1;20;7"));
        Key(0, 8, 1).ReleaseCodes()->SetText(QStringLiteral("+LShift -LShift"));
        layout->KeyGroups()->Add()->SetRect({1, 2, 2, 2});

        // Each of the three tracks is changed in a different way, so settings read back into the
        // wrong track would not go unnoticed.
        TMSR& reader = *Layer(0).MSR();
        reader.SetSendEnter(true);
        reader.SetLockOnErr(true);
        reader.Notes()->SetText(QStringLiteral("E1;5;5"));
        reader.Tracks()->Items(1)->SetEnabled(false);
        reader.Tracks()->Items(0)->Prefix()->SetText(QStringLiteral("+F1 -F1"));
        reader.Tracks()->Items(2)->Suffix()->SetText(QStringLiteral("+Enter -Enter"));

        TKeyPosition& first = *Layer(0).KeyLock()->Items(0);
        first.Codes()->SetText(QStringLiteral("+L -L"));
        first.Notes()->SetText(QStringLiteral("F1;1;1"));
        first.SetLockEnabled(true);
        TKeyPosition& second = *Layer(0).KeyLock()->Items(1);
        // This position switches layers and has codes as well, unlike the first one, which has
        // codes and a sound.
        second.SetPosType(ptGo2);
        second.Codes()->SetText(QStringLiteral("+M -M"));
        second.SetNixdorfEmulation(true);

        // The readers of the first two layers differ in whether they send the code they read. Both
        // get a prefix and registered keys, so these fields are tried under either setting.
        TIButton& lookup = *Layer(0).IButton();
        lookup.SetSendCode(false);
        lookup.Prefix()->SetText(QStringLiteral("+P -P"));
        lookup.DefKey()->SetNumberHex(QStringLiteral("99"));
        lookup.DefKey()->Codes()->SetText(QStringLiteral("+U -U"));
        // The two numbers differ in their last digit only, so a number that is cut short or mixed
        // up with its neighbour shows as a difference.
        for (const char* number : {"01A2", "01A3"}) {
            TIButtonKey* key = lookup.RegKeys()->Add();
            key->SetNumberHex(QString::fromLatin1(number));
            key->SetCodeType(ctGo3);
            key->Codes()->SetText(QStringLiteral("+K -K"));
        }
        TIButton& sender = *Layer(1).IButton();
        sender.Prefix()->SetText(QStringLiteral("+Q -Q"));
        sender.Notes()->SetText(QStringLiteral("G1;2;2"));
        sender.RegKeys()->Add()->SetNumberHex(QStringLiteral("7F"));

        Layer(0).ScrollWheel()->DoubleClick()->Notes()->SetText(QStringLiteral("A1;3;3"));
    }

    // The order of the members matters: the log, the settings and the manager are built with paths
    // or references from those above them. They are destroyed in reverse, so the directory is
    // removed after all that use it.
    QTemporaryDir dir;
    TLogFile log{dir.filePath(QStringLiteral("TestLogs"))};
    TAppSettings settings{dir.filePath(QStringLiteral("test.ini")), log};
    TKeyboardManager manager{QStringLiteral(TASTIX_SOURCE_DATA_DIR), settings, log};
    TKBLayout* layout = nullptr;
};

TEST_F(DiffCommandTest, LayoutFileKeepsEverythingTheComparisonLooksAt) {
    FillEverything();
    Save(*layout, "xml", QStringLiteral("all.xml"));
    // Compared without a scope, so no field is left out: anything the comparison looks at and the
    // XML file loses would appear here as a line.
    EXPECT_EQ(Texts(CompareLayouts(*layout, Read("xml", QStringLiteral("all.xml")))),
              QStringList());
}

TEST_F(DiffCommandTest, BinaryImagesEqualTheLayoutInWhatTheyHold) {
    FillEverything();
    Save(*layout, "xml", QStringLiteral("all.xml"));
    Save(*layout, "bin30", QStringLiteral("all.bin"));
    Save(*layout, "bin28", QStringLiteral("all28.bin"));
    const TKBLayout& xml = Read("xml", QStringLiteral("all.xml"));
    const TKBLayout& bin30 = Read("bin30", QStringLiteral("all.bin"));
    const TKBLayout& bin28 = Read("bin28", QStringLiteral("all28.bin"));

    // The scope limits the comparison to what that image holds. Two images are compared in the
    // scope of the poorer one, which is why bin30 against bin28 uses dsImage28.
    EXPECT_EQ(Texts(CompareLayouts(xml, bin30, dsImage30)), QStringList());
    EXPECT_EQ(Texts(CompareLayouts(xml, bin28, dsImage28)), QStringList());
    EXPECT_EQ(Texts(CompareLayouts(bin30, bin28, dsImage28)), QStringList());

    // Compared whole, the differences are exactly the fields an image cannot hold.
    const std::vector<TLayoutDifference> whole = CompareLayouts(xml, bin30);
    QStringList fields;
    // A field may differ in many places, so each name is collected once. Both lists are sorted
    // afterwards, which leaves the order of the differences out of the check.
    for (const TLayoutDifference& difference : whole) {
        if (!fields.contains(difference.Field))
            fields << difference.Field;
    }
    fields.sort();
    // The check works both ways: a field missing here means that the image loses more than it
    // should, and one too many means that it now holds something it did not. A change to the image
    // format has to be followed here.
    QStringList lost = {QStringLiteral("note"),         QStringLiteral("caption"),
                        QStringLiteral("caption font"), QStringLiteral("caption orientation"),
                        QStringLiteral("background"),   QStringLiteral("image"),
                        QStringLiteral("repeat"),       QStringLiteral("sound"),
                        QStringLiteral("type"),         QStringLiteral("press codes"),
                        QStringLiteral("prefix"),       QStringLiteral("registered keys"),
                        QStringLiteral("number"),       QStringLiteral("codes")};
    lost.sort();
    EXPECT_EQ(fields, lost) << Texts(whole).join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(Texts(whole).contains(QStringLiteral(
        R"(Layer 1, Button (5, 1): type "Switch to next layer" -> "Switch to layer 2")")));
}

TEST_F(DiffCommandTest, ExitCodeTellsEqualDifferentOrFailed) {
    // Saved before the two changes below, while b.xml is saved after them, so the files differ in
    // exactly these two places.
    const QString a = Save(*layout, "xml", QStringLiteral("a.xml"));
    Key(0, 3, 2).PressCodes()->SetText(QStringLiteral("+B -B"));
    Layer(2).KeyLock()->Items(3)->SetNcrEmulation(true);
    const QString b = Save(*layout, "xml", QStringLiteral("b.xml"));

    TResult r = Cli({a, a});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("No differences\n"));

    // Differences give 1 and failures give 2, so a script can tell them apart without reading the
    // output.
    r = Cli({a, b});
    EXPECT_EQ(r.code, 1) << r.err.toStdString();
    EXPECT_EQ(r.out,
              QStringLiteral("Layer 1, Button (3, 2): press codes \"+[ -[ +1 -1 +9 -9 +] -]\" -> "
                             "\"+B -B\"\n"
                             "Layer 3, key lock, position 4: NCR emulation \"no\" -> "
                             "\"yes\"\n"));

    r = Cli({a, Path(QStringLiteral("missing.xml"))});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("missing.xml"))) << r.err.toStdString();
    // The message goes to the error output only, so a failed run cannot be mistaken for a list of
    // differences.
    EXPECT_TRUE(r.out.isEmpty());
}

TEST_F(DiffCommandTest, ImageFieldsLeaveOutWhatTheBinaryFileCannotHold) {
    FillEverything();
    const QString xml = Save(*layout, "xml", QStringLiteral("all.xml"));
    const QString bin = Save(*layout, "bin30", QStringLiteral("all.bin"));
    const QString bin28 = Save(*layout, "bin28", QStringLiteral("all28.bin"));

    // The same two files that differ as a whole are equal once the fields are limited to those of
    // the image.
    EXPECT_EQ(Cli({xml, bin}).code, 1);
    TResult r = Cli({xml, bin, QStringLiteral("--image-fields")});
    EXPECT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
    // The 2.8 image lacks the iButton reader and the wheel, which the 3.0 scope compares.
    EXPECT_EQ(Cli({xml, bin28, QStringLiteral("--image-fields"), QStringLiteral("--format-second"),
                   QStringLiteral("bin28")})
                  .code,
              0);
    // Without --format-second the run fails with 2; it does not report false differences with 1.
    EXPECT_EQ(Cli({xml, bin28, QStringLiteral("--image-fields")}).code, 2); // read as 3.0
}

TEST_F(DiffCommandTest, JsonListsEachDifferenceWithItsParts) {
    const QString a = Save(*layout, "xml", QStringLiteral("a.xml"));
    // The rectangle is left, top, right, bottom: columns 3 to 4 in row 4, reported as
    // "(3,4)-(4,4)".
    layout->KeyGroups()->Add()->SetRect({3, 4, 4, 4});
    Key(1, 16, 8).SetKeyType(ktGo1);
    const QString b = Save(*layout, "xml", QStringLiteral("b.xml"));

    const TResult r = Cli({a, b, QStringLiteral("--json")});
    EXPECT_EQ(r.code, 1);
    const QJsonArray array = QJsonDocument::fromJson(r.out.toUtf8()).array();
    // Two changes make three entries: the new group, the type of the key, and the press codes that
    // the key loses with its new type.
    ASSERT_EQ(array.size(), 3);
    EXPECT_EQ(array.at(0).toObject().value(QStringLiteral("second")).toString(),
              QStringLiteral("(3,4)-(4,4)"));
    const QJsonObject type = array.at(1).toObject();
    // The layer counts from 1 in JSON as well: Key(1, 16, 8) is on layer 2.
    EXPECT_EQ(type.value(QStringLiteral("layer")).toInt(), 2);
    EXPECT_EQ(type.value(QStringLiteral("column")).toInt(), 16);
    EXPECT_EQ(type.value(QStringLiteral("row")).toInt(), 8);
    EXPECT_EQ(type.value(QStringLiteral("field")).toString(), QStringLiteral("type"));
    EXPECT_EQ(type.value(QStringLiteral("first")).toString(), QStringLiteral("Macro"));
    EXPECT_EQ(type.value(QStringLiteral("second")).toString(), QStringLiteral("Switch to layer 1"));
    // A layer switch sends no codes, so the file keeps none for it.
    EXPECT_EQ(array.at(2).toObject().value(QStringLiteral("field")).toString(),
              QStringLiteral("press codes"));
}

TEST_F(DiffCommandTest, HelpSaysWhatABinaryImageCannotHold) {
    const TResult r = Cli({QStringLiteral("--help")});
    EXPECT_EQ(r.code, 0);
    // Only a few phrases are looked for, so the rest of the help text can be reworded freely.
    for (const char* text :
         {"A binary image cannot hold", "picture", "--image-fields", "hold no iButton reader"})
        EXPECT_TRUE(r.out.contains(QString::fromLatin1(text))) << text;
}

} // namespace
