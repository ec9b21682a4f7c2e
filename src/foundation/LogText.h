#pragma once

#include <string>

// The text with its control characters written as "\xNN", as a log line may show outside input.
std::string escapeControlCharacters(const std::string& text);
