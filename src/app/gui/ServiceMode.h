#pragma once

#include <QStringList>
#include <optional>

class TLogFile;

// The driver service mode: "install" or "uninstall" introduced by "-", "/" or "\" (letter
// case ignored) asks for the PS/2 driver to be installed or removed without any window.
namespace ServiceMode {

enum class TRequest { Install, Uninstall };

// The request the arguments (the program name first) make, if any.
std::optional<TRequest> Requested(const QStringList& arguments);
// Carries the request out and returns the process exit code.
int Run(TRequest request, const QString& programDir, TLogFile& log);

} // namespace ServiceMode
