/*
 * Turns the textual parts of layout files into values: paths into trimmed segments and anchor
 * names into numeric codes. The two functions are independent, and neither reports an error: empty
 * segments vanish and unknown names get a fallback code.
 */
#include "foundation/WidgetPath.h"

#include <map>

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

std::vector<std::string> splitWidgetPath(const std::string& path) {
    std::vector<std::string> segments;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        size_t first = start;
        size_t last = end;
        while (first < last && isBlank(path[first])) ++first;
        while (last > first && isBlank(path[last - 1])) --last;
        if (last > first) segments.emplace_back(path, first, last - first);
        // For the last piece end is the path size, so start passes it and the loop stops.
        start = end + 1;
    }
    return segments;
}

uint32_t anchorFromName(const std::string& name) {
    // Built once, on the first call; names match case-sensitively, so "Ns" and "NS" differ.
    static const std::map<std::string, uint32_t> table = {
        {"NW", 0x211}, {"N", 0x212},   {"NE", 0x213},  {"W", 0x221},   {"C", 0x222},  {"E", 0x223},
        {"SW", 0x231}, {"S", 0x232},   {"SE", 0x233},  {"CH", 0x202},  {"CV", 0x220}, {"NWs", 0x111},
        {"Ns", 0x112}, {"NEs", 0x113}, {"Ws", 0x121},  {"Cs", 0x122},  {"Es", 0x123}, {"SWs", 0x131},
        {"Ss", 0x132}, {"SEs", 0x133}, {"CHs", 0x102}, {"CVs", 0x120},
    };
    auto it = table.find(name);
    return it == table.end() ? kAnchorUnknown : it->second;
}
