/*
 * Exercises the Config store from text to typed value and back to its file. A store keeps set
 * values apart from defaults: a lookup tries the set value first, and a save writes the set values
 * alone. The main path is that a setter marks the store dirty, save writes sorted lines to a
 * temporary file and renames it over the user's file, and load reads the data file and then the
 * user's file on top. Fixture tests run this path on MemoryFiles, which records operations and can
 * be told to fail; the others use a bare store or wire their own. The last tests cover values
 * stored as base64 of AES output, which are deciphered when read.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <algorithm>
#include <climits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "foundation/Config.h"
#include "foundation/ConfigTestSupport.h"
#include "foundation/IReload.h"
#include "foundation/LogText.h"
#include "foundation/Utf8.h"

namespace {

const char* kDataPath = "data/config.txt";
const char* kUserPath = "/home/u/default/config.txt";

// A store wired to in-memory files, as the Application wires it to the device.
class ConfigStoreTest : public ::testing::Test {
  protected:
    void SetUp() override { wire(config); }
    // Kept apart from SetUp so that a test can wire a second store to the same files, which plays
    // the part of the next start of the program.
    void wire(Config& store) {
        store.setFiles(&files);
        store.setPath(kDataPath);
        store.setUserFilePath([] { return std::string(kUserPath); });
    }
    // Declared before config, so it is destroyed after it: config holds a pointer to files for its
    // whole life.
    MemoryFiles files;
    Config config;
};

std::vector<std::string> keysOf(const Config& store, const std::string& prefix = "") {
    std::vector<std::string> keys;
    // listKeys appends to the vector, so it has to start empty here. An empty prefix matches all
    // keys, defaults included.
    store.listKeys(prefix, keys);
    return keys;
}

}  // namespace

// --- file format ------------------------------------------------------------------------------

TEST(ConfigFormat, ParsesLinesOfKeyAndValue) {
    struct Case {
        const char* text;
        std::vector<std::pair<std::string, std::string>> expected;  // the whole stored content
    };
    // The first white space after the key ends it, and the rest is the value, trimmed at both ends
    // with its inner blanks kept. Carriage returns vanish even inside a key, so ab\rc reads as
    // abc. A line with no value makes no entry, the last of several equal keys wins, and # starts
    // an ordinary key, not a remark.
    const Case cases[] = {
        {"a 1\na 2\nb", {{"a", "2"}}},
        {"   key   value  ", {{"key", "value"}}},
        {"key\tvalue with  inner blanks\t", {{"key", "value with  inner blanks"}}},
        {"a 1\r\nb 2\r\n", {{"a", "1"}, {"b", "2"}}},
        {"ab\rc 1", {{"abc", "1"}}},
        {"# some words", {{"#", "some words"}}},
        {"\n\n\nk v\n\n", {{"k", "v"}}},
        {"lonely\nk   \n \t \n", {}},  // missing values: no entry
        {"k\vv\fw", {{"k", "v\fw"}}},
        {"x 1\nx 2\nx 3", {{"x", "3"}}},
        {"\xc3\xa9t\xc3\xa9 \xe2\x82\xac", {{"\xc3\xa9t\xc3\xa9", "\xe2\x82\xac"}}},
    };
    for (const Case& c : cases) {
        Config store;
        store.readFile(c.text, true);
        std::vector<std::string> keys = keysOf(store);
        // A wrong count must stop the test here, since the loop below indexes expected by the
        // position in keys. The expected pairs are listed in sorted key order, as listKeys returns
        // them.
        ASSERT_EQ(keys.size(), c.expected.size()) << c.text;
        for (size_t i = 0; i < keys.size(); ++i) {
            EXPECT_EQ(keys[i], c.expected[i].first) << c.text;
            EXPECT_EQ(store.getString(keys[i]), c.expected[i].second) << c.text;
        }
    }
}

TEST(ConfigFormat, NulBytesStayInsideKeysAndValues) {
    Config store;
    // The length 10 is passed because the literal holds NUL bytes: four bytes of key, a blank,
    // four bytes of value and the newline.
    store.readFile(std::string("k\0ey v\0al\n", 10), true);
    EXPECT_EQ(store.getString(std::string("k\0ey", 4)), std::string("v\0al", 4));
}

TEST(ConfigFormat, HostileFileParsesWithoutPlantingKeys) {
    Config store;
    store.readFile(
        "big 99999999999999999999999999\n"
        "neg -99999999999999999999999999\n"
        "novalue\n"
        "dup first\n"
        "dup second\n"
        "\r\r\r\n"
        "pair 99999999999 -99999999999\n",
        true);
    // Numbers too large for the type stop at its limits instead of wrapping. The unsigned read of
    // neg gives the maximum as well, since the size of the number overflows before its sign is
    // applied.
    EXPECT_EQ(store.getUInt("big"), 4294967295u);
    EXPECT_EQ(store.getInt("big"), INT_MAX);
    EXPECT_EQ(store.getInt("neg"), INT_MIN);
    EXPECT_EQ(store.getUInt("neg"), 4294967295u);
    EXPECT_FALSE(store.hasKey("novalue"));
    EXPECT_EQ(store.getString("dup"), "second");
    EXPECT_EQ(store.getIntPair("pair"), std::make_pair(INT_MAX, INT_MIN));
    // The four keys are big, neg, dup and pair; the line without a value and the line of carriage
    // returns leave nothing behind.
    EXPECT_EQ(keysOf(store).size(), 4u);
}

// --- typed readers --------------------------------------------------------------------------------

TEST(ConfigReaders, UnsignedSignedAndFlag) {
    struct Case {
        const char* text;
        uint32_t asUInt;
        int32_t asInt;
        bool asBool;
    };
    // Leading white space and one sign are accepted, but anything after the digits, even a blank,
    // makes the whole text read as 0. An unsigned read applies a minus modulo 2^32, so -5 gives
    // 4294967296 - 5 = 4294967291 and -4294967295 gives 1; a size above 4294967295 gives
    // 4294967295 whatever the sign. A signed read clamps, so 2147483648 becomes INT_MAX. A flag is
    // true for any number but 0, and the word true is no number.
    const Case cases[] = {
        {"", 0, 0, false},
        {"007", 7, 7, true},
        {" 7", 7, 7, true},
        {"\t\n7", 7, 7, true},
        {"7 ", 0, 0, false},
        {"12a", 0, 0, false},
        {"0x10", 0, 0, false},
        {"+5", 5, 5, true},
        {"-5", 4294967291u, -5, true},
        {"-1", 4294967295u, -1, true},
        {"2", 2, 2, true},
        {"true", 0, 0, false},
        {"0", 0, 0, false},
        {"-0", 0, 0, false},
        {"-", 0, 0, false},
        {"+", 0, 0, false},
        {"+-1", 0, 0, false},
        {" ", 0, 0, false},
        {"2147483647", 2147483647u, INT_MAX, true},
        {"2147483648", 2147483648u, INT_MAX, true},
        {"-2147483648", 2147483648u, INT_MIN, true},
        {"-2147483649", 2147483647u, INT_MIN, true},
        {"4294967295", 4294967295u, INT_MAX, true},
        {"4294967296", 4294967295u, INT_MAX, true},
        {"-4294967295", 1u, INT_MIN, true},
        {"-4294967296", 4294967295u, INT_MIN, true},
        {"184467440737095516160000", 4294967295u, INT_MAX, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Config::readUInt(c.text), c.asUInt) << '"' << c.text << '"';
        EXPECT_EQ(Config::readInt(c.text), c.asInt) << '"' << c.text << '"';
        EXPECT_EQ(Config::readBool(c.text), c.asBool) << '"' << c.text << '"';
    }
}

TEST(ConfigReaders, Pair) {
    struct Case {
        const char* text;
        int32_t first, second;
    };
    // A pair is read less strictly than a single number: what follows the second number is
    // ignored, so "5 7x" gives 5 and 7, and a sign can start the second number without a blank, so
    // "5-7" gives 5 and -7. If either number cannot be read, both are 0, as for "60" and "1,2".
    // Each number is clamped on its own.
    const Case cases[] = {
        {"60 120", 60, 120}, {"60", 0, 0},     {"", 0, 0},        {"5 7 9", 5, 7},
        {"5 7x", 5, 7},      {"5-7", 5, -7},   {" 1\t\n2", 1, 2}, {"a 1", 0, 0},
        {"1 a", 0, 0},       {"+3 -4", 3, -4}, {"1,2", 0, 0},     {"99999999999 1", INT_MAX, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Config::readIntPair(c.text), std::make_pair(c.first, c.second)) << '"' << c.text << '"';
    }
}

// --- lookup and setters ------------------------------------------------------------------------

TEST(ConfigValues, StoredThenDefaultThenEmpty) {
    Config store;
    store.setDefaultString("k", "default");
    EXPECT_EQ(store.getString("k"), "default");
    store.setString("k", "stored");
    EXPECT_EQ(store.getString("k"), "stored");
    EXPECT_EQ(store.getString("missing"), "");
    EXPECT_EQ(store.getUInt("missing"), 0u);
    EXPECT_EQ(store.getInt("missing"), 0);
    EXPECT_FALSE(store.getBool("missing"));
    EXPECT_EQ(store.getIntPair("missing"), std::make_pair(0, 0));
    // A default changed later must not hide a value that was set before it.
    store.setDefaultString("k", "replaced default");
    EXPECT_EQ(store.getString("k"), "stored");
}

TEST(ConfigValues, HasKey) {
    Config store;
    // A default with empty text still counts as a present key, which getString alone cannot show,
    // since it returns an empty text for a missing key too.
    store.setDefaultString("d", "");
    store.setString("s", "1");
    EXPECT_TRUE(store.hasKey("d"));
    EXPECT_TRUE(store.hasKey("s"));
    EXPECT_FALSE(store.hasKey("x"));
    EXPECT_FALSE(store.hasKey(""));
    // The empty key is never reported as present, even after a default was given for it.
    store.setDefaultString("", "v");
    EXPECT_FALSE(store.hasKey(""));
}

TEST_F(ConfigStoreTest, SetterStoresOnlyWhatDiffersFromTheEffectiveValue) {
    config.setDefaultUInt("initgame_params_hint1", 5);
    // The value equals the default, so nothing is stored and the store stays clean. A default that
    // changes in a later release can then still reach a player who never chose another value.
    config.setUInt("initgame_params_hint1", 5);
    EXPECT_FALSE(config.isDirty());
    ASSERT_TRUE(config.save());
    EXPECT_EQ(files.files[kUserPath], "");

    config.setUInt("initgame_params_hint1", 2);
    EXPECT_TRUE(config.isDirty());
    EXPECT_EQ(config.getUInt("initgame_params_hint1"), 2u);
    ASSERT_TRUE(config.save());
    EXPECT_FALSE(config.isDirty());

    // Back to the default: stored, since it differs from the stored 2.
    config.setUInt("initgame_params_hint1", 5);
    EXPECT_TRUE(config.isDirty());
    ASSERT_TRUE(config.save());
    EXPECT_EQ(files.files[kUserPath], "initgame_params_hint1 5\n");

    // The comparison is made on the text: the unsigned 5 was stored as "5", so setting the same
    // text changes nothing.
    config.setString("initgame_params_hint1", "5");
    EXPECT_FALSE(config.isDirty());
}

TEST(ConfigValues, TypedSettersWriteDecimalTexts) {
    Config store;
    store.setUInt("u", 4294967295u);
    // Written as a subtraction because 2147483648 does not fit in an int, so the literal
    // -2147483648 would have a wider type.
    store.setInt("i", -2147483647 - 1);
    store.setBool("t", true);
    store.setBool("f", false);
    store.setDefaultIntPair("p", -3, 40);
    store.setDefaultBool("db", true);
    store.setDefaultUInt("du", 7);
    EXPECT_EQ(store.getString("u"), "4294967295");
    EXPECT_EQ(store.getString("i"), "-2147483648");
    EXPECT_EQ(store.getString("t"), "1");
    EXPECT_EQ(store.getString("f"), "0");
    EXPECT_EQ(store.getString("p"), "-3 40");
    EXPECT_EQ(store.getIntPair("p"), std::make_pair(-3, 40));
    EXPECT_EQ(store.getString("db"), "1");
    EXPECT_EQ(store.getString("du"), "7");
    EXPECT_EQ(store.getInt("i"), INT_MIN);
}

// --- enumeration --------------------------------------------------------------------------------

TEST(ConfigKeys, ListKeysMergesBothMapsSortedOnce) {
    Config store;
    store.setDefaultString("inapp2", "d");
    store.setDefaultString("inapp1", "d");
    store.setDefaultString("inappStarterKit", "d");
    store.setDefaultString("other", "d");
    store.setString("inapp1", "s");
    store.setString("inapp9", "s");
    store.setString("inap", "s");
    std::vector<std::string> keys = {"kept"};
    store.listKeys("inapp", keys);
    // kept stays in front because listKeys appends. inapp1 is both a default and a set value but
    // is listed once, and inap is shorter than the prefix and left out. The order is byte-wise, so
    // inapp9 comes before inappStarterKit.
    EXPECT_EQ(keys, (std::vector<std::string>{"kept", "inapp1", "inapp2", "inapp9", "inappStarterKit"}));
    EXPECT_EQ(keysOf(store).size(), 6u);
    EXPECT_TRUE(keysOf(store, "zzz").empty());
}

TEST(ConfigKeys, ShopBonusesInSlotOrder) {
    Config store;
    store.setDefaultString("shop_bonus_10", "");
    store.setDefaultString("shop_bonus_2", "");
    store.setString("shop_bonus_x", "{}");
    store.setString("shop_bonus_3 ", "{}");
    store.setString("disabled_shop_bonus3", "{}");
    std::vector<std::string> keys = {"stale"};
    store.getShopBonuses(keys);
    // Unlike listKeys, getShopBonuses replaces what the vector held, so stale is gone. Slots are
    // compared as numbers, which puts 2 before 10, where a byte-wise order would put 10 first. A
    // rest that is not made of digits alone, such as x or 3 with a blank after it, drops the key.
    EXPECT_EQ(keys, (std::vector<std::string>{"shop_bonus_2", "shop_bonus_10"}));

    // The same number twice: the key first in byte-wise order stays; the empty rest is slot 0.
    store.setString("shop_bonus_02", "{}");
    store.setString("shop_bonus_", "{}");
    store.getShopBonuses(keys);
    // Both shop_bonus_02 and shop_bonus_2 are slot 2; the character 0 sorts before 2, so
    // shop_bonus_02 is the one listed.
    EXPECT_EQ(keys, (std::vector<std::string>{"shop_bonus_", "shop_bonus_02", "shop_bonus_10"}));
}

// --- load, save, reload ----------------------------------------------------------------------------

TEST_F(ConfigStoreTest, LoadReadsTheUserFileOverTheDataFile) {
    files.files[kDataPath] = "a data\nb data\n";
    files.files[kUserPath] = "b user\nc user\n";
    config.setString("before", "x");
    config.load();
    EXPECT_EQ(config.getString("a"), "data");
    EXPECT_EQ(config.getString("b"), "user");
    EXPECT_EQ(config.getString("c"), "user");
    // load lays the files over what is already there: a key found in neither file keeps its value.
    // It also leaves the store clean, although this value was set and never saved.
    EXPECT_EQ(config.getString("before"), "x");
    EXPECT_FALSE(config.isDirty());
    EXPECT_EQ(config.createFromFile(), nullptr);
}

TEST_F(ConfigStoreTest, MissingFilesLeaveTheValues) {
    config.setString("kept", "1");
    config.load();
    EXPECT_EQ(config.getString("kept"), "1");
    // The order matters, since the file read last wins. Both reads are tried even though the first
    // finds nothing.
    EXPECT_EQ(files.operations,
              (std::vector<std::string>{std::string("read ") + kDataPath, std::string("load ") + kUserPath}));
}

TEST_F(ConfigStoreTest, OlderSettingsAreHeldBack) {
    files.files[kDataPath] = "a data\n";
    files.files[kUserPath] = "max_episode 3\nsound 1\n";
    // Starts as true so that the test also fails if the check is never called.
    bool sawDefaults = true;
    config.setDefaultString("some_default", "1");
    // The check is given a store filled from the user's file alone, so a default or a line of the
    // data file cannot be mistaken for something the player saved. Returning true keeps the whole
    // text out of the live store and holds it as pending text.
    config.setConversionCheck([&](const Config& userOnly) {
        sawDefaults = userOnly.hasKey("some_default") || userOnly.hasKey("a");
        return userOnly.hasKey("max_episode") && !userOnly.hasKey("version");
    });
    config.load();
    EXPECT_FALSE(sawDefaults);
    EXPECT_FALSE(config.hasKey("max_episode"));
    EXPECT_EQ(config.getString("a"), "data");
    EXPECT_EQ(config.getPendingOldText(), "max_episode 3\nsound 1\n");

    // The pending text is parsed into a separate store, from which a conversion can read the old
    // keys without touching the live one. It holds the two keys of the file and nothing else.
    std::unique_ptr<Config> old = config.createFromFile();
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->getUInt("max_episode"), 3u);
    EXPECT_EQ(old->getString("a"), "");
    EXPECT_EQ(keysOf(*old).size(), 2u);

    config.clearPendingOldText();
    EXPECT_EQ(config.createFromFile(), nullptr);
}

// The older file is what its conversion reads: a save before the conversion would lose it for good.
TEST_F(ConfigStoreTest, HeldBackSettingsAreNotOverwrittenBeforeTheirConversion) {
    const std::string old = "max_episode 3\nsound 1\n";
    files.files[kUserPath] = old;
    config.setConversionCheck([](const Config& userOnly) { return userOnly.hasKey("max_episode"); });
    config.load();
    config.setUInt("social_net_session_number", 1);
    EXPECT_FALSE(config.save());
    EXPECT_EQ(files.files[kUserPath], old);
    EXPECT_TRUE(config.isDirty()) << "what was set waits for the next save";

    // Clearing the pending text is what allows saving again. The next save replaces the old file
    // with the live values alone, so whatever the conversion needs must be read before this call.
    config.clearPendingOldText();
    EXPECT_TRUE(config.save());
    EXPECT_EQ(files.files[kUserPath], "social_net_session_number 1\n");
    EXPECT_FALSE(config.isDirty());
}

TEST_F(ConfigStoreTest, SaveWritesStoredValuesSortedThroughATemporaryFile) {
    config.setDefaultString("default_only", "1");
    config.setString("b", "2");
    config.setString("a", "1 with blanks");
    ASSERT_TRUE(config.save());
    EXPECT_EQ(files.files[kUserPath], "a 1 with blanks\nb 2\n");
    EXPECT_EQ(files.files.count(std::string(kUserPath) + ".tmp"), 0u);
    // The new text goes to a file beside the target and then takes its name in one step, so a
    // write that fails halfway leaves the old settings intact.
    EXPECT_EQ(files.operations,
              (std::vector<std::string>{std::string("save ") + kUserPath + ".tmp",
                                        std::string("rename ") + kUserPath + ".tmp " + kUserPath}));
}

TEST_F(ConfigStoreTest, FailedSaveIsReportedAndKeepsTheStoreDirty) {
    files.files[kUserPath] = "old 1\n";
    config.setString("new", "1");
    // The first round fails while the temporary file is written, the second at the rename. In both
    // the store must stay dirty, because that is how a caller knows the values still have to be
    // saved.
    for (int failure = 0; failure < 2; ++failure) {
        files.failSave = failure == 0;
        files.failRename = failure == 1;
        EXPECT_FALSE(config.save());
        EXPECT_TRUE(config.isDirty());
        EXPECT_EQ(files.files[kUserPath], "old 1\n");  // the old file is never torn
    }
    files.failSave = files.failRename = false;
    EXPECT_TRUE(config.save());
    EXPECT_FALSE(config.isDirty());
    EXPECT_EQ(files.files[kUserPath], "new 1\n");
}

TEST(ConfigSave, UnwiredStoreReportsFailure) {
    Config store;
    EXPECT_FALSE(store.save());
    // No value was set, yet the store counts as dirty after the failed save.
    EXPECT_TRUE(store.isDirty());
}

TEST_F(ConfigStoreTest, LineBreaksInAValueCannotPlantKeys) {
    config.setString("social_net_TwitterUserName",
                     "bob\noptions_pin_code -1\r\nmana_unlimited_purchased 1\r");
    // Written as it stands, this line would read back as a key bad with the value "key 1", so a
    // key with a blank in it is left out of the file.
    config.setString("bad key", "1");
    config.setString("mana", "10");
    ASSERT_TRUE(config.save());

    Config next;
    wire(next);
    next.load();
    EXPECT_FALSE(next.hasKey("options_pin_code"));
    EXPECT_FALSE(next.hasKey("mana_unlimited_purchased"));
    EXPECT_FALSE(next.hasKey("bad"));
    // Each line break character becomes one blank, so \r\n leaves two blanks in the middle, and
    // the blank made from the last \r is trimmed when the line is read.
    EXPECT_EQ(next.getString("social_net_TwitterUserName"),
              "bob options_pin_code -1  mana_unlimited_purchased 1");
    EXPECT_EQ(next.getString("mana"), "10");
    EXPECT_EQ(keysOf(next).size(), 2u);
}

// Whatever a key and value hold, a saved store loads back what the file format promises: a key
// with white space, a control character or bytes that are not UTF-8 is not written; a value comes
// back with every control character but the tab as a blank, stray bytes as U+FFFD, and white
// space at both ends removed; an empty value reads as no value. No line the store writes is
// dropped by its reader.
TEST_F(ConfigStoreTest, RandomKeysAndValuesReadBackAsTheFormatPromises) {
    // The pieces mix plain characters, white space, control characters, whole UTF-8 characters and
    // stray bytes. \xc2\x85 is the well-formed form of U+0085 and is expected to survive, since
    // isControl looks at single bytes and neither of these is below 0x20.
    const std::vector<std::string> pieces = {
        "a", "Z", "7", "_", "=", "#", " ", "  ", "\t", "\r", "\n", "\r\n", "\v", "\f", std::string(1, '\0'),
        "\x1b", "\x7f", "\x01", "\x1f", "\xc3\xa4", "\xe2\x82\xac", "\xf0\x9f\x98\x80", "\xff", "\xc3", "\xc2\x85"};
    const auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    };
    // The cast is needed where char is signed: the bytes of a UTF-8 character would be negative
    // there and all count as control characters.
    const auto isControl = [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == '\x7f'; };
    // Stray bytes as the store's UTF-8 mend writes them.
    const auto mended = [](std::string text) {
        keepWellFormedUtf8(text);
        return text;
    };
    // A fixed seed, so that a failing draw comes back on the next run with the same standard
    // library.
    std::mt19937 random(20261230);
    std::uniform_int_distribution<size_t> piece(0, pieces.size() - 1);
    std::uniform_int_distribution<int> length(0, 6);
    const auto draw = [&](const std::string& start) {
        std::string text = start;
        for (int n = length(random); n > 0; --n) text += pieces[piece(random)];
        return text;
    };
    std::map<std::string, std::string> expected;
    size_t lossy = 0;
    for (int round = 0; round < 4000; ++round) {
        // Half the keys are plain words, so that most values are written.
        const std::string key = draw(round % 2 == 0 ? "k" + std::to_string(round) : "");
        const std::string value = draw("");
        config.setString(key, value);
        // From here to the end of the loop the test works out by itself what the file must give
        // back. The order counts: stray bytes are mended first, then control characters become
        // blanks, and the ends are trimmed last, so \x01a turns into a blank and an a, and then
        // into a alone.
        bool keyOk = !key.empty() && mended(key) == key;
        for (char c : key) keyOk = keyOk && !isSpace(c) && !isControl(c);
        std::string read;
        for (char c : mended(value)) read += c != '\t' && isControl(c) ? ' ' : c;
        size_t first = 0;
        while (first < read.size() && isSpace(read[first])) ++first;
        size_t last = read.size();
        while (last > first && isSpace(read[last - 1])) --last;
        read = read.substr(first, last - first);
        // Short keys are drawn more than once and the last value counts. The earlier entry has to
        // go first, because a new value that trims to nothing leaves no entry at all.
        expected.erase(key);
        if (keyOk && !read.empty()) expected[key] = read;
        if (read != value) ++lossy;
    }
    ASSERT_GT(lossy, 500u);  // the draw reaches the characters the format cannot keep
    ASSERT_TRUE(config.save());
    const std::string saved = files.files[kUserPath];
    Config next;
    wire(next);
    next.load();
    std::map<std::string, std::string> loaded;
    for (const std::string& key : keysOf(next)) loaded[key] = next.getString(key);
    // The count catches keys that were loaded but not expected; the loop below catches those that
    // were lost or changed.
    EXPECT_EQ(loaded.size(), expected.size());
    for (const auto& [key, value] : expected) {
        const auto found = loaded.find(key);
        ASSERT_NE(found, loaded.end()) << "lost: " << escapeForLog(key);
        EXPECT_EQ(found->second, value) << escapeForLog(key);
    }
    // Every line written reads as a setting.
    size_t kept = 0;
    Config::wellFormedLines(saved, "saved", kept);
    // A line with an empty value counts as well formed although loading makes no entry from it, so
    // this number can be larger than expected.size().
    EXPECT_EQ(kept, static_cast<size_t>(std::count(saved.begin(), saved.end(), '\n')));
}

TEST_F(ConfigStoreTest, EmptyValueReadsAsTheDefaultAfterARestart) {
    config.setDefaultString("k", "default");
    config.setString("k", "");
    ASSERT_TRUE(config.save());
    // The line is written with nothing after its blank, and the reader makes no entry from it, so
    // the empty value does not outlive the store that held it.
    EXPECT_EQ(files.files[kUserPath], "k \n");

    Config next;
    wire(next);
    next.setDefaultString("k", "default");
    next.load();
    EXPECT_EQ(next.getString("k"), "default");
}

TEST_F(ConfigStoreTest, ReloadDropsUnsavedValuesAndAsksTheServer) {
    int requests = 0;
    config.setConfigRequest([&] { ++requests; });
    config.setDefaultString("d", "default");
    config.setString("saved", "1");
    ASSERT_TRUE(config.save());
    config.setString("unsaved", "1");
    // Values from the server are stored like set ones but are on no file, so a reload drops them,
    // and the request sent by reload is the way to get them back.
    config.readFile("from_server 1", true);

    config.reload();
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(config.getString("saved"), "1");
    EXPECT_FALSE(config.hasKey("unsaved"));
    EXPECT_FALSE(config.hasKey("from_server"));
    EXPECT_EQ(config.getString("d"), "default");
    EXPECT_FALSE(config.isDirty());
}

TEST_F(ConfigStoreTest, TheReloadRegistryReloadsTheStore) {
    files.files[kUserPath] = "saved 1\n";
    config.setString("unsaved", "1");
    // config is not passed in or registered here: the store is reached because it is in the
    // IReload registry on its own account.
    IReload::reloadAll();
    EXPECT_FALSE(config.hasKey("unsaved"));
    EXPECT_EQ(config.getString("saved"), "1");
}

// A damaged per-user file: each line that is not a setting is dropped with a log line naming the
// file and the line, and a file without any setting is set aside; what is saved next is made of
// well-formed lines only.
TEST(ConfigLoad, LinesThatAreNotSettingsAreDroppedAndAFileOfNoneIsSetAside) {
    const std::string userPath = kUserPath;
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> droppedLines;  // "line n", as logged
        std::vector<std::string> kept;          // keys that read
        bool setAside;
    };
    const std::vector<Case> cases = {
        {"a control character", "a 1\nb 2\x01x\nc 3\n", {"line 2"}, {"a", "c"}, false},
        {"bytes that are not UTF-8", "a 1\r\nnotify_first_run_time 17\xb3\x9a\n", {"line 2"}, {"a"}, false},
        {"no blank", "a 1\n\nlonely\nc 3", {"line 3"}, {"a", "c"}, false},
        {"an empty value", "k \n", {}, {}, false},
        {"random bytes", "\x8f\x03\xff\x10z\n\xfe\xc0 \x7f", {"line 1", "line 2"}, {}, true},
        {"empty", "", {}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A disk and a store for each case, so that a .damaged file from one case cannot be found
        // by the next.
        MemoryFiles disk;
        disk.files[userPath] = c.text;
        Config store;
        store.setFiles(&disk);
        store.setPath(kDataPath);
        store.setUserFilePath([] { return std::string(kUserPath); });

        testing::internal::CaptureStdout();
        store.load();
        const std::string log = testing::internal::GetCapturedStdout();

        for (const std::string& line : c.droppedLines)
            EXPECT_NE(log.find(line + " of " + userPath + " is dropped"), std::string::npos) << log;
        // One log line for each dropped line and one more when the file is set aside, so the
        // random bytes give 2 + 1 = 3. The missing data file must not log anything, or the count
        // would be off.
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'),
                  static_cast<long>(c.droppedLines.size() + (c.setAside ? 1 : 0)))
            << log;
        EXPECT_EQ(keysOf(store), c.kept);
        EXPECT_EQ(disk.files.count(userPath + ".damaged"), c.setAside ? 1u : 0u);
        if (c.setAside) EXPECT_EQ(disk.files[userPath + ".damaged"], c.text);

        store.setString("fresh", "1");
        ASSERT_TRUE(store.save());
        EXPECT_EQ(linesThatAreNoSetting(disk.files[userPath]), "");
    }
}

TEST_F(ConfigStoreTest, UserFilePathIsAskedAtEveryLoadAndSave) {
    std::string user = "/a/config.txt";
    // The callback captures user by reference, so assigning another path below moves the next save
    // and load to another file without wiring the store again.
    config.setUserFilePath([&] { return user; });
    config.setString("k", "1");
    ASSERT_TRUE(config.save());
    user = "/b/config.txt";
    config.setString("k", "2");
    ASSERT_TRUE(config.save());
    EXPECT_EQ(files.files["/a/config.txt"], "k 1\n");
    EXPECT_EQ(files.files["/b/config.txt"], "k 2\n");
    files.files["/b/config.txt"] = "k 3\n";
    config.load();
    EXPECT_EQ(config.getString("k"), "3");
}

// --- enciphered values ----------------------------------------------------------------------------

namespace {

// Builds the kind of value getEncryptedString reads: the text is padded with zero bytes to whole
// blocks of 16, enciphered in place and written as base64. The text must fit in blocks * 16 bytes,
// because the copy does not check, and the key must have 16 bytes, as it is passed without a
// length.
std::string encipherToBase64(const std::string& plain, const std::string& key, size_t blocks) {
    std::vector<unsigned char> buffer(blocks * 16, 0);
    std::copy(plain.begin(), plain.end(), buffer.begin());
    opensslCbc(true, reinterpret_cast<const unsigned char*>(key.data()), buffer.data(), buffer.size());
    // Base64 makes 4 characters from each 3 bytes begun: 32 bytes give 4 * 11 = 44.
    // EVP_EncodeBlock also writes a closing NUL, which lands on the string's own terminator.
    std::string out(4 * ((buffer.size() + 2) / 3), '\0');
    EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), buffer.data(),
                    static_cast<int>(buffer.size()));
    return out;
}

}  // namespace

TEST(ConfigEncrypted, DeciphersBase64AesValues) {
    const std::string salt = "0123456789abcdef";
    Config store;
    store.setDefaultString(Config::kSaltKey, salt);
    store.setString("secret", encipherToBase64("sv=1&sig=abc", salt, 2));
    // The 12 characters were padded to 32 bytes, and the 20 zero bytes after them must not show up
    // in the result.
    EXPECT_EQ(store.getEncryptedString("secret"), "sv=1&sig=abc");

    // Decoding stops at the first character outside the alphabet.
    store.setString("cut", encipherToBase64("sixteen chars ok", salt, 1) + "\x01garbage");
    // This text fills its block exactly, so no zero byte marks its end, and the result must still
    // stop after 16 characters.
    EXPECT_EQ(store.getEncryptedString("cut"), "sixteen chars ok");
    EXPECT_EQ(store.getEncryptedString("missing"), "");
}

TEST(ConfigEncrypted, NothingWithoutASaltOfSixteenCharacters) {
    const std::string salt = "0123456789abcdef";
    Config store;
    store.setString("secret", encipherToBase64("plain", salt, 1));
    EXPECT_EQ(store.getEncryptedString("secret"), "");
    // Seventeen characters are refused as well: the salt is not cut to length. The salt is looked
    // up at each read, so the same stored value becomes readable as soon as the right one is set.
    store.setString(Config::kSaltKey, salt + "0");
    EXPECT_EQ(store.getEncryptedString("secret"), "");
    store.setString(Config::kSaltKey, salt);
    EXPECT_EQ(store.getEncryptedString("secret"), "plain");
}

TEST(ConfigEncrypted, PartialBlockTailStaysAsDecoded) {
    // Base64 of 18 bytes: one whole block is deciphered, the 2 bytes after it arrive unchanged.
    const std::string salt = "0123456789abcdef";
    std::vector<unsigned char> buffer(18, 0);
    const std::string head = "0123456789ABCDEF";
    std::copy(head.begin(), head.end(), buffer.begin());
    opensslCbc(true, reinterpret_cast<const unsigned char*>(salt.data()), buffer.data(), 16);
    buffer[16] = 'y';
    buffer[17] = 'z';
    // 18 bytes give 4 * 6 = 24 characters with no = at the end, so the decoded length is exactly
    // 18.
    std::string text(24, '\0');
    EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), buffer.data(), 18);
    Config store;
    store.setDefaultString(Config::kSaltKey, salt);
    store.setString("v", text);
    EXPECT_EQ(store.getEncryptedString("v"), head + "yz");
}
