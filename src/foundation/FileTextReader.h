#pragma once

#include <functional>
#include <string>

// Reads a whole data file as text; false when the file is missing or unreadable. Loaders take one of
// these so that they can be used without the device (which passes its own data-file reader).
using FileTextReader = std::function<bool(const std::string& path, std::string& text)>;
