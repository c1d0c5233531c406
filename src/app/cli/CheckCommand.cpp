/*
 * Loads one layout, gathers the messages its validation produces, works out the size of its image
 * and prints both as text or as JSON. The verdict of the validation alone sets the exit code; an
 * image size that can't be computed only gives a warning. The class is private to this file, and
 * the factory at the end hands it out as a TCliCommand for the command list.
 */
#include "app/cli/CliCommand.h"
#include "app/cli/CliContext.h"
#include "app/cli/CliMessageCapture.h"
#include "manager/ImageSize.h"
#include "model/KBLayout.h"
#include "support/Error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <optional>

namespace {

class TCheckCommand : public TCliCommand {
public:
    QString Name() const override { return QStringLiteral("check"); }
    QString Summary() const override { return QStringLiteral("Check a layout"); }
    int ArgumentCount() const override { return 1; }

    void AddOptions(QCommandLineParser& parser) const override {
        parser.setApplicationDescription(
            QStringLiteral("Checks every scan-code sequence of a layout for presses without "
                           "their release\nand releases before their press. Prints one "
                           "message a line, or \"No errors\", then the size of the layout's "
                           "image\nfor the keyboard program it targets (\"Image: 5,732 "
                           "bytes\").\nExit code 0 when the layout is valid, 1 when it is "
                           "not."));
        parser.addPositionalArgument(QStringLiteral("layout"), QStringLiteral("Layout file."));
        parser.addOption({QStringLiteral("json"),
                          QStringLiteral("Print a JSON object: \"messages\", an array of "
                                         "strings, and \"image_bytes\".")});
        parser.addOption(FormatOption(QStringLiteral("format"), QStringLiteral("the file")));
    }

    int Run(TCliContext& context, const QCommandLineParser& parser) const override {
        // Index 0 is the command name, which stays among the positional arguments: for "check
        // a.xml", at(1) is "a.xml". RunCommand has already checked the count, so the index is in
        // range.
        const QString fileName = parser.positionalArguments().at(1);
        TKBLayout& layout = context.LoadLayout(fileName, parser, QStringLiteral("format"));
        QStringList messages;
        bool valid = false;
        {
            // The inner block ends the capture before the messages are read and before the image
            // size is computed, so it covers IsValid() alone.
            const TCliMessageCapture capture(messages);
            valid = layout.IsValid();
        }

        // Stays empty when no size could be computed, which keeps that case apart from a size of
        // 0.
        std::optional<int> imageBytes;
        try {
            imageBytes = ImageSize::Of(context.Manager(), layout);
        } catch (const EError& error) {
            // Caught here so that the messages already gathered are still printed; left alone, the
            // error would end the command with exit code 2.
            context.Warn(QStringLiteral("the layout makes no image: ") + error.Message());
        }

        QTextStream& out = context.Out();
        if (parser.isSet(QStringLiteral("json"))) {
            QJsonObject result;
            result[QLatin1String("messages")] = QJsonArray::fromStringList(messages);
            // A default QJsonValue is null, so the key is present in either case, with a number or
            // with null. The text output drops the line instead.
            result[QLatin1String("image_bytes")] =
                imageBytes ? QJsonValue(*imageBytes) : QJsonValue();
            out << QJsonDocument(result).toJson();
        } else {
            if (messages.isEmpty())
                out << "No errors\n";
            for (const QString& message : messages)
                out << message << '\n';
            if (imageBytes)
                out << ImageSize::Line(*imageBytes) << '\n';
        }
        return valid ? 0 : 1;
    }
};

} // namespace

std::unique_ptr<TCliCommand> MakeCheckCommand() {
    return std::make_unique<TCheckCommand>();
}
