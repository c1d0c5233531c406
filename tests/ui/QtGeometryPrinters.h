/*
 * GoogleTest finds these overloads by argument-dependent lookup, so they stand in the global
 * namespace with their types. Include this header wherever such values are compared.
 */
#pragma once

#include "QtPrinters.h"
#include "model/CellRect.h"

#include <QColor>
#include <QPoint>
#include <QRect>

// Readable GoogleTest failure output for Qt geometry and colours.
inline void PrintTo(const QRect& r, std::ostream* os) {
    *os << "(" << r.x() << ", " << r.y() << ", " << r.width() << " x " << r.height() << ")";
}

inline void PrintTo(const QPoint& p, std::ostream* os) {
    *os << "(" << p.x() << ", " << p.y() << ")";
}

// name() gives #RRGGBB, without the alpha.
inline void PrintTo(const QColor& c, std::ostream* os) {
    *os << c.name().toStdString();
}

inline void PrintTo(const TCellRect& r, std::ostream* os) {
    *os << "[" << r.Left << "," << r.Top << " - " << r.Right << "," << r.Bottom << "]";
}
