// Steps of the way back from a reaction's result that leads through the planet: the buttons of
// that way pressed as the shared steps do, with a trail of where each press was made and a shot of
// the planet the first time a press is made on it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ProgramDriver.h"
#include "ProgramSteps.h"

// Where the presses of a way back were made: "screen[dialog,...]:button", one a press.
struct PlanetTrail {
    std::vector<std::string> presses;
    // Whether a press was made on the planet.
    bool planet = false;

    std::string text() const {
        std::string out;
        for (const std::string& p : presses) out += (out.empty() ? "" : " > ") + p;
        return out.empty() ? "no press" : out;
    }
};

// Buttons awaited as inner awaits them; each press is added to the trail, and the first press on
// the planet keeps a shot of it as planetShot (none when empty) before the button is awaited.
inline ButtonAwait tracedButtons(const ProgramDriver& driver, const ButtonAwait& inner,
                                 const std::shared_ptr<PlanetTrail>& trail,
                                 const std::filesystem::path& planetShot = {}) {
    return [&driver, inner, trail, planetShot](const std::string& name) {
        const ShownScreen now = driver.state();
        std::string where = now.screen;
        const std::vector<ShownWidget> dialogs = now.all("dialog");
        if (!dialogs.empty()) {
            where += "[";
            for (size_t i = 0; i < dialogs.size(); ++i) where += (i ? "," : "") + dialogs[i].name;
            where += "]";
        }
        trail->presses.push_back(where + ":" + name);
        if (now.screen == "Planet" && !trail->planet) {
            trail->planet = true;
            if (!planetShot.empty()) EXPECT_TRUE(driver.shot(planetShot)) << planetShot;
        }
        return inner(name);
    };
}

// From a reaction's result to the planet that its back leads to: back on each result (an element
// the episode grants at once shows its own result next) until another screen comes; planet says
// whether that screen is the planet.
inline void fromTheResultToThePlanet(const ProgramDriver& driver, const ButtonAwait& button, bool& planet) {
    const auto elements = [](const ShownScreen& s) {
        std::vector<std::string> names;
        for (const ShownWidget& w : s.all("element")) names.push_back(w.what);
        return names;
    };
    planet = false;
    for (int screens = 0; screens < 3; ++screens) {
        settle(driver);
        const ShownScreen before = driver.state();
        if (before.screen != "ReactionResult") break;
        ASSERT_TRUE(driver.click(button("back")));
        ShownScreen shown;
        const bool answered = driver.waitForState(
            [&](const ShownScreen& s) {
                return nothingOnTheWay(s) && (s.screen != "ReactionResult" ||
                                              (!s.all("element").empty() && elements(s) != elements(before)));
            },
            std::chrono::seconds(60), &shown);
        ASSERT_TRUE(answered) << "the back press was not answered on \"" << shown.screen << "\": navigation "
                              << shown.note("navigation");
    }
    planet = driver.state().screen == "Planet";
}
