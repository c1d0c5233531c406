#pragma once

#include <QString>

class TScanCodes;

// "Total⏎ (US English), Ещефд⏎ (Russian)": what the codes type under both system layouts;
// empty for codes that type nothing.
QString TillTextLine(const TScanCodes& codes);
// The same for codes in their text form; empty while the text does not parse.
QString TillTextLine(const QString& codesText);
