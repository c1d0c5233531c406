#pragma once

#include <QPageSize>
#include <QString>

// A paper by name, as a user types it: a standard name in any case ("A4", "letter",
// "Legal", "B5", "JIS B5", "Tabloid", ...) or WIDTHxHEIGHT in millimetres ("100x150").
// Raises EError for anything else.
QPageSize PaperByName(const QString& name);

// The paper the locale uses: Letter in the United States and Canada, else A4.
QPageSize DefaultPaper();
