#include "app/cli/CliCommand.h"
#include "app/cli/CliContext.h"
#include "formats/BinLayout30.h"
#include "formats/BinLayoutFormat.h"
#include "model/KBLayout.h"
#include "model/LayoutDiff.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// What both files can hold: everything for layout files, else what the more limited of the
// binary images holds.
TDiffScope ImageScope(const TKBLayoutFormat& a, const TKBLayoutFormat& b) {
    const auto older = [](const TKBLayoutFormat& format) {
        return dynamic_cast<const TBinLayoutFormat*>(&format) &&
               !dynamic_cast<const TBinLayout30*>(&format);
    };
    return older(a) || older(b) ? dsImage28 : dsImage30;
}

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

    void AddOptions(QCommandLineParser& parser) const override {
        parser.setApplicationDescription(QStringLiteral(
            "Compares two layouts field by field and prints one line per difference, naming the\n"
            "layer, the key by row and column or the section, the field and both values:\n"
            "  Layer 1, key R2C3: press codes \"+A -A\" -> \"+B -B\"\n"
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
            "out."));
        parser.addPositionalArgument(QStringLiteral("first"), QStringLiteral("Layout file."));
        parser.addPositionalArgument(QStringLiteral("second"), QStringLiteral("Layout file."));
        parser.addOption(
            {QStringLiteral("image-fields"),
             QStringLiteral("Compare only what a binary image holds (that of the older "
                            "program when one file is a bin28 or bin13 image).")});
        parser.addOption({QStringLiteral("json"),
                          QStringLiteral("Print the differences as a JSON array of objects.")});
        parser.addOption(
            FormatOption(QStringLiteral("format-first"), QStringLiteral("the first file")));
        parser.addOption(
            FormatOption(QStringLiteral("format-second"), QStringLiteral("the second file")));
    }

    int Run(TCliContext& context, const QCommandLineParser& parser) const override {
        const QString firstName = parser.positionalArguments().at(1);
        const QString secondName = parser.positionalArguments().at(2);
        const QString firstOption = QStringLiteral("format-first");
        const QString secondOption = QStringLiteral("format-second");
        // Both names are checked before anything is read.
        const TKBLayoutFormat& firstFormat = context.Format(firstName, parser, firstOption);
        const TKBLayoutFormat& secondFormat = context.Format(secondName, parser, secondOption);
        const TDiffScope scope = parser.isSet(QStringLiteral("image-fields"))
                                     ? ImageScope(firstFormat, secondFormat)
                                     : dsLayoutFile;
        const TKBLayout& first = context.LoadLayout(firstName, parser, firstOption);
        const TKBLayout& second = context.LoadLayout(secondName, parser, secondOption);
        const std::vector<TLayoutDifference> differences = CompareLayouts(first, second, scope);

        QTextStream& out = context.Out();
        if (parser.isSet(QStringLiteral("json"))) {
            QJsonArray array;
            for (const TLayoutDifference& difference : differences)
                array.append(DifferenceJson(difference));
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
