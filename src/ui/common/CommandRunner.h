#pragma once

#include <functional>

// Runs one user command; an error it raises goes to the program's error handling instead of
// unwinding through Qt. Returns false when the command failed.
using TCommandRunner = std::function<bool(const std::function<void()>& command)>;
