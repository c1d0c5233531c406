/*
 * Runs the tool's file commands from outside and checks what a script would rely on: exit code,
 * text on each stream, and the files left behind. The codes expected are 0 for success, also with
 * warnings, 1 when check finds problems in a layout, and 2 for an error. Input mostly comes from
 * the fixture's manager or from an earlier run of the tool, and written layouts are opened again
 * with that manager or by their version word, so a result is not judged by the tool's word alone.
 */
#include "CliFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

// The usage and help tests walk this list, so a new command is covered by them once its name is
// added here.
const char* const AllCommandNames[] = {
    "models",      "new",           "check",        "convert",        "show",
    "test-layout", "devices",       "info",         "read-layout",    "write-layout",
    "read-memory", "read-firmware", "write-memory", "write-firmware", "mode",
    "play"};

// Reads the version a binary image declares. The word at offset 0 holds the position of the
// version word: with bytes 10 00 at the start, the version is read at offset 16, where 0B 02 gives
// 0x020B. The image must be long enough for both words. A file that cannot be opened gives 0,
// which matches none of the versions expected here.
quint16 ImageVersion(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray image = file.readAll();
    const auto word = [&](qsizetype at) {
        // Low byte first. The casts to quint8 stop a byte of 0x80 or more from being sign-extended
        // and spoiling the high half; the shift binds tighter than the OR.
        return static_cast<quint16>(static_cast<quint8>(image.at(at)) |
                                    static_cast<quint8>(image.at(at + 1)) << 8);
    };
    return word(word(0));
}

} // namespace

TEST_F(CliTest, WithoutCommandPrintsVersionAndUsage) {
    // Cli still adds its options, so this is a run with options but no command; it counts as a
    // success and prints to stdout.
    const TResult r = Cli({});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("Tastix ")));
    for (const char* command : AllCommandNames)
        EXPECT_TRUE(r.out.contains(QLatin1String(command))) << command;
}

TEST_F(CliTest, EveryCommandHasHelp) {
    for (const char* command : AllCommandNames) {
        const QString name = QLatin1String(command);
        // Both spellings must give help. The list includes the device commands, so their help has
        // to come without a --device option.
        for (const QStringList& args : {QStringList{name, QStringLiteral("--help")},
                                        QStringList{QStringLiteral("help"), name}}) {
            const TResult r = Cli(args);
            EXPECT_EQ(r.code, 0) << command;
            EXPECT_TRUE(r.out.contains(QStringLiteral("Usage:"))) << command;
            EXPECT_TRUE(r.out.contains(name)) << command;
            EXPECT_TRUE(r.out.contains(QStringLiteral("--data"))) << command;
        }
    }
}

TEST_F(CliTest, ErrorsGoToStderrWithExitCode2) {
    const QString sample = WriteSampleLayout();
    QFile garbage(Path(QStringLiteral("garbage.xml")));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("this is no layout");
    garbage.close();
    // This folder exists but holds no keyboard definitions, while "nowhere" below is never
    // created; the two cases expect different messages.
    QDir().mkpath(Path(QStringLiteral("empty")));

    // Each message is a fragment looked for anywhere in stderr, which leaves room for the
    // program's prefix and for paths that change with the temporary folder.
    const struct {
        QStringList args;
        const char* message;
    } cases[] = {
        {{QStringLiteral("frobnicate")}, "Unknown command \"frobnicate\""},
        {{QStringLiteral("models"), QStringLiteral("--bogus")}, "Unknown option 'bogus'"},
        {{QStringLiteral("new")}, "new: missing argument"},
        {{QStringLiteral("new"), Path(QStringLiteral("a.xml")), QStringLiteral("b")},
         "new: unexpected argument \"b\""},
        {{QStringLiteral("new"), Path(QStringLiteral("a.txt"))}, "Cannot tell the format of"},
        {{QStringLiteral("new"), Path(QStringLiteral("a.xml")), QStringLiteral("--format"),
          QStringLiteral("bin99")},
         "Unknown format \"bin99\""},
        {{QStringLiteral("new"), Path(QStringLiteral("a.xml")), QStringLiteral("--model"),
          QStringLiteral("77")},
         "Keyboard description not found, ID=\"77\""},
        {{QStringLiteral("test-layout"), Path(QStringLiteral("a.xml")), QStringLiteral("--model"),
          QStringLiteral("x")},
         "Invalid model ID \"x\""},
        {{QStringLiteral("check"), Path(QStringLiteral("missing.xml"))}, "missing.xml"},
        {{QStringLiteral("convert"), Path(QStringLiteral("garbage.xml")),
          Path(QStringLiteral("a.bin"))},
         ""},
        {{QStringLiteral("show"), sample, QStringLiteral("--layer"), QStringLiteral("5")},
         "Invalid layer \"5\": the layout has layers 1 to 4"},
        {{QStringLiteral("models"), QStringLiteral("--data"), Path(QStringLiteral("nowhere"))},
         "Data folder"},
        {{QStringLiteral("models"), QStringLiteral("--data"), Path(QStringLiteral("empty"))},
         "No keyboard definitions exists"},
    };
    // An error must leave stdout empty, so that a script reading it never takes a message for
    // data.
    for (const auto& c : cases) {
        const TResult r = Cli(c.args);
        const std::string args = c.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(r.code, 2) << args;
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("tastix-cli: ")))
            << args << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String(c.message))) << args << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << args;
    }
    // A failed conversion writes nothing.
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("a.bin"))));
    // Several failing new and test-layout cases name a.xml as their target, so this one check
    // covers them together.
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("a.xml"))));
}

TEST_F(CliTest, ModelsListsEveryModel) {
    const TResult r = Cli({QStringLiteral("models")});
    EXPECT_EQ(r.code, 0);
    const QStringList lines = Lines(r.out);
    // Five models, yet the last has ID 6: an ID is not a position in the list.
    ASSERT_EQ(lines.size(), 5);
    // Fields are separated by tabs: ID, name, columns by rows, layers.
    EXPECT_EQ(lines.first(), QStringLiteral("1\tKB-64 with reader, 64 keys\t8x8\t4 layers"));
    EXPECT_EQ(lines.last(), QStringLiteral("6\tKB-60W with scroll wheel, 60 keys\t12x5\t2 layers"));

    const TResult json = Cli({QStringLiteral("models"), QStringLiteral("--json")});
    EXPECT_EQ(json.code, 0);
    const QJsonArray models = QJsonDocument::fromJson(json.out.toUtf8()).array();
    // Text that is not valid JSON parses to an empty array and stops here, before first() needs an
    // element.
    ASSERT_EQ(models.size(), 5);
    const QJsonObject first = models.first().toObject();
    EXPECT_EQ(first.value(QStringLiteral("id")).toInt(), 1);
    EXPECT_EQ(first.value(QStringLiteral("name")).toString(),
              QStringLiteral("KB-64 with reader, 64 keys"));
    EXPECT_EQ(first.value(QStringLiteral("width")).toInt(), 8);
    EXPECT_EQ(first.value(QStringLiteral("layers")).toInt(), 4);
    EXPECT_EQ(first.value(QStringLiteral("keys")).toInt(), 64);
}

TEST_F(CliTest, DataBesideTheProgramIsFoundWithoutDataOption) {
    // CliRaw, because Cli would add --data. Settings and log are still named, to keep them in the
    // test's folder.
    const TResult r = CliRaw({QStringLiteral("models"), QStringLiteral("--settings"),
                              Path(QStringLiteral("tastix.ini")), QStringLiteral("--log-dir"),
                              Path(QStringLiteral("Logs"))});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(Lines(r.out).size(), 5);
}

TEST_F(CliTest, MissingCodeTablesAreAWarningOnly) {
    const QString data = Path(QStringLiteral("Data"));
    // The folder gets a single keyboard definition and nothing else, so the code tables cannot be
    // loaded from it.
    QDir().mkpath(data + QStringLiteral("/Keyboards"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TASTIX_SOURCE_DATA_DIR "/Keyboards/KB40.xml"),
                            data + QStringLiteral("/Keyboards/KB40.xml")));
    const QString out = Path(QStringLiteral("t.xml"));
    const TResult r = Cli({QStringLiteral("test-layout"), out, QStringLiteral("--data"), data});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("warning: LoadCodeTables: "))) << r.err.toStdString();
    // The layout written without the tables must also pass check without them.
    EXPECT_EQ(Cli({QStringLiteral("check"), out, QStringLiteral("--data"), data}).code, 0);
}

TEST_F(CliTest, NewWritesAnEmptyValidLayout) {
    const QString out = Path(QStringLiteral("new.xml"));
    EXPECT_EQ(
        Cli({QStringLiteral("new"), out, QStringLiteral("--model"), QStringLiteral("2")}).code, 0);
    EXPECT_EQ(Read(out, 0).KeyboardID(), 2);

    const TResult check = Cli({QStringLiteral("check"), out});
    EXPECT_EQ(check.code, 0);
    // The size of the image for the newest program, as the status bar of a document says it.
    static const QRegularExpression imageLine(
        QStringLiteral("^Image: (\\d{1,3}(,\\d{3})*) bytes$"));
    const QStringList lines = check.out.split(u'\n', Qt::SkipEmptyParts);
    // Exactly two lines: the verdict and the image size.
    ASSERT_EQ(lines.size(), 2) << check.out.toStdString();
    EXPECT_EQ(lines.first(), QStringLiteral("No errors"));
    const QRegularExpressionMatch image = imageLine.match(lines.last());
    ASSERT_TRUE(image.hasMatch()) << lines.last().toStdString();
    const TResult json = Cli({QStringLiteral("check"), out, QStringLiteral("--json")});
    EXPECT_EQ(json.code, 0);
    const QJsonObject result = QJsonDocument::fromJson(json.out.toUtf8()).object();
    EXPECT_TRUE(result[QLatin1String("messages")].toArray().isEmpty());
    // The JSON number has no commas, so they are removed before comparing. A missing field becomes
    // -1, which a size read from digits cannot equal.
    EXPECT_EQ(result[QLatin1String("image_bytes")].toInt(-1),
              image.captured(1).remove(u',').toInt());

    // Without --model the KeyboardID setting decides: 1 when there is no settings file.
    const QString bin = Path(QStringLiteral("new.bin"));
    // No --format here: the .bin ending selects the binary format, and the version word shows it
    // is the 3.0 one.
    EXPECT_EQ(Cli({QStringLiteral("new"), bin}).code, 0);
    EXPECT_EQ(ImageVersion(bin), 0x020B);
    EXPECT_EQ(Read(bin, 2).KeyboardID(), 1);
}

TEST_F(CliTest, CheckReportsEveryProblem) {
    const QString sample = WriteSampleLayout();
    const QString message =
        QStringLiteral("Layer 1. Button (1, 1).  Scancode +A: No release scancode defined");
    const TResult r = Cli({QStringLiteral("check"), sample});
    // Problems in a layout give 1, apart from the 2 of a run that could not do its work.
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.out.startsWith(message + QLatin1Char('\n'))) << r.out.toStdString();
    const TResult json = Cli({QStringLiteral("check"), sample, QStringLiteral("--json")});
    EXPECT_EQ(json.code, 1);
    const QJsonObject result = QJsonDocument::fromJson(json.out.toUtf8()).object();
    // The whole array is compared, so the sample must yield this one message. Key (1, 2) adds
    // none, as its press and release codes are each balanced.
    EXPECT_EQ(result[QLatin1String("messages")].toArray(), QJsonArray({message}));
    // The size is reported even when there are problems.
    EXPECT_GT(result[QLatin1String("image_bytes")].toInt(), 0);
}

TEST_F(CliTest, ConvertWritesEveryFormatWithItsVersion) {
    const QString sample = WriteSampleLayout();
    // Without a --to value the .bin ending leads to version 0x020B, the same as bin30. The last
    // row shows that format names ignore case and that --to works with an ending such as .dat.
    const struct {
        const char* file;
        const char* to;
        quint16 version;
    } cases[] = {{"s13.bin", "bin13", 0x0100},
                 {"s28.bin", "bin28", 0x0200},
                 {"s30.bin", "bin30", 0x020B},
                 {"s30b.bin", nullptr, 0x020B},
                 {"s30.dat", "BIN30", 0x020B}};
    for (const auto& c : cases) {
        const QString out = Path(QLatin1String(c.file));
        QStringList args{QStringLiteral("convert"), sample, out};
        if (c.to)
            args << QStringLiteral("--to") << QLatin1String(c.to);
        const TResult r = Cli(args);
        EXPECT_EQ(r.code, 0) << c.file << r.err.toStdString();
        EXPECT_EQ(ImageVersion(out), c.version) << c.file;
    }

    // Back to XML: the key content survives the binary image.
    const QString back = Path(QStringLiteral("back.xml"));
    // The output format follows from the .xml ending; --from describes the input alone.
    EXPECT_EQ(Cli({QStringLiteral("convert"), Path(QStringLiteral("s28.bin")), back,
                   QStringLiteral("--from"), QStringLiteral("bin28")})
                  .code,
              0);
    TKBLayout& layout = Read(back, 0);
    EXPECT_EQ(layout.Layers()->Items(0)->KeyByPos(1, 2)->PressCodes()->GetText(),
              QStringLiteral("+LShift +B -B -LShift"));
    // Key (2, 1) has no codes of its own, so its type must survive as well.
    EXPECT_EQ(layout.Layers()->Items(0)->KeyByPos(2, 1)->KeyType(), ktGo2);
}

// What a file holds decides between XML and binary, whatever its name or --from says.
TEST_F(CliTest, ConvertReadsXmlOrBinaryByWhatTheFileHolds) {
    const QString sample = WriteSampleLayout();
    // A binary image under an .xml name, converted below without --from: going by the name would
    // read it as XML.
    const QString image = Path(QStringLiteral("image.xml"));
    ASSERT_EQ(Cli({QStringLiteral("convert"), sample, image, QStringLiteral("--to"),
                   QStringLiteral("bin30")})
                  .code,
              0);
    const QString back = Path(QStringLiteral("back.xml"));
    const TResult fromImage = Cli({QStringLiteral("convert"), image, back});
    EXPECT_EQ(fromImage.code, 0) << fromImage.err.toStdString();
    EXPECT_EQ(Read(back, 0).Layers()->Items(0)->KeyByPos(1, 2)->PressCodes()->GetText(),
              QStringLiteral("+LShift +B -B -LShift"));

    const QString again = Path(QStringLiteral("again.bin"));
    // The opposite case: the input is XML although --from says bin28.
    const TResult fromXml = Cli({QStringLiteral("convert"), sample, again, QStringLiteral("--from"),
                                 QStringLiteral("bin28")});
    EXPECT_EQ(fromXml.code, 0) << fromXml.err.toStdString();
    // The wrong --from does not carry over to the output either: bin28 would have given 0x0200.
    EXPECT_EQ(ImageVersion(again), 0x020B);
}

TEST_F(CliTest, ShowDrawsTheGridAndTheSections) {
    const QString sample = WriteSampleLayout();
    const TResult r = Cli({QStringLiteral("show"), sample});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    const QStringList lines = Lines(r.out);
    // Lines drops blank lines, so the first key row is the third non-blank line after the layer's
    // title.
    const QString firstRow = lines.at(lines.indexOf(QStringLiteral("Layer 1 of 4")) + 3);
    // Item 0 is what stands before the first bar, so the item number equals the key's column.
    const QStringList cells = firstRow.split(QLatin1Char('|'));
    ASSERT_GE(cells.size(), 8) << firstRow.toStdString();
    EXPECT_EQ(cells.at(1).trimmed(), QStringLiteral("+A")); // unbalanced: full form
    EXPECT_EQ(cells.at(2).trimmed(), QStringLiteral("\u21912"));
    EXPECT_EQ(cells.at(3).trimmed(), QStringLiteral("\u2191\u21933"));
    EXPECT_EQ(cells.at(4).trimmed(), QStringLiteral("\u2193"));
    // Column 6 belongs to the group that starts in column 5, and its cell shows "=" instead of
    // codes of its own.
    EXPECT_EQ(cells.at(6).trimmed(), QStringLiteral("="));
    // Key (1, 2) in short form: +LShift +B -B -LShift becomes LShift+B, and the release codes +C
    // -C follow the ^ as C.
    EXPECT_TRUE(r.out.contains(QStringLiteral("LShift+B^C"))) << r.out.toStdString();
    for (const char* text :
         {"Layer 4 of 4", "Magnetic stripe reader:", "Track 3:", "Key lock:", "Position 5:",
          "iButton reader:", "Scroll wheel:", "Double click:", "Key groups: (5,1)-(6,2)"})
        EXPECT_TRUE(r.out.contains(QLatin1String(text))) << text;
    // Key lock positions are counted from 1, as the key lock dialog lists them.
    EXPECT_TRUE(r.out.contains(QLatin1String("Position 1: "))) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains(QLatin1String("Position 0: "))) << r.out.toStdString();

    // With --layer the other layers are left out, and the title still gives the total of four.
    const TResult one =
        Cli({QStringLiteral("show"), sample, QStringLiteral("--layer"), QStringLiteral("2")});
    EXPECT_EQ(one.code, 0);
    EXPECT_TRUE(one.out.contains(QStringLiteral("Layer 2 of 4")));
    EXPECT_FALSE(one.out.contains(QStringLiteral("Layer 1 of 4")));
}

TEST_F(CliTest, ShowFitsIn120ColumnsForTheWidestModel) {
    const QString out = Path(QStringLiteral("wide.bin"));
    ASSERT_EQ(
        Cli({QStringLiteral("test-layout"), out, QStringLiteral("--model"), QStringLiteral("5")})
            .code,
        0);
    // The input is a binary image, so show must read that as well as XML.
    const TResult r = Cli({QStringLiteral("show"), out});
    EXPECT_EQ(r.code, 0);
    for (const QString& line : Lines(r.out))
        EXPECT_LE(line.size(), 120) << line.toStdString();
    // A cut cell is named as the window names the key.
    EXPECT_TRUE(r.out.contains(QStringLiteral("Button (16, 8) [ 1 2 8 ]"))) << r.out.toStdString();
}

TEST_F(CliTest, TestLayoutNumbersTheKeys) {
    const QString out = Path(QStringLiteral("test.xml"));
    EXPECT_EQ(
        Cli({QStringLiteral("test-layout"), out, QStringLiteral("--model"), QStringLiteral("2")})
            .code,
        0);
    TKBLayout& layout = Read(out, 0);
    EXPECT_EQ(layout.KeyboardID(), 2);
    // Index 1 is the second layer, and index 11 its twelfth key, which types its number in
    // brackets: [12].
    const TKeys* keys = layout.Layers()->Items(1)->Keys();
    EXPECT_EQ(keys->Items(11)->PressCodes()->GetText(), QStringLiteral("+[ -[ +1 -1 +2 -2 +] -]"));
    // The codes come in press and release pairs, so check has nothing to report.
    EXPECT_EQ(Cli({QStringLiteral("check"), out}).code, 0);
}

// convert names, one line a kind, what the format written drops, and writes all the same;
// --strict writes nothing.
TEST_F(CliTest, ConvertWarnsOfWhatTheFormatDropsAndStrictRefuses) {
    TKBLayout* layout = Manager().CreateLayout(); // KB-64: six key lock positions
    TLayer* layer = layout->Layers()->Items(0);
    // Two keys with a note, to show that the warning counts keys instead of repeating itself for
    // each.
    layer->KeyByPos(1, 1)->SetText(QStringLiteral("note"));
    layer->KeyByPos(2, 1)->SetText(QStringLiteral("note"));
    // Two more than the model's six positions; these are the two the second warning counts.
    layer->KeyLock()->SetCount(8);
    const QString in = Path(QStringLiteral("lossy.xml"));
    Manager().SaveLayout(*layout, 0, in);

    const QString image = Path(QStringLiteral("lossy.bin"));
    const TResult lossy = Cli({QStringLiteral("convert"), in, image});
    EXPECT_EQ(lossy.code, 0) << lossy.err.toStdString();
    // The complete stderr is compared, so a further warning, or a different order, fails the test.
    EXPECT_EQ(
        Lines(lossy.err),
        (QStringList{QStringLiteral("tastix-cli: warning: %1: 2 keys lose their note").arg(image),
                     QStringLiteral("tastix-cli: warning: %1: 2 key lock positions beyond "
                                    "the model's count are lost")
                         .arg(image)}));
    // The image holds the model's six positions, as the warning said, and the file was written
    // despite the loss.
    EXPECT_EQ(Read(image, 2).Layers()->Items(0)->KeyLock()->Count(), 6);

    const QString strictImage = Path(QStringLiteral("strict.bin"));
    const TResult strict =
        Cli({QStringLiteral("convert"), in, strictImage, QStringLiteral("--strict")});
    EXPECT_EQ(strict.code, 2);
    // The same two warnings and then the refusal.
    EXPECT_EQ(Lines(strict.err).size(), 3) << strict.err.toStdString();
    EXPECT_TRUE(strict.err.contains(QStringLiteral("not written"))) << strict.err.toStdString();
    EXPECT_FALSE(QFile::exists(strictImage));

    // XML keeps it all: no warning, also with --strict.
    const TResult xml = Cli({QStringLiteral("convert"), in, Path(QStringLiteral("same.xml")),
                             QStringLiteral("--strict")});
    // --strict refuses on loss, not as such: nothing is dropped here, so the run succeeds in
    // silence.
    EXPECT_EQ(xml.code, 0) << xml.err.toStdString();
    EXPECT_TRUE(xml.err.isEmpty()) << xml.err.toStdString();
}
