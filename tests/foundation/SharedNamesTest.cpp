/*
 * Guards shared constant tables and one derived number against typing slips by rebuilding the
 * expected values from their rule.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <set>
#include <string>

#include "foundation/SharedNames.h"

TEST(SharedNamesTest, Base64AlphabetIsTheStandardOne) {
    const std::string alphabet = shared_names::kBase64Alphabet;
    ASSERT_EQ(alphabet.size(), 64u);
    for (int i = 0; i < 26; ++i) {
        EXPECT_EQ(alphabet[i], 'A' + i);
        EXPECT_EQ(alphabet[26 + i], 'a' + i);
    }
    for (int i = 0; i < 10; ++i) EXPECT_EQ(alphabet[52 + i], '0' + i);
    EXPECT_EQ(alphabet.substr(62), "+/");
}

TEST(SharedNamesTest, NumberedListsFollowTheirPattern) {
    for (size_t i = 0; i < shared_names::kDecades.size(); ++i) {
        // Index 2 must hold "1920s"; the pattern makes sense for indices 0 to 9 only.
        EXPECT_EQ(shared_names::kDecades[i], "19" + std::to_string(i) + "0s");
    }
    for (size_t i = 0; i < shared_names::kSocialTemplates.size(); ++i) {
        EXPECT_EQ(shared_names::kSocialTemplates[i], "SOCIAL_TEMPLATE_" + std::to_string(i));
    }
    // A set drops duplicates, so equal sizes mean that no key occurs twice.
    const std::set<std::string> keys(shared_names::kPinCodeKeys.begin(), shared_names::kPinCodeKeys.end());
    EXPECT_EQ(keys.size(), shared_names::kPinCodeKeys.size());
}

TEST(SharedNamesTest, ScrollDecayIsTheSinglePrecisionLogarithm) {
    // Compared exactly, not within a tolerance: the constant must be the very float that std::log
    // returns for 0.03f, about -3.5066.
    EXPECT_EQ(shared_times::kScrollSpeedDecayLog, std::log(0.03f));
    // Speeds fall to 3 % after one second.
    EXPECT_NEAR(std::exp(shared_times::kScrollSpeedDecayLog), 0.03f, 1e-7f);
}
