/*
 * Prints the key caps of one layer of a layout into a PDF file. The command's Run first describes
 * the page from the options, then loads the layout, and only then can it check the layer number
 * and measure the layout against the drawing area. A layout that is too wide brings a warning, not
 * a failure, and the export still follows. The two helpers before the class turn option text into
 * checked numbers and throw EError with the allowed range when it does not fit.
 */
#include "app/cli/CliCommand.h"
#include "app/cli/CliContext.h"
#include "model/KBLayout.h"
#include "model/Layers.h"
#include "print/KBLayoutPrint.h"
#include "print/LayoutPdf.h"
#include "print/PaperSize.h"
#include "support/Error.h"

#include <QFileInfo>
#include <QGuiApplication>

namespace {

// Users count layers from 1 and the code from 0. With three layers, "3" gives index 2, while "0",
// "4" and "x" throw; without the option the result is 0, the first layer, and the count is not
// looked at.
int LayerIndex(const QCommandLineParser& parser, const TKBLayout& layout) {
    if (!parser.isSet(QStringLiteral("layer")))
        return 0;
    const int count = layout.Layers()->Count();
    const QString text = parser.value(QStringLiteral("layer"));
    bool ok = false;
    const int layer = text.toInt(&ok);
    if (!ok || layer < 1 || layer > count)
        throw EError(QStringLiteral("Invalid layer \"%1\": the layout has layers 1 to %2")
                         .arg(text)
                         .arg(count));
    return layer - 1;
}

// The upper limit depends on the paper, so the page's paper must be chosen before this is called.
// The default margin is returned without being held against that limit.
double Margin(const QCommandLineParser& parser, const QPageSize& paper) {
    if (!parser.isSet(QStringLiteral("margin")))
        return TPdfPage::DefaultMarginMm;
    const QString text = parser.value(QStringLiteral("margin"));
    const QSizeF size = paper.size(QPageSize::Millimeter);
    // A third of the shorter side leaves at least a third of it to draw on between two margins. A4
    // is 210 x 297 mm, so the limit is 70: "70" is accepted and "70.5" throws. The shorter side is
    // the same in landscape, so the orientation does not matter here.
    const double limit = std::min(size.width(), size.height()) / 3;
    bool ok = false;
    const double margin = text.toDouble(&ok);
    // The message cuts the limit to whole millimetres, so the number it names is itself accepted.
    if (!ok || margin < 0 || margin > limit)
        throw EError(QStringLiteral("Invalid margin \"%1\": give millimetres from 0 to %2")
                         .arg(text)
                         .arg(static_cast<int>(limit)));
    return margin;
}

class TPrintCommand : public TCliCommand {
public:
    QString Name() const override { return QStringLiteral("print"); }
    QString Summary() const override {
        return QStringLiteral("Print a layout's key caps to a PDF file");
    }
    int ArgumentCount() const override { return 2; }
    bool DrawsPages() const override { return true; }

    void AddOptions(QCommandLineParser& parser) const override {
        parser.setApplicationDescription(QStringLiteral(
            "Prints the key caps of a layout at their real size into a PDF file, to cut out\n"
            "and put under the keys' clear caps: the key matrix in cells of 12.7 mm (the columns\n"
            "that do not fit continue below), then every key group at its size; what does not\n"
            "fit the page continues on the next. Print the file at 100% (\"actual size\", not\n"
            "\"fit to page\")."));
        parser.addPositionalArgument(QStringLiteral("layout"), QStringLiteral("Layout file."));
        parser.addPositionalArgument(QStringLiteral("out"), QStringLiteral("PDF file to write."));
        parser.addOption({QStringLiteral("paper"),
                          QStringLiteral("Paper: A4, A3, Letter, Legal, ... or WIDTHxHEIGHT in "
                                         "millimetres (default: Letter in the US and Canada, "
                                         "else A4)."),
                          QStringLiteral("name")});
        parser.addOption({QStringLiteral("landscape"), QStringLiteral("Turn the paper sideways.")});
        parser.addOption({QStringLiteral("layer"),
                          QStringLiteral("Print the key caps of this layer (from 1; default 1)."),
                          QStringLiteral("n")});
        parser.addOption(
            {QStringLiteral("margin"),
             QStringLiteral("Blank edge of the paper in millimetres, where printers cannot print "
                            "(default: %1).")
                 .arg(TPdfPage::DefaultMarginMm),
             QStringLiteral("mm")});
        // The name "format" must stay the same as the one Run hands to LoadLayout.
        parser.addOption(FormatOption(QStringLiteral("format"), QStringLiteral("the layout")));
    }

    int Run(TCliContext& context, const QCommandLineParser& parser) const override {
        // The cast gives null for a plain QCoreApplication as well as for no application at all.
        // Drawing text and pages needs the GUI class, so the command stops here before it reads
        // anything.
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            throw EError(QStringLiteral("Printing needs the program's graphics support"));
        // Position 0 comes before the two arguments declared in AddOptions, so the layout is at 1
        // and the PDF at 2.
        const QString fileName = parser.positionalArguments().at(1);
        const QString outName = parser.positionalArguments().at(2);

        TPdfPage page;
        if (parser.isSet(QStringLiteral("paper")))
            page.Paper = PaperByName(parser.value(QStringLiteral("paper")));
        else
            page.Paper = DefaultPaper();
        if (parser.isSet(QStringLiteral("landscape")))
            page.Orientation = QPageLayout::Landscape;
        page.MarginMm = Margin(parser, page.Paper);
        page.Title = QFileInfo(fileName).fileName();

        const TKBLayout& layout = context.LoadLayout(fileName, parser, QStringLiteral("format"));
        // This has to wait for the loaded layout, which knows how many layers there are.
        const int layerIndex = LayerIndex(parser, layout);
        const QRect area = PdfDrawingArea(page);
        // What is taller than the page continues on the next one; only width is lost.
        const QRect bounds = TKBLayoutPrint::Bounds(layout, area);
        // Left plus width is used because QRect::right() is one less than the true edge. An area
        // at 10 with width 100 ends at 110, so a layout from 10 with width 101 ends at 111 and
        // brings the warning.
        if (bounds.left() + bounds.width() > area.left() + area.width())
            context.Warn(QStringLiteral("the layout does not fit on the page; some keys are cut "
                                        "off (try --landscape or a larger --paper)"));
        // The margin and the layer have been checked by now, so a mistake in either throws before
        // the export is given the output name.
        ExportLayoutPdf(layout, page, layerIndex, outName);
        return 0;
    }
};

} // namespace

std::unique_ptr<TCliCommand> MakePrintCommand() {
    return std::make_unique<TPrintCommand>();
}
