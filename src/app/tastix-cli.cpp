#include "support/Version.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tastix-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TASTIX_VERSION));
    QTextStream out(stdout);
    out << "Tastix " << TASTIX_VERSION << Qt::endl;
    return 0;
}
