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
#include "ui/WidgetFromXml.h"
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
    return widgetFromXml<T>(xml, "screens/test.xml");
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
