#include "model/CodeTable.h"
#include "support/Version.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

QString SpacedHex(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

// Lists the built-in code tables: one line per key with its scan, make and break codes.
void PrintCodeTables(QTextStream& out) {
    TCodeTables tables;
    tables.LoadDefaults();
    for (int t = 0; t < tables.Count(); ++t) {
        const TCodeTable& table = *tables.Items(t);
        out << table.Name() << Qt::endl;
        const TScanCodes& codes = table.Codes();
        for (int i = 0; i + 1 < codes.Count(); i += 2) { // make entry, then break entry
            const TScanCode& key = *codes.Items(i);
            out << "  " << qSetFieldWidth(16) << Qt::left << key.Text() << qSetFieldWidth(7)
                << SpacedHex(key.ScanCode()) << qSetFieldWidth(13) << SpacedHex(key.MakeCode())
                << qSetFieldWidth(0) << SpacedHex(key.BreakCode()) << Qt::endl;
        }
    }
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tastix-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TASTIX_VERSION));
    QTextStream out(stdout);
    out << "Tastix " << TASTIX_VERSION << Qt::endl;
    if (argc <= 1)
        PrintCodeTables(out);
    return 0;
}
