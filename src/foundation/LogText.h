#pragma once

#include <string>

// The text as a log line may carry it: control characters (below 0x20, 0x7F, U+0080 to U+009F),
// bytes outside well-formed UTF-8 and "\" written as "\xHH" per byte (upper-case hex digits), the
// rest as it is. A terminal shows what came from outside and does not act on it.
std::string escapeForLog(const std::string& text);
