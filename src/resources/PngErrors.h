#pragma once

#include <string>

// Ends the run with an "invalid-png" error that carries no file context.
[[noreturn]] void RaisePngError(const std::string& header);
