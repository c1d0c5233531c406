// Reads arbitrary bytes as one keyboard model definition file, then binds a layout to every
// definition that reads: what the reader accepts, the model must take or refuse with an error.
#include "FuzzSupport.h"
#include "keyboards/XmlKeyboard.h"
#include "model/KBLayout.h"
#include "model/Keyboards.h"
#include "support/Error.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TScratchFile file(QStringLiteral("Keyboard.xml"));
    const QString& path = file.Write(data, size);
    TXmlKeyboard reader(QuietLog());
    TKeyboards keyboards;
    TKeyboard& keyboard = *keyboards.Add();
    try {
        reader.LoadKeyboardFromFile(path, keyboard);
    } catch (const EError&) {
        return 0;
    }
    try {
        TKBLayout layout;
        layout.SetKeyboard(&keyboard);
    } catch (const EError&) {
    }
    return 0;
}
