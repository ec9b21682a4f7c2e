#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <vector>

// Slash-separated widget paths and named anchors of layout files.

// The segments of path: cut at "/", each piece trimmed of blanks and tabs, empty pieces dropped.
std::vector<std::string> splitWidgetPath(const std::string& path);

// A widget tree node as path resolution walks it: a parent link (null at the top) and a child
// search by name, over the whole subtree when the flag is set.
template <class W>
concept PathNode = requires(W* w, const std::string& name, bool wholeSubtree) {
    { w->getParent() } -> std::convertible_to<W*>;
    { w->findChild(name, wholeSubtree) } -> std::convertible_to<W*>;
};

// Follows segments from start: "root" goes to the top widget, ".." to the parent (staying at the
// top), "*" makes the next name search the whole subtree, any other segment names a child. Null
// when there is no start, no segment, or a name is not found.
template <PathNode W>
W* resolveWidgetPath(const std::vector<std::string>& segments, W* start) {
    if (start == nullptr || segments.empty()) return nullptr;
    W* current = start;
    bool wholeSubtree = false;
    for (const std::string& segment : segments) {
        if (segment == "root") {
            while (W* parent = current->getParent()) current = parent;
        } else if (segment == "..") {
            if (W* parent = current->getParent()) current = parent;
        } else if (segment == "*") {
            wholeSubtree = true;
        } else {
            current = current->findChild(segment, wholeSubtree);
            wholeSubtree = false;
            if (current == nullptr) return nullptr;
        }
    }
    return current;
}

// Anchor codes: horizontal in the low four bits (1 left, 2 centre, 3 right), vertical in bits 4
// to 7 (0x10 top, 0x20 centre, 0x30 bottom), kind 0x200 for plain names, 0x100 for names ending
// in "s".
constexpr uint32_t kAnchorUnknown = 0x200;

// The code of an anchor name ("NW", "Cs", ...); kAnchorUnknown for any other name.
uint32_t anchorFromName(const std::string& name);
