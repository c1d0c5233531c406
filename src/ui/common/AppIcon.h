#pragma once

#include <QIcon>

// The program's own icon, drawn for Tastix; every window shows it.
QIcon AppIcon();
