#pragma once

#include <QString>

// The windows' view of a message the lower layers wrote in English (errors, questions,
// operation names): in the user's language where the translation knows it, else as it is.
// The log keeps the English text; only what a window shows goes through here.
QString ShownMessage(const QString& message);
