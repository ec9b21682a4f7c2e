#pragma once

// Widgets of the progress screens made from XML text, over a game flow held in memory.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/ObjectFactory.h"
#include "game/FlowFixtures.h"
#include "ui/UiTestSupport.h"
#include "ui/widgets/Widget.h"

namespace progress_test {

// A host that also hands out a quote table.
class QuoteHost : public FakeUiHost {
  public:
    QuoteTable* getQuoteTable() const override { return quotes; }
    QuoteTable* quotes = nullptr;
};

// The widget of one element, made by its tag and loaded.
template <class T>
std::unique_ptr<T> makeWidget(const std::string& xml) {
    ObjectFactory::registerWidgets();
    ObjectFactory::registerLayouts();
    TiXmlDocument document;
    document.Parse(xml.c_str());
    const TiXmlElement* root = document.RootElement();
    EXPECT_NE(root, nullptr) << xml;
    if (root == nullptr) return nullptr;
    std::unique_ptr<Widget> made(ObjectFactory::instance()->create<Widget>(root->Value()));
    T* typed = dynamic_cast<T*>(made.get());
    EXPECT_NE(typed, nullptr) << root->Value() << " did not make the expected class";
    if (typed == nullptr) return nullptr;
    made.release();
    typed->load("screens/test.xml", root);
    return std::unique_ptr<T>(typed);
}

// A game flow of in-memory packages, installed in the host; the first package is current.
class ProgressTest : public ::testing::Test {
  protected:
    void start(const std::vector<flowtest::PackageSpec>& packages) {
        world = std::make_unique<flowtest::FlowWorld>(packages);
        world->flow.load();
        world->flow.switchToGame(packages.front().name);
        // Counted as a game of the current save format, as after its first save.
        for (const auto& [name, game] : world->flow.getGames()) game->saveVersion = 2;
        host.gameFlow = &world->flow;
    }
    Game* game() { return world->flow.currentGame(); }
    // Opens the named elements of the current game.
    void open(const std::vector<std::string>& names) {
        for (const std::string& name : names) game()->openElement(name, 0, false);
    }

    QuoteHost host;
    std::unique_ptr<flowtest::FlowWorld> world;
};

}  // namespace progress_test
