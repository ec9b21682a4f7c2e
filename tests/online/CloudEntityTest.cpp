/*
 * Checks the format in which saved games are stored in the cloud: keys and address, the XML
 * entity, its base64 save text, and the request headers. One group of tests builds documents and
 * compares them with fixed text or reads them with TinyXML; another hands good and broken
 * documents to readEntity. The two sides meet in the chunk test, where a long save is cut for
 * writing and must come back whole from reading. No request is sent, and times are passed in as
 * numbers, so the results don't depend on a network or the clock.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <fstream>
#include <sstream>

#include <tinyxml.h>

#include "online/CloudEntity.h"

namespace {

// The file is opened as binary so that line ends stay as stored, which a comparison of bytes
// needs. A file that can't be opened gives an empty string, so the caller checks for that first.
std::string fixture(const std::string& name) {
    std::ifstream in(std::string(ZENTRI_FIXTURES_DIR) + "/cloud/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Wraps the fields in the nesting that readEntity requires, entry, content and m:properties, so a
// row has to state only its fields.
std::string properties(const std::string& inner) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><entry><content type=\"application/xml\"><m:properties>" +
           inner + "</m:properties></content></entry>";
}

}  // namespace

TEST(CloudEntity, DocumentMatchesTheStoreFormatByteForByte) {
    cloud::EntityFields fields;
    fields.keys = cloud::keysOf("1000237");
    fields.version = "2.1.0";
    fields.progress = {120, 4, 9};
    fields.base64Saves = "QUJD";
    fields.platform = "Linux x86_64";
    const std::string address = cloud::entityAddress(cloud::tableName("ZentriAlto"), fields.keys);
    const std::string expected = fixture("entity.xml");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(cloud::buildEntity("store.test:8080", address, fields), expected);
}

TEST(CloudEntity, KeysTableAndAddress) {
    // The partition is the last digit of the user id and the row is the whole id, so "1000237"
    // goes to partition "7".
    const cloud::Keys keys = cloud::keysOf("1000237");
    EXPECT_EQ(keys.partition, "7");
    EXPECT_EQ(keys.row, "1000237");
    EXPECT_EQ(cloud::entityAddress(cloud::tableName("ZentriAlto"), keys),
              "/ZentriAltoFacebookSaves(PartitionKey='7',RowKey='1000237')");
    // A title ending in "Planet" shares the table of the title without it. The ending counts only
    // at the very end: "ZentriAltoPlanetX" is kept whole.
    EXPECT_EQ(cloud::tableName("ZentriAltoPlanet"), "ZentriAltoFacebookSaves");
    EXPECT_EQ(cloud::tableName("ZentriBrio"), "ZentriBrioFacebookSaves");
    EXPECT_EQ(cloud::titleId("ZentriAltoPlanetX"), "ZentriAltoPlanetX");
}

// Every value of the document is character data: markup characters in the version, the platform
// or the host read back as the characters they were, and the progress still reads.
TEST(CloudEntity, TheDocumentsValuesAreEscaped) {
    struct Case {
        const char* version;
        const char* platform;
    };
    // Unescaped, the second version would close its own element and bring in a progress of 999.
    // Its platform already looks escaped, so its ampersand must be escaped once more to read back
    // as "a&amp;b" and not as "a&b".
    const Case cases[] = {
        {"2.1.0 & more", "Linux <x86_64>"},
        {"</d:version><d:progress>999</d:progress>", "a&amp;b"},
        {"<![CDATA[x]]>", "\"quoted\" 'single' &#60;"},
    };
    for (const Case& c : cases) {
        cloud::EntityFields fields;
        fields.keys = cloud::keysOf("1000237");
        fields.version = c.version;
        fields.progress = {120, 4, 9};
        fields.base64Saves = "QUJD";
        fields.platform = c.platform;
        const std::string document =
            cloud::buildEntity("store.test:8080&x<y", cloud::entityAddress("T", fields.keys), fields);
        // TinyXML reads the document apart from readEntity, so a mistake shared by the writer and
        // its own reader would still show.
        TiXmlDocument parsed;
        parsed.Parse(document.c_str());
        ASSERT_FALSE(parsed.Error()) << c.version << " " << parsed.ErrorDesc();
        const TiXmlElement* root = parsed.RootElement();
        const TiXmlElement* id = root->FirstChildElement("id");
        ASSERT_NE(id, nullptr);
        EXPECT_STREQ(id->GetText(), "http://store.test:8080&x<y/T(PartitionKey='7',RowKey='1000237')");
        const TiXmlElement* props = root->FirstChildElement("content")->FirstChildElement("m:properties");
        EXPECT_STREQ(props->FirstChildElement("d:version")->GetText(), c.version);
        EXPECT_STREQ(props->FirstChildElement("d:platform")->GetText(), c.platform);
        const auto entity = cloud::readEntity(document);
        ASSERT_TRUE(entity) << c.version;
        // 120 is the progress given in the fields; 999 here would mean that the version text had
        // been read as markup.
        EXPECT_EQ(entity->progress.main, 120);
        EXPECT_EQ(entity->base64Saves, "QUJD");
    }
}

// An id is 1 to 32 digits: the longest good one has 32 and the last bad one 33. The id is placed
// between quotes in an address, where characters such as ', / or ? would change its meaning.
TEST(CloudEntity, OnlyDigitsAreAUserIdOfTheNetwork) {
    for (const char* good : {"7", "1000237", "12345678901234567890123456789012"})
        EXPECT_TRUE(cloud::isNetworkUserId(good)) << good;
    for (const char* bad : {"", "12&3", "1<2", "17?x=1", "17#y", "abc", " 17", "17 ", "1/7", "1'7", "-17", "1.7",
                            "123456789012345678901234567890123"})
        EXPECT_FALSE(cloud::isNetworkUserId(bad)) << bad;
    // The length is passed so that the zero byte stays part of the string; a check that stopped at
    // it would see only "17" and accept the id.
    EXPECT_FALSE(cloud::isNetworkUserId(std::string("17\0", 3)));
}

// The first chunk is named d:save and the next ones d:save1, d:save2 and so on. A text of 61441
// characters gives 30720, 30720 and 1. An exact 30720 makes a single chunk with no empty one after
// it, and an empty text makes none.
TEST(CloudEntity, SaveTextIsCutIntoChunksOfAtMost30720Characters) {
    struct Case {
        size_t length;
        std::vector<size_t> chunks;
    };
    const Case cases[] = {
        {0, {}}, {1, {1}}, {30720, {30720}}, {30721, {30720, 1}}, {61441, {30720, 30720, 1}},
    };
    for (const Case& c : cases) {
        std::string text;
        // 30720 is not a multiple of 26, so the chunks start with different letters, A, O and C,
        // and a swapped or repeated chunk changes the text.
        for (size_t i = 0; i < c.length; ++i) text += static_cast<char>('A' + i % 26);
        const std::string chunks = cloud::saveChunks(text);
        std::string expected;
        size_t start = 0;
        for (size_t n = 0; n < c.chunks.size(); ++n) {
            const std::string name = n == 0 ? "d:save" : "d:save" + std::to_string(n);
            expected += "<" + name + ">" + text.substr(start, c.chunks[n]) + "</" + name + ">";
            start += c.chunks[n];
        }
        EXPECT_EQ(chunks, expected) << c.length;
        // What is cut is joined again by the reader.
        const auto entity = cloud::readEntity(properties("<d:progress>3</d:progress>" + chunks));
        ASSERT_TRUE(entity.has_value()) << c.length;
        EXPECT_EQ(entity->base64Saves, text) << c.length;
        EXPECT_EQ(entity->hasSave, c.length != 0);
    }
}

TEST(CloudEntity, ReadingADownloadedEntity) {
    struct Case {
        const char* what;
        std::string inner;
        bool usable;
        cloud::ProgressSummary progress;
        bool hasSave;
        std::string saves;
    };
    // Progress is required and must be a plain number that fits: a missing, empty, negative or
    // lettered one, or 4294967296, makes the whole entity unusable. Quests and puzzles may be
    // missing and then read as -1, which differs from a stored 0. Joining stops at the first gap,
    // so a d:save2 with no filled d:save1 before it is left out.
    const Case cases[] = {
        {"whole", "<d:progress>25</d:progress><d:quests>3</d:quests><d:puzzles>4</d:puzzles><d:save>QUJD</d:save>",
         true, {25, 3, 4}, true, "QUJD"},
        {"joined until the first missing chunk",
         "<d:progress>2</d:progress><d:save>AAAA</d:save><d:save2>BBBB</d:save2>", true, {2, -1, -1}, true, "AAAA"},
        {"joined until the first empty chunk",
         "<d:progress>2</d:progress><d:save>AAAA</d:save><d:save1></d:save1><d:save2>BBBB</d:save2>", true,
         {2, -1, -1}, true, "AAAA"},
        {"no quests", "<d:progress>25</d:progress><d:puzzles>4</d:puzzles><d:save>QUJD</d:save>", true, {25, -1, 4},
         true, "QUJD"},
        {"progress 0 is read as it stands", "<d:progress>0</d:progress><d:save>QUJD</d:save>", true, {0, -1, -1},
         true, "QUJD"},
        {"no save", "<d:progress>5</d:progress>", true, {5, -1, -1}, false, ""},
        {"no progress", "<d:save>QUJD</d:save>", false, {}, false, ""},
        {"empty progress", "<d:progress></d:progress><d:save>QUJD</d:save>", false, {}, false, ""},
        {"negative progress", "<d:progress>-4</d:progress><d:save>QUJD</d:save>", false, {}, false, ""},
        {"progress with letters", "<d:progress>12a</d:progress>", false, {}, false, ""},
        {"progress too large", "<d:progress>4294967296</d:progress>", false, {}, false, ""},
    };
    for (const Case& c : cases) {
        const auto entity = cloud::readEntity(properties(c.inner));
        ASSERT_EQ(entity.has_value(), c.usable) << c.what;
        // A refused entity has nothing to compare, so the other columns of those rows are only
        // fillers.
        if (!entity) continue;
        EXPECT_EQ(entity->progress, c.progress) << c.what;
        EXPECT_EQ(entity->hasSave, c.hasSave) << c.what;
        EXPECT_EQ(entity->base64Saves, c.saves) << c.what;
    }
}

TEST(CloudEntity, MalformedAnswersAreRefused) {
    // The progress is valid in the rows that have one; what fails is around it: a level of nesting
    // is left out, a zero byte stands inside the text, or the document ends before its elements
    // are closed.
    const std::string cases[] = {
        "",
        "not xml at all",
        "<entry><m:properties><d:progress>3</d:progress></m:properties></entry>",
        "<entry><content><d:progress>3</d:progress></content></entry>",
        std::string("<entry><content><m:properties><d:progress>3</d:progress>\0</m:properties></content></entry>", 86),
        "<entry><content><m:properties><d:progress>3</d:progress>",
    };
    for (const std::string& body : cases) EXPECT_FALSE(cloud::readEntity(body).has_value()) << body;
}

TEST(CloudEntity, Base64DecodingIsStrict) {
    struct Case {
        std::string text;
        std::optional<std::string> bytes;
    };
    // Refused text gives no value, while empty text is valid and gives an empty string. The length
    // must be a multiple of four, at most two = may stand and only at the end, and a character
    // outside the alphabet, even a line break, refuses the whole text.
    const Case cases[] = {
        {"", std::string()},         {"QUJD", std::string("ABC")}, {"QUI=", std::string("AB")},
        {"QQ==", std::string("A")},  {"QUJ", std::nullopt},        {"QU=D", std::nullopt},
        {"Q===", std::nullopt},      {"QUJ*", std::nullopt},       {"QU\nJD", std::nullopt},
        {"=QUJ", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(cloud::decodeBase64(c.text), c.bytes) << c.text;
}

TEST(CloudEntity, DateIsEnglishUtcWhateverTheLocale) {
    // 1 March 2014 09:05:07 UTC
    const std::time_t when = 1393664707;
    EXPECT_EQ(cloud::httpDate(when), "Sat, 01 Mar 2014 09:05:07 GMT");
    // The names of days and months from strftime follow the locale, and a German one would spoil
    // the header. Where that locale isn't installed, setlocale returns null and changes nothing,
    // so the next check just repeats the first.
    const char* german = std::setlocale(LC_ALL, "de_DE.UTF-8");
    EXPECT_EQ(cloud::httpDate(when), "Sat, 01 Mar 2014 09:05:07 GMT");
    // The locale belongs to the whole process, so it is set back for the tests that follow.
    if (german != nullptr) std::setlocale(LC_ALL, "C");
    EXPECT_EQ(cloud::httpDate(0), "Thu, 01 Jan 1970 00:00:00 GMT");
}

// A body length of 0 stands for a request without a body, which gets no Content-Length at all, not
// one of "0".
TEST(CloudEntity, HeadersCarryTheLengthOnlyWithABody) {
    const auto get = cloud::buildHeaders("store.test", 0, 1393664707);
    const auto put = cloud::buildHeaders("store.test", 1234, 1393664707);
    EXPECT_EQ(get.count("Content-Length"), 0u);
    ASSERT_EQ(put.count("Content-Length"), 1u);
    EXPECT_EQ(put.at("Content-Length"), "1234");
    const std::map<std::string, std::string> fixed = {
        {"DataServiceVersion", "1.0;NetFx"},
        {"MaxDataServiceVersion", "2.0;NetFx"},
        {"x-ms-version", "2012-02-12"},
        {"x-ms-date", "Sat, 01 Mar 2014 09:05:07 GMT"},
        {"Accept", "application/atom+xml,application/xml"},
        {"Accept-Charset", "UTF-8"},
        {"Content-Type", "application/atom+xml"},
        {"Host", "store.test"},
        {"If-None-Match", ""},
    };
    // The whole map is compared, so an extra header fails too. If-None-Match has to be present
    // even though its value is empty.
    EXPECT_EQ(get, fixed);
    for (const auto& [name, value] : fixed) EXPECT_EQ(put.at(name), value) << name;
    // With each fixed header found and Content-Length checked above, the size shows that the body
    // adds nothing else.
    EXPECT_EQ(put.size(), fixed.size() + 1);
}
