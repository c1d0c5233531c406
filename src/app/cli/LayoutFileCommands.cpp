/*
 * Provides three commands that write layout files. Two of them share one Run, which has the
 * context create a layout for a model, lets the subclass fill it and saves it. The third loads a
 * layout, warns of what the target format would lose and saves it in that format unless --strict
 * stops it. In both paths the output format is resolved before a layout is created or loaded, so
 * an unusable name fails early.
 */
#include "app/cli/CliCommand.h"
#include "app/cli/CliContext.h"
#include "formats/FormatLosses.h"
#include "formats/LayoutFormat.h"
#include "manager/KeyboardManager.h"
#include "model/KBLayout.h"
#include "support/Error.h"

namespace {

// new and test-layout: a layout of one model written to a file.
class TNewLayoutCommand : public TCliCommand {
public:
    int ArgumentCount() const override { return 1; }

    void AddOptions(QCommandLineParser& parser) const override {
        parser.setApplicationDescription(Description());
        parser.addPositionalArgument(QStringLiteral("out"), QStringLiteral("File to write."));
        parser.addOption({QStringLiteral("model"),
                          QStringLiteral("Keyboard model ID (see \"models\"); by default the "
                                         "model of the KeyboardID setting, else the first."),
                          QStringLiteral("id")});
        parser.addOption(FormatOption(QStringLiteral("format"), QStringLiteral("the file")));
    }

    int Run(TCliContext& context, const QCommandLineParser& parser) const override {
        // Entry 0 is the name of the command, so the file is entry 1.
        const QString fileName = parser.positionalArguments().at(1);
        TKBLayoutFormat& format = context.Format(fileName, parser, QStringLiteral("format"));
        // value() gives an empty string when --model is absent; choosing the default model is then
        // left to NewLayout.
        TKBLayout& layout = context.NewLayout(parser.value(QStringLiteral("model")));
        // The one step in which the two commands differ. It changes the layout in place and has to
        // come before SaveToFile, or the file would lack its changes.
        Fill(context.Manager(), layout);
        format.SaveToFile(layout, fileName);
        return 0;
    }

protected:
    virtual QString Description() const = 0;
    // Called once per run, between creating and saving the layout; the manager is the one of the
    // context.
    virtual void Fill(TKeyboardManager& manager, TKBLayout& layout) const = 0;
};

class TNewCommand : public TNewLayoutCommand {
public:
    QString Name() const override { return QStringLiteral("new"); }
    QString Summary() const override { return QStringLiteral("Write an empty layout"); }

protected:
    QString Description() const override {
        return QStringLiteral("Writes an empty layout for a keyboard model.");
    }
    // Doing nothing is the point: the layout is saved just as NewLayout returned it.
    void Fill(TKeyboardManager&, TKBLayout&) const override {}
};

class TTestLayoutCommand : public TNewLayoutCommand {
public:
    QString Name() const override { return QStringLiteral("test-layout"); }
    QString Summary() const override {
        return QStringLiteral("Write a layout in which every key types its number");
    }

protected:
    QString Description() const override {
        return QStringLiteral("Writes the test layout of a keyboard model: the keys are "
                              "numbered row by row\nand each types its number in square "
                              "brackets; the scroll wheel types its action's name.");
    }
    void Fill(TKeyboardManager& manager, TKBLayout& layout) const override {
        manager.FillTestLayout(layout);
    }
};

class TConvertCommand : public TCliCommand {
public:
    QString Name() const override { return QStringLiteral("convert"); }
    QString Summary() const override { return QStringLiteral("Convert a layout file"); }
    int ArgumentCount() const override { return 2; }

    void AddOptions(QCommandLineParser& parser) const override {
        parser.setApplicationDescription(
            QStringLiteral("Reads a layout file and writes it in another format. A binary "
                           "file carries the\nlowest program version of its format: bin13 "
                           "256, bin28 512, bin30 523. What the format\nwritten does not keep "
                           "(pictures, notes, sections or settings the image has no\nroom for) "
                           "is named on stderr, one warning a kind, and the file is written\n"
                           "all the same; with --strict nothing is written and the exit code "
                           "is 2."));
        parser.addPositionalArgument(QStringLiteral("in"), QStringLiteral("Layout to read."));
        parser.addPositionalArgument(QStringLiteral("out"), QStringLiteral("File to write."));
        parser.addOption(FormatOption(QStringLiteral("from"), QStringLiteral("the file read")));
        parser.addOption(FormatOption(QStringLiteral("to"), QStringLiteral("the file written")));
        parser.addOption({QStringLiteral("strict"),
                          QStringLiteral("Write nothing when the format written would lose "
                                         "anything the layout holds.")});
    }

    int Run(TCliContext& context, const QCommandLineParser& parser) const override {
        const QString in = parser.positionalArguments().at(1);
        const QString out = parser.positionalArguments().at(2);
        // Both names are checked before anything is read.
        TKBLayoutFormat& to = context.Format(out, parser, QStringLiteral("to"));
        // Called for its check alone, so the result is dropped; LoadLayout gets the same name and
        // option again.
        context.Format(in, parser, QStringLiteral("from"));
        TKBLayout& layout = context.LoadLayout(in, parser, QStringLiteral("from"));
        const std::vector<TFormatLoss> losses = FormatLosses(to, layout);
        // The losses are all reported before --strict is looked at. Three losses give three
        // warnings, followed by the exception with --strict or by the saved file without it.
        for (const TFormatLoss& loss : losses)
            context.Warn(QStringLiteral("%1: %2").arg(out, loss.Text()));
        // A conversion without losses is written even with --strict. Throwing ahead of SaveToFile
        // leaves a file that already has the output name as it was.
        if (!losses.empty() && parser.isSet(QStringLiteral("strict")))
            throw EError(QStringLiteral("%1 not written: its format would lose what the "
                                        "warnings name (--strict)")
                             .arg(out));
        to.SaveToFile(layout, out);
        return 0;
    }
};

} // namespace

// The command classes are in the unnamed namespace, so other code creates them through functions
// like this one and owns the result.
std::unique_ptr<TCliCommand> MakeNewCommand() {
    return std::make_unique<TNewCommand>();
}

std::unique_ptr<TCliCommand> MakeTestLayoutCommand() {
    return std::make_unique<TTestLayoutCommand>();
}

std::unique_ptr<TCliCommand> MakeConvertCommand() {
    return std::make_unique<TConvertCommand>();
}
