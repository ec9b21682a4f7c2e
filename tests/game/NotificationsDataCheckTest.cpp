// The notifications' part of the data checker: the bundled data passes, and each fault of a small
// folder of its own is reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "DataCheckTestSupport.h"
#include "datacheck/NotificationsDataChecker.h"
#include "platform/DeviceLocalization.h"
#include "platform/desktop/SteamDevice.h"

namespace {

// The result must equal an empty list; a failure prints the reports that stand in the way.
TEST(NotificationsDataCheck, TheBundledDictionaryAndRemindersHaveNoProblem) {
    SteamDevice desktop;
    EXPECT_EQ(messages(datacheck::checkNotificationsData(ZENTRI_DATA_DIR, localizationHostFor(desktop))),
              std::vector<std::string>());
}

TEST(NotificationsDataCheck, EachFaultIsReported) {
    // The hint texts are put into both languages, so that they add no reports to a comparison that
    // allows no extras.
    const std::string hints = R"(<String name="NOTIFY_HINT_1">h</String><String name="CONFIRM_NOTIFY_HINT_1">u</String>
<String name="NOTIFY_HINT_2">h</String><String name="CONFIRM_NOTIFY_HINT_2">u</String><String name="NOTIFY_HINT_3">h</String>
<String name="CONFIRM_NOTIFY_HINT_3">u</String><String name="CONFIRM_NOTIFY_DEFAULT">p</String>)";
    // Screen Shop exists in aspect a but not in b, which is enough for a report. Interval 3600 is
    // fine and 1.5 is not. The reminder with NOTIFY_B has no action, and that is its one expected
    // report, although no language has its text either. English has NOTIFY_A_1 but no plain
    // NOTIFY_A, which must still satisfy the reminder's key; NOTIFY_EN is absent from German.
    const std::map<std::string, std::string> files = {
        {"aspect/a/layouts.xml", R"(<Layouts><Layout name="MainMenu"/><Layout name="Shop"/></Layouts>)"},
        {"aspect/b/layouts.xml", R"(<Layouts><Layout name="MainMenu"/></Layouts>)"},
        {"layouts_dictionary.xml", "<Layouts><menu>MainMenu</menu><shop>Shop</shop><menu>MainMenu</menu><none/></Layouts>"},
        {"zentri_alto.xml", R"(<Game><Package name="main_game_1"/></Game>)"},
        {"notifications.xml", R"(<Notifications>
<Interval value="3600"/><Interval value="1.5"/>
<Episode name="main_game_1"><Notification text="NOTIFY_A" action="GO_A"/><Notification text="NOTIFY_B"/></Episode>
<Episode name="winter"><Notification text="NOTIFY_EN" action="GO_A"/></Episode>
</Notifications>)"},
        {"localization/en/interface.xml", "<Localization><String name=\"NOTIFY_A_1\">a</String><String name=\"GO_A\">g</String>"
                                  "<String name=\"NOTIFY_EN\">e</String>" + hints + "</Localization>"},
        {"localization/de/interface.xml", "<Localization><String name=\"NOTIFY_A\">a</String><String name=\"GO_A\">g</String>" +
                                      hints + "</Localization>"},
    };
    // The root is the sole argument, so the check runs without a localization host.
    const std::vector<std::string> found = messages(checkFolder(
        "zentri_notices_check_", files, [](const std::string& root) { return datacheck::checkNotificationsData(root); }));
    // The complete set of reports: one that is not listed here fails the test, unlike in a test
    // that looks up each message by itself.
    const std::vector<std::string> expected = {
        "the screen \"Shop\" of key \"shop\" is no screen of the aspect b",
        "the key \"menu\" is given again",
        "the key \"none\" names no screen",
        "the interval \"1.5\" is no whole number of seconds",
        "a reminder of \"main_game_1\" lacks its text or its action",
        "the episode \"winter\" is no package of the game",
        "no text in DE begins with the text key \"NOTIFY_EN\"",
    };
    // Both lists are copied and sorted, so the order in which the checker works is left free while
    // the number of reports still counts. The same fault reported twice would fail.
    std::vector<std::string> sortedFound = found;
    std::vector<std::string> sortedExpected = expected;
    std::sort(sortedFound.begin(), sortedFound.end());
    std::sort(sortedExpected.begin(), sortedExpected.end());
    // The NOTIFY_A case shows by its absence: if the checker wanted the exact key, a further
    // report for English would make the lists differ.
    EXPECT_EQ(sortedFound, sortedExpected) << "a prefix that begins a longer key (NOTIFY_A_1) counts";
}

}  // namespace
