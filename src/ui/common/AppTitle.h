#pragma once

#include "support/Version.h"

#include <QString>

// The application title of captions and message boxes.
inline QString AppTitle() {
    return QStringLiteral("Tastix");
}

// The program's file version: major, minor, release and build ("0.1.0.0").
inline QString FileVersionText() {
    return QStringLiteral("%1.%2.%3.%4")
        .arg(TASTIX_VERSION_MAJOR)
        .arg(TASTIX_VERSION_MINOR)
        .arg(TASTIX_VERSION_PATCH)
        .arg(0);
}
