// The built-in code tables: PS/2 scan code set 2 make and break codes, with the set 1 scan
// codes that the computer's keyboard messages report as each key's identity.

#include "model/CodeTable.h"
#include "support/HexText.h"

#include <initializer_list>

namespace {

// One key as text: its name, then its codes as hex bytes separated by spaces. A row with three
// strings leaves BreakCode null, which makes LoadDefaults derive it.
struct TDefaultKey {
    const char* Name;
    const char* ScanCode;
    const char* MakeCode;
    // PrintScrn and Pause/Break need it. For PrintScrn the rule would give E0 12 E0 F0 7C, but its
    // row lists E0 F0 7C E0 F0 12, with the two parts released in reverse order.
    const char* BreakCode =
        nullptr; // only where it is not the make code with F0 before its last byte
};

// An initializer_list only points at its elements. They last here because defaultTables is a
// constant at namespace scope; a list built inside a function would be gone when that function
// returns.
struct TDefaultTable {
    const char* Name;
    std::initializer_list<TDefaultKey> Keys;
};

QByteArray Hex(const char* text) {
    return HexToBytes(QString::fromLatin1(text));
}

QByteArray DerivedBreakCode(QByteArray make) {
    // 1C becomes F0 1C, and E0 14 becomes E0 F0 14 with the prefix still in front. The make code
    // must have at least one byte, since the position is counted from its end. It is passed by
    // value, so the caller's bytes stay as they were.
    make.insert(make.size() - 1, '\xF0');
    return make;
}

// Each row gives name, scan code, make code; the two codes must not be swapped, as the same byte
// can mean different keys. 1E is the scan code of A but the make code of 2. Names must differ by
// more than case, because FindByName ignores case and returns the first match: the angle brackets
// keep <Enter> and <1> of the keypad apart from ENTER and 1. Likewise the E0 prefix separates the
// keypad's E0 1C from plain 1C.
const std::initializer_list<TDefaultTable> defaultTables = {
    {"English alphabetical",
     {{"A", "1E", "1C"}, {"B", "30", "32"}, {"C", "2E", "21"}, {"D", "20", "23"}, {"E", "12", "24"},
      {"F", "21", "2B"}, {"G", "22", "34"}, {"H", "23", "33"}, {"I", "17", "43"}, {"J", "24", "3B"},
      {"K", "25", "42"}, {"L", "26", "4B"}, {"M", "32", "3A"}, {"N", "31", "31"}, {"O", "18", "44"},
      {"P", "19", "4D"}, {"Q", "10", "15"}, {"R", "13", "2D"}, {"S", "1F", "1B"}, {"T", "14", "2C"},
      {"U", "16", "3C"}, {"V", "2F", "2A"}, {"W", "11", "1D"}, {"X", "2D", "22"}, {"Y", "15", "35"},
      {"Z", "2C", "1A"}}},
    {"Numbers",
     {{"0", "0B", "45"},
      {"1", "02", "16"},
      {"2", "03", "1E"},
      {"3", "04", "26"},
      {"4", "05", "25"},
      {"5", "06", "2E"},
      {"6", "07", "36"},
      {"7", "08", "3D"},
      {"8", "09", "3E"},
      {"9", "0A", "46"}}},
    {"Symbols",
     {{"`", "29", "0E"},
      {"-", "0C", "4E"},
      {"=", "0D", "55"},
      {"\\", "2B", "5D"},
      {"[", "1A", "54"},
      {"]", "1B", "5B"},
      {";", "27", "4C"},
      {"'", "28", "52"},
      {",", "33", "41"},
      {".", "34", "49"},
      {"/", "35", "4A"}}},
    {"Control scancodes",
     {{"Backspace", "0E", "66"},
      {"Space", "39", "29"},
      {"TAB", "0F", "0D"},
      {"CAPS", "3A", "58"},
      {"LShift", "2A", "12"},
      {"RShift", "36", "59"},
      {"LCtrl", "1D", "14"},
      {"RCtrl", "E0 1D", "E0 14"},
      {"LWin", "E0 5B", "E0 1F"},
      {"LAlt", "38", "11"},
      {"RWin", "E0 5C", "E0 27"},
      {"RAlt", "E0 38", "E0 11"},
      {"APPS", "E0 5D", "E0 2F"},
      {"ENTER", "1C", "5A"},
      {"ESC", "01", "76"},
      {"F1", "3B", "05"},
      {"F2", "3C", "06"},
      {"F3", "3D", "04"},
      {"F4", "3E", "0C"},
      {"F5", "3F", "03"},
      {"F6", "40", "0B"},
      {"F7", "41", "83"},
      {"F8", "42", "0A"},
      {"F9", "43", "01"},
      {"F10", "44", "09"},
      {"F11", "57", "78"},
      {"F12", "58", "07"},
      {"Scroll", "46", "7E"},
      {"INSERT", "E0 52", "E0 70"},
      {"HOME", "E0 47", "E0 6C"},
      {"PageUp", "E0 49", "E0 7D"},
      {"DELETE", "E0 53", "E0 71"},
      {"END", "E0 4F", "E0 69"},
      {"Pagedown", "E0 51", "E0 7A"},
      {"Up", "E0 48", "E0 75"},
      {"Down", "E0 50", "E0 72"},
      {"Left", "E0 4B", "E0 6B"},
      {"Right", "E0 4D", "E0 74"},
      {"PrintScrn", "E0 37", "E0 12 E0 7C", "E0 F0 7C E0 F0 12"},
      {"Pause/Break", "45", "E1 14 77", "E1 F0 14 F0 77"}}},
    {"Keypad",
     {{"NumLock", "E0 45", "77"},
      {"</>", "E0 35", "E0 4A"},
      {"<*>", "37", "7C"},
      {"<->", "4A", "7B"},
      {"<+>", "4E", "79"},
      {"<Enter>", "E0 1C", "E0 5A"},
      {"<.>", "53", "71"},
      {"<0>", "52", "70"},
      {"<1>", "4F", "69"},
      {"<2>", "50", "72"},
      {"<3>", "51", "7A"},
      {"<4>", "4B", "6B"},
      {"<5>", "4C", "73"},
      {"<6>", "4D", "74"},
      {"<7>", "47", "6C"},
      {"<8>", "48", "75"},
      {"<9>", "49", "7D"}}},
    {"ACPI scancodes",
     {{"Power", "E0 5E", "E0 37"}, {"Sleep", "E0 5F", "E0 3F"}, {"Wake", "E0 63", "E0 5E"}}},
    {"Multimedia",
     {{"NextTrack", "E0 19", "E0 4D"},
      {"PreviousTrack", "E0 10", "E0 15"},
      {"Stop", "E0 24", "E0 3B"},
      {"Play/Pause", "E0 22", "E0 34"},
      {"Mute", "E0 20", "E0 23"},
      {"VolumeUp", "E0 30", "E0 32"},
      {"VolumeDown", "E0 2E", "E0 21"},
      {"MediaSelect", "E0 6D", "E0 50"},
      {"E-Mail", "E0 6C", "E0 48"},
      {"Calculator", "E0 21", "E0 2B"},
      {"MyComputer", "E0 6B", "E0 40"}}},
    {"WWW",
     {{"WWWSearch", "E0 65", "E0 10"},
      {"WWWHome", "E0 32", "E0 3A"},
      {"WWWBack", "E0 6A", "E0 38"},
      {"WWWForward", "E0 69", "E0 30"},
      {"WWWStop", "E0 68", "E0 28"},
      {"WWWRefresh", "E0 67", "E0 20"},
      {"WWWFavorites", "E0 66", "E0 18"}}},
};

} // namespace

void TCodeTables::LoadDefaults() {
    // Makes a repeated call give the same tables instead of a second set. It also destroys the
    // tables already in the list, so pointers to them must not be used afterwards.
    Clear();
    for (const TDefaultTable& defaults : defaultTables) {
        TCodeTable* table = AddNamed(QString::fromLatin1(defaults.Name));
        for (const TDefaultKey& key : defaults.Keys) {
            // Converted once, as it serves both as the make code and as the source of a derived
            // break code.
            const QByteArray make = Hex(key.MakeCode);
            // Adds two entries per key. LCtrl, with scan code 1D and make code 14, gets a make
            // entry with code 14 and a break entry with code F0 14.
            table->AddEntry(QString::fromLatin1(key.Name), Hex(key.ScanCode), make,
                            key.BreakCode ? Hex(key.BreakCode) : DerivedBreakCode(make));
        }
    }
}
