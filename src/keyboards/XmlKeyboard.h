#pragma once

#include "support/LogFile.h"

#include <QString>

class TKeyboard;
class TKeyboardParams;
class TKeyboards;
class TXmlItem;

// Reads keyboard model definitions, one XML file per model: a root element "keyboard"
// with the model's attributes, one "Key" child per key position and optional "Params"
// children with descriptive parameters.
class TXmlKeyboard {
public:
    explicit TXmlKeyboard(TLogFile& log = TLogFile::Instance());

    // Replaces the list by the definitions of every "*.xml" file of the directory, in the
    // order the file system lists them. A file that cannot be read is logged and left
    // out; fails when the directory is missing or no file gave a definition.
    void LoadFromDirectory(const QString& path, TKeyboards& keyboards);
    // Reads one definition file; refuses values no keyboard can have (TKeyboardLimits). On
    // failure the record keeps what was read before it.
    void LoadKeyboardFromFile(const QString& fileName, TKeyboard& keyboard);

private:
    static void ReadAttributes(TXmlItem& root, TKeyboard& keyboard);
    static void ReadKey(TXmlItem& item, TKeyboard& keyboard);
    static void ReadParams(TXmlItem& item, TKeyboardParams& params);
    static void ReadNestedParam(TXmlItem& item, TKeyboardParams& params);

    TLogFile& log_;
};
