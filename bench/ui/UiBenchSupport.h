#pragma once

#include <map>
#include <string>

#include "ui/MemoryUiHost.h"
#include "ui/widgets/Widget.h"

// Layout files in memory and a 1366 x 768 design area, installed for the lifetime.
class BenchHost : public MemoryUiHost {
  public:
    BenchHost() {
        prepareInterface(1366, 768);
        previous_ = setUiHost(this);
    }
    ~BenchHost() override {
        Widget::clearXmlCache();
        setUiHost(previous_);
    }
    BenchHost(const BenchHost&) = delete;
    BenchHost& operator=(const BenchHost&) = delete;

  private:
    UiHost* previous_ = nullptr;
};

// A row file of `cells` anchored cells with `leaves` anchored leaves each.
inline std::string benchRowFile(int cells, int leaves) {
    std::string text = "<Widget width=\"1300\" height=\"36\">\n";
    for (int c = 0; c < cells; ++c) {
        text += "  <Widget name=\"cell" + std::to_string(c) + "\" width=\"300\" height=\"36\" anchor=\"W\">\n";
        for (int l = 0; l < leaves; ++l)
            text += "    <Widget name=\"leaf" + std::to_string(l) + "\" width=\"56\" height=\"30\" anchor=\"" +
                    (l % 2 == 0 ? "W" : "Cs") + "\" color=\"ff80c0ff\"/>\n";
        text += "  </Widget>\n";
    }
    return text + "</Widget>\n";
}

// A screen of `rows` rows included from rowFile.
inline std::string benchScreenFile(int rows, const std::string& rowFile) {
    std::string text = "<Layout>\n";
    for (int r = 0; r < rows; ++r)
        text += "  <Widget xml=\"" + rowFile + "\" name=\"row" + std::to_string(r) + "\" x=\"30\" y=\"" +
                std::to_string(r * 38) + "\" z=\"" + std::to_string(100 + r % 3) + "\"/>\n";
    return text + "</Layout>\n";
}

inline size_t countWidgets(const Widget* w) {
    size_t n = 1;
    for (const Widget* child : w->getChildren()) n += countWidgets(child);
    return n;
}
