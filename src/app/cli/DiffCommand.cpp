/*
 * Compares two keyboard layouts, each taken from a file or from a keyboard, and prints the
 * differences as text lines or as a JSON array. Run settles the two names, opens the device list
 * only when a name stands for a keyboard, and hands over to Compare. Compare checks the file
 * names, reads each side through ReadSide, chooses how much of the layouts counts and passes them
 * to CompareLayouts. The sides only point to their layouts, so the keyboard batches must outlive
 * the comparison.
 */
#include "app/cli/CliBatchRun.h"
#include "app/cli/CliCommand.h"
#include "app/cli/CliContext.h"
#include "app/cli/CliDevice.h"
#include "app/cli/CliDevices.h"
#include "formats/BinLayout30.h"
#include "formats/BinLayoutFormat.h"
#include "manager/KeyboardLayoutScope.h"
#include "manager/KeyboardManager.h"
#include "model/KBLayout.h"
#include "model/LayoutDiff.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

namespace {

// Marks a side as a keyboard. Its 7 characters are cut off again with mid(), so "device:2" yields
// "2".
const QString DevicePrefix = QStringLiteral("device:");

// What both files can hold as images: what the more limited of the binary images holds.
TDiffScope ImageScope(const TKBLayoutFormat& a, const TKBLayoutFormat& b) {
    // True for binary formats other than TBinLayout30. A format that is not binary fails the first
    // cast and so counts as dsImage30.
    const auto older = [](const TKBLayoutFormat& format) {
        return dynamic_cast<const TBinLayoutFormat*>(&format) &&
               !dynamic_cast<const TBinLayout30*>(&format);
    };
    return older(a) || older(b) ? dsImage28 : dsImage30;
}

// The "text" member repeats the line of the plain output, next to the separate parts it is made
// of.
QJsonObject DifferenceJson(const TLayoutDifference& difference) {
    return {
        {QStringLiteral("layer"), difference.Layer},
        {QStringLiteral("place"), difference.Place},
        {QStringLiteral("column"), difference.Col},
        {QStringLiteral("row"), difference.Row},
        {QStringLiteral("field"), difference.Field},
        {QStringLiteral("first"), difference.FirstValue},
        {QStringLiteral("second"), difference.SecondValue},
        {QStringLiteral("text"), difference.Text()},
    };
}

class TDiffCommand : public TCliCommand {
public:
    QString Name() const override { return QStringLiteral("diff"); }
    QString Summary() const override { return QStringLiteral("Compare two layouts"); }
    int ArgumentCount() const override { return 2; }
    // "diff FILE --device D" compares the file with what the keyboard holds.
    int MinArgumentCount() const override { return 1; }

    void AddOptions(QCommandLineParser& parser) const override {
        parser.setApplicationDescription(QStringLiteral(
            "Compares two layouts field by field and prints one line per difference, naming the\n"
            "layer, the key by column and row as the window names it, or the section, the field "
            "and\n"
            "both values (key lock positions are counted from 1):\n"
            "  Layer 1, Button (3, 2): press codes \"+A -A\" -> \"+B -B\"\n"
            "Keys are matched by their cell, key groups by their cells. Exit code 0 when the "
            "layouts\n"
            "are equal, 1 when they differ, 2 when a file cannot be read.\n"
            "\n"
            "A binary image cannot hold everything a layout file holds: each key's note and "
            "picture\n"
            "(caption, font, image, background), the sound and repeat flag of unassigned keys, "
            "the\n"
            "keys of a group other than its top-left one (when that one is assigned), the codes "
            "of\n"
            "keys and key lock positions that switch layers, the reader's prefix and suffix of\n"
            "tracks the model lacks, the iButton reader's keys while it sends the key data and "
            "its\n"
            "prefix, suffix and sound while it looks keys up, and the default iButton key's "
            "number;\n"
            "\"Switch to next layer\" becomes the switch to the layer it leads to. Images of "
            "program\n"
            "2.8 and 1.3 hold no iButton reader and no scroll wheel. --image-fields leaves all "
            "that\n"
            "out.\n"
            "\n"
            "Either side may be device:D, the layout a keyboard holds (D as for --device of the\n"
            "device commands); a keyboard holds an image, so then only what its image holds is\n"
            "compared. \"diff FILE --device D\" is \"diff FILE device:D\"."));
        parser.addPositionalArgument(QStringLiteral("first"),
                                     QStringLiteral("Layout file, or device:D."));
        parser.addPositionalArgument(QStringLiteral("second"),
                                     QStringLiteral("Layout file, or device:D."),
                                     QStringLiteral("[second]"));
        parser.addOption({QStringLiteral("device"),
                          QStringLiteral("Compare the first layout with the one this keyboard "
                                         "holds (D as for the device commands)."),
                          QStringLiteral("D")});
        parser.addOption(
            {QStringLiteral("image-fields"),
             QStringLiteral("Compare only what a binary image holds (that of the older "
                            "program when one file is a bin28 or bin13 image).")});
        parser.addOption({QStringLiteral("json"),
                          QStringLiteral("Print the differences as a JSON array of objects.")});
        // Compare looks these two options up by the same names, one for each side, so a rename has
        // to be made in both places.
        parser.addOption(
            FormatOption(QStringLiteral("format-first"), QStringLiteral("the first file")));
        parser.addOption(
            FormatOption(QStringLiteral("format-second"), QStringLiteral("the second file")));
    }

    // Compare calls Names again; it depends on the parser alone, so both calls give the same pair.
    // Calling it here makes a wrong combination of arguments fail before a device list is made.
    int Run(TCliContext& context, const QCommandLineParser& parser) const override {
        const TNames names = Names(parser);
        const QString& firstName = names.First;
        const QString& secondName = names.Second;
        QStringList deviceTexts;
        for (const QString& name : {firstName, secondName})
            if (name.startsWith(DevicePrefix))
                deviceTexts << name.mid(DevicePrefix.size());
        // The null pointer is allowed here because ReadSide uses devices only for a name with the
        // prefix, and neither name has it.
        if (deviceTexts.isEmpty())
            return Compare(context, parser, nullptr);
        // The keyboards join the device list before anything else asks for it.
        TCliDevices devices(context, deviceTexts, false);
        // The code is kept so that SaveSimulators runs after the reads, for code 0 and code 1
        // alike. An exception from Compare passes it by.
        const int code = Compare(context, parser, &devices);
        devices.SaveSimulators();
        return code;
    }

private:
    struct TNames {
        QString First;
        QString Second;
    };

    // The two sides: two arguments, or one and the keyboard of --device.
    static TNames Names(const QCommandLineParser& parser) {
        // Entry 0 is the name of the command, so "diff A B" has three entries and the sides are
        // entries 1 and 2.
        const QStringList arguments = parser.positionalArguments();
        const bool device = parser.isSet(QStringLiteral("device"));
        // The second side must come from exactly one place. "diff A B" compares false with true
        // and "diff A --device D" true with false, so both pass; "diff A B --device D" and "diff
        // A" give equal values and throw.
        if (device == (arguments.size() == 3))
            throw EError(device ? QStringLiteral("diff: give one layout file with --device")
                                : QStringLiteral("diff: missing argument; see \"tastix-cli diff "
                                                 "--help\""));
        // The option is rewritten in the prefixed form: "diff A --device 2" becomes A and
        // "device:2", so the later steps know one notation only.
        return {arguments.at(1),
                device ? DevicePrefix + parser.value(QStringLiteral("device")) : arguments.at(2)};
    }

    // A layout file, or what the keyboard holds for "device:D".
    struct TSide {
        // Not owned: points into the context for a file, into a batch in reads for a keyboard.
        const TKBLayout* Layout = nullptr;
        TDiffScope Scope = dsImage30;
        bool IsDevice = false;
    };

    // Reads one side and notes the image scope that fits it. A batch made for a keyboard goes into
    // reads, because the returned side points into it. devices must not be null when the name has
    // the prefix.
    static TSide ReadSide(TCliContext& context, const QCommandLineParser& parser,
                          const QString& name, const QString& option, TCliDevices* devices,
                          std::vector<std::unique_ptr<TKeyboardBatch>>& reads) {
        TSide side;
        if (!name.startsWith(DevicePrefix)) {
            const TKBLayoutFormat& format = context.Format(name, parser, option);
            side.Scope = ImageScope(format, format);
            side.Layout = &context.LoadLayout(name, parser, option);
            return side;
        }
        const IKeyboardDevicePtr device =
            FindCliDevice(devices->Manager(), name.mid(DevicePrefix.size()), {});
        // Batches are held by pointer so that each keeps its address: when the second side makes
        // the vector grow, the layout pointer of the first stays valid.
        reads.push_back(std::make_unique<TKeyboardBatch>(devices->Manager(),
                                                         std::vector<IKeyboardDevicePtr>{device}));
        TKeyboardBatch& batch = *reads.back();
        RunCliBatch(
            batch, [](TKeyboardManager& manager, TKBLayout& read) { manager.ReadLayout(read); },
            context.Err(), false);
        // The batch was made with one device, hence index 0 here and below. A read that did not
        // succeed ends the command before anything is compared.
        const TKeyboardBatch::TResult result = batch.Result(0);
        if (result.State != osSucceeded)
            throw EError(QStringLiteral("%1: %2").arg(result.Device, result.Message));
        side.Layout = &batch.Layout(0);
        // The scope depends on the program version in the layout just read, so this has to follow
        // the batch run.
        side.Scope = KeyboardLayoutScope(batch.Manager(0), side.Layout->ProgramVersion());
        side.IsDevice = true;
        return side;
    }

    static int Compare(TCliContext& context, const QCommandLineParser& parser,
                       TCliDevices* devices) {
        const TNames names = Names(parser);
        const QString& firstName = names.First;
        const QString& secondName = names.Second;
        const QString firstOption = QStringLiteral("format-first");
        const QString secondOption = QStringLiteral("format-second");
        // Both file names are checked before anything is read.
        for (const auto& [name, option] :
             {std::pair{firstName, firstOption}, std::pair{secondName, secondOption}})
            if (!name.startsWith(DevicePrefix))
                context.Format(name, parser, option);
        std::vector<std::unique_ptr<TKeyboardBatch>> reads;
        const TSide first = ReadSide(context, parser, firstName, firstOption, devices, reads);
        const TSide second = ReadSide(context, parser, secondName, secondOption, devices, reads);
        // A keyboard holds an image: compared with one, only what the image holds counts.
        const bool imageFields =
            parser.isSet(QStringLiteral("image-fields")) || first.IsDevice || second.IsDevice;
        // std::max picks the more limited scope only as long as dsImage28 has a higher value than
        // dsImage30 in TDiffScope. An older binary image against a TBinLayout30 one is then
        // compared as dsImage28. Without image fields the scopes of the sides are ignored.
        const TDiffScope scope = imageFields ? std::max(first.Scope, second.Scope) : dsLayoutFile;
        const std::vector<TLayoutDifference> differences =
            CompareLayouts(*first.Layout, *second.Layout, scope);

        QTextStream& out = context.Out();
        if (parser.isSet(QStringLiteral("json"))) {
            QJsonArray array;
            for (const TLayoutDifference& difference : differences)
                array.append(DifferenceJson(difference));
            // The indented form ends with its own line break. Equal layouts print an empty array
            // here instead of "No differences", so the output stays JSON.
            out << QJsonDocument(array).toJson(QJsonDocument::Indented);
        } else if (differences.empty()) {
            out << "No differences\n";
        } else {
            for (const TLayoutDifference& difference : differences)
                out << difference.Text() << '\n';
        }
        return differences.empty() ? 0 : 1;
    }
};

} // namespace

std::unique_ptr<TCliCommand> MakeDiffCommand() {
    return std::make_unique<TDiffCommand>();
}
