#pragma once

#include <QString>

// The program's words for its errors, from one table: a line of advice after each device
// error a user can meet, and for the message window, the program's name for where a logged
// error comes from in place of the class or function name the log keeps. The log itself keeps
// its technical form; only what the windows show goes through here.
namespace ErrorWords {

// The message in the user's language, with the advice for it on a line of its own when the
// table has one ("CRC error" + "The keyboard's answer was damaged: check the cable...").
QString Advised(const QString& message);

// A log line as the message window shows it: "[ERROR] LoadLayout: Stream read error" reads
// "Error reading the layout: Stream read error"; a name the table does not know is left out
// ("Error: " and the message). Other lines stay as they are.
QString ShownLogLine(const QString& line);

} // namespace ErrorWords
