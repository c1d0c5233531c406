#pragma once

#include "formats/XmlParser.h"
#include "support/LogFile.h"

#include <QString>

class TCodeTables;

// Reads the standard code tables file: every child of the root is a table with a "Name",
// every child of a table a key with "Name", "Scancode", "Makecode" and "Breakcode" (the
// codes as hexadecimal text). Element names are not looked at.
class TXmlCodeTables {
public:
    explicit TXmlCodeTables(TLogFile& log = TLogFile::Instance());

    // Replaces the tables by those of the file; read errors propagate to the caller.
    void LoadFromFile(const QString& fileName, TCodeTables& tables);

    // As LoadFromFile, but a file that cannot be read is logged and the built-in tables
    // take its place, whatever part of the file had been read. False in that case.
    bool LoadOrDefaults(const QString& fileName, TCodeTables& tables);

private:
    TLogFile& log_;
    TXmlParser parser_;
};
