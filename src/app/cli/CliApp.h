#pragma once

#include <QStringList>
#include <QTextStream>

// Runs tastix-cli with its arguments (the program name first) and returns the exit code:
// 0 done, 1 a check found problems, 2 an error (printed to err).
int RunCli(const QStringList& arguments, QTextStream& out, QTextStream& err);

// Whether the command the arguments name draws pages: it then needs a QGuiApplication.
bool CliDrawsPages(const QStringList& arguments);
