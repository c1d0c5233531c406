/*
 * Prints a layout as lines of text, all its layers or the one chosen with --layer. The command's
 * Run loads the file, settles the range of layer indexes, and has TLayoutText build the header,
 * the legend and each layer's lines. These are gathered in one list and written to the context's
 * output stream at the end, so an error while loading or building leaves no half-printed layout.
 */
#include "app/cli/CliCommand.h"
#include "app/cli/CliContext.h"
#include "app/cli/LayoutText.h"
#include "model/KBLayout.h"
#include "model/Layers.h"
#include "support/Error.h"

namespace {

class TShowCommand : public TCliCommand {
public:
    QString Name() const override { return QStringLiteral("show"); }
    QString Summary() const override { return QStringLiteral("Print a layout as text"); }
    int ArgumentCount() const override { return 1; }

    void AddOptions(QCommandLineParser& parser) const override {
        parser.setApplicationDescription(
            QStringLiteral("Prints a layout: a grid with one cell per key for each layer, then "
                           "the layer's\nreader, key lock, iButton and scroll wheel settings."));
        parser.addPositionalArgument(QStringLiteral("layout"), QStringLiteral("Layout file."));
        parser.addOption({QStringLiteral("layer"), QStringLiteral("Show only this layer (from 1)."),
                          QStringLiteral("n")});
        // The name "format" is used again in Run when the layout is loaded, and the two must
        // match.
        parser.addOption(FormatOption(QStringLiteral("format"), QStringLiteral("the file")));
    }

    int Run(TCliContext& context, const QCommandLineParser& parser) const override {
        const QString fileName = parser.positionalArguments().at(1);
        const TKBLayout& layout = context.LoadLayout(fileName, parser, QStringLiteral("format"));
        const int layerCount = layout.Layers()->Count();
        int first = 0;
        // Both ends of the range are included. A layout with no layers gives last = -1, so the
        // loop below does not run and just the header and legend are printed.
        int last = layerCount - 1;
        if (parser.isSet(QStringLiteral("layer"))) {
            const QString text = parser.value(QStringLiteral("layer"));
            bool ok = false;
            const int layer = text.toInt(&ok);
            // Layers are numbered from 1 for the user. With four layers, "2" sets both ends of the
            // range to 1, while "0", "5" and text that is no number throw.
            if (!ok || layer < 1 || layer > layerCount)
                throw EError(QStringLiteral("Invalid layer \"%1\": the layout has layers 1 to %2")
                                 .arg(text)
                                 .arg(layerCount));
            first = last = layer - 1;
        }

        const TLayoutText text;
        QStringList lines = text.Header(layout, fileName);
        lines << text.Legend();
        // The empty string puts a blank line before each layer, which also parts the first one
        // from the legend.
        for (int i = first; i <= last; ++i)
            lines << QString() << text.Layer(layout, i);
        QTextStream& out = context.Out();
        for (const QString& line : lines)
            out << line << '\n';
        return 0;
    }
};

} // namespace

std::unique_ptr<TCliCommand> MakeShowCommand() {
    return std::make_unique<TShowCommand>();
}
