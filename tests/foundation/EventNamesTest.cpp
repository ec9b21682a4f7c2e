#include "foundation/EventNames.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

struct NameEntry {
    std::string constant;
    std::string_view text;
};

std::vector<NameEntry> allNames() {
    std::vector<NameEntry> names;
#define ZENTRI_COLLECT_NAME(constant, text) names.push_back({#constant, constant});
    ZENTRI_SHARED_EVENT_NAMES(ZENTRI_COLLECT_NAME)
    ZENTRI_LOCAL_EVENT_NAMES(ZENTRI_COLLECT_NAME)
#undef ZENTRI_COLLECT_NAME
    return names;
}

// Each constant spells its text, so a constant bound to the wrong text shows up here.
TEST(EventNamesTest, ConstantsSpellTheirTextsAndAreUnique) {
    std::set<std::string_view> seen;
    for (const NameEntry& entry : allNames()) {
        std::string lower;
        for (char c : entry.constant) {
            lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        EXPECT_EQ(lower, entry.text);
        EXPECT_TRUE(seen.insert(entry.text).second) << "twice: " << entry.text;
    }
    EXPECT_EQ(seen.size(), 175u);
}

TEST(EventNamesTest, NamesFollowThePrefixRule) {
    const std::set<std::string_view> older{"promote_game", "blink_mana", "mana_subtracted",
                                           "update_mana_widget"};
    for (const NameEntry& entry : allNames()) {
        const std::string_view t = entry.text;
        const bool prefixed = t.starts_with("event_") || t.starts_with("e_");
        EXPECT_TRUE(prefixed || older.count(t) || t.ends_with("_event")) << t;
        for (char c : t) {
            EXPECT_TRUE(std::islower(static_cast<unsigned char>(c)) || std::isdigit(c) || c == '_') << t;
        }
    }
}

}  // namespace
