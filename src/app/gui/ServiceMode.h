#pragma once

#include "device/DriverInstaller.h"

#include <QStringList>
#include <optional>

class TLogFile;

// The driver service mode: "install" or "uninstall" introduced by "-", "/" or "\" (letter
// case ignored) asks for the keyboard access (udev rule, PS/2 driver) to be installed or
// removed without any window, as a setup script would. A second argument (an owner window
// elsewhere) is taken and has no use here.
namespace ServiceMode {

enum class TRequest { Install, Uninstall };

// The request the arguments (the program name first) make, if any.
std::optional<TRequest> Requested(const QStringList& arguments);
// Carries the request out silently, messages on the error output, and returns the process
// exit code: 0 when it succeeded. Errors are logged as "CheckServiceMode: " + message.
int Run(TRequest request, const TDriverParams& params, TLogFile& log);

} // namespace ServiceMode
