#include "app/cli/CliCommand.h"
#include "app/cli/CliContext.h"
#include "app/cli/CliMessageCapture.h"
#include "model/KBLayout.h"

#include <QJsonArray>
#include <QJsonDocument>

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
                           "message a line, or \"No errors\".\nExit code 0 when the layout "
                           "is valid, 1 when it is not."));
        parser.addPositionalArgument(QStringLiteral("layout"), QStringLiteral("Layout file."));
        parser.addOption({QStringLiteral("json"),
                          QStringLiteral("Print the messages as a JSON array of strings.")});
        parser.addOption(FormatOption(QStringLiteral("format"), QStringLiteral("the file")));
    }

    int Run(TCliContext& context, const QCommandLineParser& parser) const override {
        const QString fileName = parser.positionalArguments().at(1);
        TKBLayout& layout = context.LoadLayout(fileName, parser, QStringLiteral("format"));
        QStringList messages;
        bool valid = false;
        {
            const TCliMessageCapture capture(messages);
            valid = layout.IsValid();
        }

        QTextStream& out = context.Out();
        if (parser.isSet(QStringLiteral("json"))) {
            out << QJsonDocument(QJsonArray::fromStringList(messages)).toJson();
        } else if (messages.isEmpty()) {
            out << "No errors\n";
        } else {
            for (const QString& message : messages)
                out << message << '\n';
        }
        return valid ? 0 : 1;
    }
};

} // namespace

std::unique_ptr<TCliCommand> MakeCheckCommand() {
    return std::make_unique<TCheckCommand>();
}
