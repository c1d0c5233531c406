#include "ui/common/AppIcon.h"

// The icon is compiled into this static library; the reference keeps the linker from
// dropping it.
static void InitIconResource() {
    Q_INIT_RESOURCE(icons);
}

QIcon AppIcon() {
    InitIconResource();
    return QIcon(QStringLiteral(":/tastix/tastix.svg"));
}
