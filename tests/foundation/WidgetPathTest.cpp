/*
 * Pins down how a slash-separated path is split into names, how those names are walked through a
 * widget tree, and which code an anchor name gives. Splitting and walking are separate steps,
 * joined here by the fixture's resolve. The walk is a template over the node type, so a small Node
 * with getParent and findChild stands in for real widgets.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/WidgetPath.h"

namespace {

using Segments = std::vector<std::string>;

// A minimal widget tree: depth-first child search, direct children first.
struct Node {
    std::string name;
    Node* parent = nullptr;
    std::vector<std::unique_ptr<Node>> children;

    // Children are held by pointer, so the returned address stays valid when the vector grows.
    Node* add(const std::string& childName) {
        children.push_back(std::make_unique<Node>());
        children.back()->name = childName;
        children.back()->parent = this;
        return children.back().get();
    }
    Node* getParent() const { return parent; }
    // A direct child wins over a deeper one of the same name, even if the deeper one sits under an
    // earlier sibling.
    Node* findChild(const std::string& wanted, bool wholeSubtree) {
        for (auto& c : children) {
            if (c->name == wanted) return c.get();
        }
        if (!wholeSubtree) return nullptr;
        for (auto& c : children) {
            if (Node* found = c->findChild(wanted, true)) return found;
        }
        return nullptr;
    }
};

}  // namespace

TEST(WidgetPath, SplitDropsEmptyPiecesAndTrimsBlanks) {
    // Only blanks at the ends of a piece go; the one inside "a b" stays.
    const struct {
        const char* path;
        Segments expected;
    } cases[] = {
        {"", {}},
        {"a/b", {"a", "b"}},
        {"//a// b \t/\t/", {"a", "b"}},
        {"../*/price", {"..", "*", "price"}},
        {" a b ", {"a b"}},
    };
    for (const auto& c : cases) EXPECT_EQ(splitWidgetPath(c.path), c.expected) << '"' << c.path << '"';
}

class WidgetPathResolve : public ::testing::Test {
  protected:
    // Two nodes are called "price", one under button and one under other, so a walk that takes the
    // wrong branch returns the wrong pointer and not just null.
    void SetUp() override {
        top.name = "top";
        menu = top.add("menu");
        panel = menu->add("panel");
        button = panel->add("button");
        price = button->add("price");
        other = top.add("other");
        otherPrice = other->add("price");
    }
    Node* resolve(const std::string& path, Node* start) {
        return resolveWidgetPath(splitWidgetPath(path), start);
    }

    // Owns the whole tree; the pointers below only refer into it.
    Node top;
    Node *menu, *panel, *button, *price, *other, *otherPrice;
};

TEST_F(WidgetPathResolve, Paths) {
    const struct {
        const char* path;
        Node* start;
        Node* expected;
    } cases[] = {
        {"", button, nullptr},
        {"/", button, nullptr},
        {"menu", &top, menu},
        {"menu/panel/button", &top, button},
        {"button", &top, nullptr},  // not a direct child
        {"*/button", &top, button},
        {"*/button/price", &top, price},
        {"*/menu/price", &top, nullptr},  // "*" applies to the next name only
        {"../*/price", panel, price},
        {"..", menu, &top},
        {"../../menu", menu, menu},  // ".." at the top stays there
        {"root/menu", price, menu},
        {"root/other/price", price, otherPrice},
        {"root", panel, &top},
        {"missing/panel", menu, nullptr},  // fails even though a later name would exist
        {"panel/missing", menu, nullptr},
        {"*", menu, menu},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(resolve(c.path, c.start), c.expected) << '"' << c.path << "\" from " << c.start->name;
    }
    // The node type is spelled out because it cannot be deduced from nullptr.
    EXPECT_EQ(resolveWidgetPath<Node>({"menu"}, nullptr), nullptr);
}

TEST(Anchor, Table) {
    // The ending "s" lowers a code by 256, as in 529 for NW and 273 for NWs. Names are
    // case-sensitive and matched whole; an unknown one gives 512, even with the "s" ending.
    const struct {
        const char* name;
        uint32_t code;
    } cases[] = {
        {"NW", 529},  {"N", 530},  {"NE", 531}, {"W", 545},   {"C", 546},   {"E", 547},   {"SW", 561},
        {"S", 562},   {"SE", 563}, {"CH", 514}, {"CV", 544},  {"NWs", 273}, {"Ns", 274},  {"NEs", 275},
        {"Ws", 289},  {"Cs", 290}, {"Es", 291}, {"SWs", 305}, {"Ss", 306},  {"SEs", 307}, {"CHs", 258},
        {"CVs", 288}, {"n", 512},  {"", 512},   {"nw", 512},  {"NWS", 512}, {"C ", 512},  {"Xs", 512},
    };
    for (const auto& c : cases) EXPECT_EQ(anchorFromName(c.name), c.code) << '"' << c.name << '"';
}
