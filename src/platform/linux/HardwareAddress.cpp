#include "platform/linux/HardwareAddress.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "kit/ofUtils.h"

namespace {

const int kLoopbackType = 772;  // ARPHRD_LOOPBACK

std::string firstLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "aa:bb:..." to bytes; empty when the text is not such a list.
std::vector<int> parseAddress(const std::string& text) {
    std::vector<int> bytes;
    size_t i = 0;
    while (i < text.size()) {
        if (i + 2 > text.size()) return {};
        const int high = hexDigit(text[i]);
        const int low = hexDigit(text[i + 1]);
        if (high < 0 || low < 0) return {};
        bytes.push_back(high * 16 + low);
        i += 2;
        if (i == text.size()) break;
        if (text[i] != ':') return {};
        ++i;
    }
    return bytes;
}

}  // namespace

std::string findHardwareAddress(const std::string& netRoot) {
    std::error_code ec;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(netRoot, ec)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::filesystem::path folder = std::filesystem::path(netRoot) / name;
        if (name == "lo" || firstLine(folder / "type") == std::to_string(kLoopbackType)) continue;
        const std::vector<int> bytes = parseAddress(firstLine(folder / "address"));
        if (bytes.size() < 6) continue;
        if (std::all_of(bytes.begin(), bytes.begin() + 6, [](int b) { return b == 0; })) continue;
        return stringFormat("%02X:%02X:%02X:%02X:%02X:%02X", bytes[0], bytes[1], bytes[2], bytes[3], bytes[4],
                            bytes[5]);
    }
    return {};
}
