// The planet part of the data checker: the bundled planet passes, and each fault of a small folder
// of its own is reported.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "DataCheckTestSupport.h"
#include "datacheck/PlanetDataChecker.h"

namespace {

TEST(PlanetDataCheck, TheBundledPlanetHasNoProblem) {
    // Comparing with an empty list, instead of asking whether it is empty, makes a failure print
    // the messages found.
    EXPECT_EQ(messages(datacheck::checkPlanetData(ZENTRI_DATA_DIR)), std::vector<std::string>());
}

TEST(PlanetDataCheck, EachFaultOfThePlanetIsReported) {
    // Packages m1 and m2 form the main chain and q stands outside it. The set 10x10 holds every
    // picture but "gone", 20x20 has nothing but a fallback to 10x10, and 30x30 has neither a
    // fallback nor a planet.xml, and its meta file is cut short.
    const std::map<std::string, std::string> files = {
        {"zentri_alto.xml", R"(<Game><Package name="m1" file="packages/m1.xml" next="m2"/>
  <Package name="m2" file="packages/m2.xml"/><Package name="q" file="packages/q.xml"/></Game>)"},
        {"packages/m1.xml", "<Episode><Elements>tables/m1.xml</Elements></Episode>"},
        {"packages/m2.xml", "<Episode><Elements>tables/m2.xml</Elements></Episode>"},
        {"packages/q.xml", "<Episode><Elements>tables/q.xml</Elements></Episode>"},
        {"packages/tables/m1.xml", "<Elements><Element>Fire</Element></Elements>"},
        {"packages/tables/m2.xml", "<Elements><Element>Lava</Element></Elements>"},
        {"packages/tables/q.xml", "<Elements><Element>Quest</Element></Elements>"},
        {"resolution/10x10/planet/planet.xml", R"(<Layer path="planet/globe" name=""/>
<Layer path="planet/fire" name="FIRE"/>
<Layer path="planet/lava" name="lava"/>
<Layer path="planet/quest" name="Quest"/>
<Layer path="gone" name="Fire"/>)"},
        {"resolution/10x10/planet/planet_meta.xml", R"(<Meta scale="1"/>)"},
        {"resolution/10x10/planet/images/globe.png", "png"},
        {"resolution/10x10/planet/images/fire.png", "png"},
        {"resolution/10x10/planet/images/lava.png", "png"},
        {"resolution/10x10/planet/images/quest.png", "png"},
        {"resolution/20x20/fallback.xml", R"(<Fallback><Resolution value="10x10" upscale="2.0"/></Fallback>)"},
        {"resolution/30x30/planet/planet_meta.xml", "<Meta"},
    };
    const std::vector<std::string> found = messages(checkFolder(
        "zentri_planet_", files, [](const std::string& root) { return datacheck::checkPlanetData(root); }));
    // In order: Quest belongs to q, outside the chain; the last layer has no picture; 30x30 lacks
    // the layer file; and its meta file is the broken XML.
    const char* expected[] = {
        "the layer \"Quest\" names no element of the main game's progress group",
        "the picture \"planet/images/gone.png\" is missing in the image set 10x10",
        "\"planet/planet.xml\" is missing in the image set 30x30",
        "the file does not read as XML",
    };
    // Every message is tried, and a miss prints the whole list, so wording changes are easy to
    // spot.
    for (const char* message : expected)
        EXPECT_TRUE(holds(found, message)) << message << "\nfound: " << ::testing::PrintToString(found);
    // The element is spelled Fire, so layer names are matched without regard to case.
    EXPECT_FALSE(holds(found, "\"FIRE\" names no"));
    EXPECT_FALSE(holds(found, "\"lava\" names no")) << "the second package of the chain counts";
    EXPECT_FALSE(holds(found, "fire.png\" is missing in the image set 20x20")) << "the fallback holds it";
    EXPECT_FALSE(holds(found, "planet.xml\" is missing in the image set 20x20"));
    // The counterpart of the fallback check above: without a fallback the same picture is reported
    // as missing.
    EXPECT_TRUE(holds(found, "fire.png\" is missing in the image set 30x30"));
}

}  // namespace
