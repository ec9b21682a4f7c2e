// Small queries of a shown screen that the program tests share: the number a label shows, the
// widgets inside a container, the values of the status bar, the planet's elements.
#pragma once

#include <cstdlib>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "ProgramDriver.h"

// The number a label shows, its colour markup left out; -1 when it shows none.
inline long shownNumber(const std::string& text) {
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "{{") == 0) {
            const size_t end = text.find("}}", i);
            if (end == std::string::npos) break;
            i = end + 1;
            continue;
        }
        plain += text[i];
    }
    const size_t digit = plain.find_first_of("0123456789");
    return digit == std::string::npos ? -1 : std::strtol(plain.c_str() + digit, nullptr, 10);
}

inline bool inside(const ShownWidget& inner, const ShownWidget& outer) {
    return inner.centreX() >= outer.rect.x && inner.centreX() <= outer.rect.x + outer.rect.width &&
           inner.centreY() >= outer.rect.y && inner.centreY() <= outer.rect.y + outer.rect.height;
}

// The number in the "value" label of the named part of the status ("mana", "hint1_count", ...).
inline long statusValue(const ShownScreen& s, const std::string& part) {
    const std::optional<ShownWidget> holder = s.find("*", part);
    if (!holder) return -1;
    for (const ShownWidget& w : s.widgets)
        if (w.kind == "label" && w.name == "value" && inside(w, *holder)) return shownNumber(w.what);
    return -1;
}

// The planet's shown elements that are fully opaque.
inline std::set<std::string> opaquePlanetElements(const ShownScreen& s) {
    std::set<std::string> names;
    for (const ShownWidget& w : s.all("planet_element")) {
        std::istringstream in(w.what);
        std::string name;
        int alpha = 0;
        if (in >> name >> alpha && alpha == 255) names.insert(name);
    }
    return names;
}

// The widget of that kind and name inside the named container (a tile, a dialog).
inline std::optional<ShownWidget> findIn(const ShownScreen& s, const std::string& container, const std::string& kind,
                                  const std::string& name) {
    const std::optional<ShownWidget> outer = s.find("*", container);
    if (!outer) return std::nullopt;
    for (const ShownWidget& w : s.widgets)
        if (w.kind == kind && w.name == name && inside(w, *outer)) return w;
    return std::nullopt;
}
