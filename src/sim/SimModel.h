#pragma once

#include "sim/SimState.h"

#include <QString>

class TKeyboard;
class TKeyboards;

// What a simulated keyboard of that model definition reports.
TSimModel SimModelOf(const TKeyboard& keyboard);
// The definition with the model number that text names (an option's value); fails naming the
// models there are.
const TKeyboard& SimulatedModel(const TKeyboards& keyboards, const QString& idText);
