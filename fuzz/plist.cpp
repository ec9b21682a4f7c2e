// Plist reader: the first line of the input is the key path, the rest the document.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/PlistReader.h"

// Without a newline the path is empty and the whole input is the document; "a\nxyz" gives path "a"
// and document "xyz". The reader's file name is ignored. A value longer than its document traps.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t newline = input.find('\n');
    const std::string path = newline == std::string::npos ? std::string() : input.substr(0, newline);
    const std::string document = newline == std::string::npos ? input : input.substr(newline + 1);
    PlistReader reader([&](const std::string&, std::string& text) {
        text = document;
        return true;
    });
    const std::string value = reader.getValue("links.plist", path);
    if (value.size() > document.size()) __builtin_trap();
    // Two fixed paths are tried on each document, whatever its first line says.
    PlistReader::findValue(document, "universe.za");
    PlistReader::findValue(document, "a");
    return 0;
}
