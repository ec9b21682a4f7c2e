/*
 * Checks the whole table of event names: each constant spells its own text, no text occurs twice,
 * and the texts keep to the naming rule. The entries come from the same macro lists that the
 * header supplies, so a name added there is tested without a change to the collecting code.
 */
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
    // A view, not a copy; it points at the text of the constant itself.
    std::string_view text;
};

std::vector<NameEntry> allNames() {
    std::vector<NameEntry> names;
// #constant turns the identifier into text, and event_names::constant reads the value it is really
// bound to. The list's own text argument is left unused, so the comparison is made against the
// constant.
#define ZENTRI_COLLECT_NAME(constant, text) names.push_back({#constant, event_names::constant});
    ZENTRI_SHARED_EVENT_NAMES(ZENTRI_COLLECT_NAME)
    ZENTRI_LOCAL_EVENT_NAMES(ZENTRI_COLLECT_NAME)
#undef ZENTRI_COLLECT_NAME
    return names;
}

// "kEShowTut02" gives "e_show_tut_02".
std::string snakeCase(const std::string& constant) {
    std::string text;
    // Starts at 1 to skip the leading "k", which also makes constant[i - 1] valid. The i > 1 below
    // keeps an underscore from being put in front. In "Tut02" the 0 follows a letter and gets one,
    // the 2 follows a digit and does not.
    for (std::size_t i = 1; i < constant.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(constant[i]);
        const bool digitAfterLetter =
            std::isdigit(c) && !std::isdigit(static_cast<unsigned char>(constant[i - 1]));
        if (i > 1 && (std::isupper(c) || digitAfterLetter)) {
            text += '_';
        }
        text += static_cast<char>(std::tolower(c));
    }
    return text;
}

// Each constant spells its text, so a constant bound to the wrong text shows up here.
TEST(EventNamesTest, ConstantsSpellTheirTextsAndAreUnique) {
    std::set<std::string_view> seen;
    for (const NameEntry& entry : allNames()) {
        EXPECT_EQ(snakeCase(entry.constant), entry.text);
        // insert reports false when the text is already in the set.
        EXPECT_TRUE(seen.insert(entry.text).second) << "twice: " << entry.text;
    }
    // The total has to be adjusted whenever a name is added to or removed from the lists.
    EXPECT_EQ(seen.size(), 175u);
}

TEST(EventNamesTest, NamesFollowThePrefixRule) {
    // Names that fit neither prefix nor the "_event" ending and are accepted one by one.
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
