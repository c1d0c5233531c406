#include "sim/SimModel.h"

#include "model/Keyboards.h"
#include "support/Error.h"

#include <QStringList>

TSimModel SimModelOf(const TKeyboard& keyboard) {
    return {.Model = static_cast<uint8_t>(keyboard.ID()),
            .KeyCount = static_cast<uint8_t>(keyboard.KeyDefs().Count()),
            .LayerCount = static_cast<uint8_t>(keyboard.Layers()),
            .PosCount = static_cast<uint8_t>(keyboard.KeyPos()),
            .Track1 = keyboard.Track1(),
            .Track2 = keyboard.Track2(),
            .Track3 = keyboard.Track3()};
}

const TKeyboard& SimulatedModel(const TKeyboards& keyboards, const QString& idText) {
    bool valid = false;
    const int id = idText.toInt(&valid);
    if (const TKeyboard* keyboard = valid ? keyboards.FindByID(id) : nullptr)
        return *keyboard;
    QStringList models;
    for (int i = 0; i < keyboards.Count(); ++i)
        models << QStringLiteral("%1 (%2)")
                      .arg(keyboards.Items(i)->ID())
                      .arg(keyboards.Items(i)->Name());
    throw EError(QStringLiteral("No keyboard model \"%1\" to simulate; the models are: %2")
                     .arg(idText)
                     .arg(models.join(QStringLiteral(", "))));
}
