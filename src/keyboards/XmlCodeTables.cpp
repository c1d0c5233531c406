/*
 * Fills the code tables from an XML file, the root's children becoming tables and their children
 * entries. LoadFromFile lets errors through and may leave the tables partly filled; LoadOrDefaults
 * wraps it, logs the error and loads the built-in tables instead.
 */
#include "keyboards/XmlCodeTables.h"

#include "keyboards/XmlElements.h"
#include "model/CodeTable.h"
#include "support/Error.h"
#include "support/HexText.h"

TXmlCodeTables::TXmlCodeTables(TLogFile& log) : log_(log) {}

void TXmlCodeTables::LoadFromFile(const QString& fileName, TCodeTables& tables) {
    log_.Debug(QStringLiteral("TXmlCodeTables.LoadFromFile"));
    // Cleared before the file is parsed, so a file that fails to load does not leave the former
    // tables in place.
    tables.Clear();
    parser_.LoadFromFile(fileName);
    TXmlItem& root = *parser_.Root();
    for (int t = 0; t < root.Count(); ++t) {
        TXmlItem& tableItem = *root.Items(t);
        // The format has only elements here; comments and stray text are not tables.
        if (!IsXmlElement(tableItem))
            continue;
        TCodeTable* table = tables.Add();
        table->SetName(tableItem.Params().Values(QStringLiteral("Name")));
        for (int c = 0; c < tableItem.Count(); ++c) {
            TXmlItem& code = *tableItem.Items(c);
            if (!IsXmlElement(code))
                continue;
            const TXmlItemParams& params = code.Params();
            // Turns one attribute of the current key from hexadecimal text into bytes; all three
            // codes of an entry take this path.
            const auto hex = [&params](const QString& name) {
                return HexToBytes(params.Values(name));
            };
            table->AddEntry(params.Values(QStringLiteral("Name")), hex(QStringLiteral("Scancode")),
                            hex(QStringLiteral("Makecode")), hex(QStringLiteral("Breakcode")));
        }
    }
    log_.Debug(QStringLiteral("TXmlCodeTables.LoadFromFile: OK"));
}

bool TXmlCodeTables::LoadOrDefaults(const QString& fileName, TCodeTables& tables) {
    try {
        LoadFromFile(fileName, tables);
        return true;
    } catch (const EError& e) {
        // EError has to be caught before its base std::exception, or its own Message() would not
        // reach the log.
        log_.Error(QStringLiteral("LoadCodeTables: ") + e.Message());
    } catch (const std::exception& e) {
        log_.Error(QStringLiteral("LoadCodeTables: ") + QString::fromLocal8Bit(e.what()));
    }
    // Reached only after a failure, as a successful load has already returned.
    tables.LoadDefaults();
    return false;
}
