/*
 * Lists the keyboard models the manager has loaded, for people or for scripts. The command's Run
 * collects pointers to the definitions, puts them in ID order and writes them to the context's
 * output stream, as tab-separated lines or, with --json, as one array whose objects come from
 * ModelJson. The class and its helper sit in an unnamed namespace, so other code reaches them
 * through the factory at the end.
 */
#include "app/cli/CliCommand.h"
#include "app/cli/CliContext.h"
#include "manager/KeyboardManager.h"
#include "support/Error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <vector>

namespace {

// QJsonObject keeps its members sorted by key, so the order of the entries here does not shape the
// output. The names are what scripts read, and renaming one breaks them.
QJsonObject ModelJson(const TKeyboard& keyboard) {
    return {
        {QStringLiteral("id"), keyboard.ID()},
        {QStringLiteral("modelId"), keyboard.ModelID()},
        {QStringLiteral("name"), keyboard.Name()},
        {QStringLiteral("group"), keyboard.GroupName()},
        {QStringLiteral("width"), keyboard.Width()},
        {QStringLiteral("height"), keyboard.Height()},
        {QStringLiteral("layers"), keyboard.Layers()},
        {QStringLiteral("keys"), keyboard.KeyDefs().Count()},
        {QStringLiteral("keyLockPositions"), keyboard.KeyPos()},
        {QStringLiteral("hasReader"), keyboard.HasReader()},
        {QStringLiteral("interface"), keyboard.InterfaceType()},
    };
}

class TModelsCommand : public TCliCommand {
public:
    QString Name() const override { return QStringLiteral("models"); }
    QString Summary() const override { return QStringLiteral("List the keyboard models"); }
    int ArgumentCount() const override { return 0; }

    void AddOptions(QCommandLineParser& parser) const override {
        parser.setApplicationDescription(
            QStringLiteral("Lists the keyboard models of the data folder, one line each:\n"
                           "ID, name, columns x rows and layers, separated by tabs."));
        parser.addOption({QStringLiteral("json"), QStringLiteral("Print a JSON array.")});
    }

    int Run(TCliContext& context, const QCommandLineParser& parser) const override {
        const TKeyboards& keyboards = context.Manager().Keyboards();
        // The check comes before the choice of format, so an empty collection is an error with
        // --json too and never prints an empty array.
        if (keyboards.Count() == 0)
            throw EError(QStringLiteral("No keyboard definitions exists"));
        // The pointers are borrowed from the manager's collection, which keeps ownership and must
        // stay unchanged while they are in use.
        std::vector<const TKeyboard*> sorted;
        for (const auto& keyboard : keyboards)
            sorted.push_back(keyboard.get());
        // A stable sort keeps models that share an ID in the order of the collection.
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const TKeyboard* a, const TKeyboard* b) { return a->ID() < b->ID(); });

        QTextStream& out = context.Out();
        if (parser.isSet(QStringLiteral("json"))) {
            QJsonArray models;
            for (const TKeyboard* keyboard : sorted)
                models.append(ModelJson(*keyboard));
            // The indented form already ends with a newline, so none is added.
            out << QJsonDocument(models).toJson(QJsonDocument::Indented);
            return 0;
        }
        for (const TKeyboard* keyboard : sorted) {
            const int layers = keyboard->Layers();
            // A model 8 wide and 4 high with one layer ends in "8x4", a tab and "1 layer"; with
            // two layers it ends in "2 layers".
            out << keyboard->ID() << '\t' << keyboard->Name() << '\t' << keyboard->Width() << 'x'
                << keyboard->Height() << '\t' << layers << (layers == 1 ? " layer" : " layers")
                << '\n';
        }
        return 0;
    }
};

} // namespace

std::unique_ptr<TCliCommand> MakeModelsCommand() {
    return std::make_unique<TModelsCommand>();
}
