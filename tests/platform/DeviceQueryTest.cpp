/*
 * Pins down the string answers that SteamDevice and LinuxDevice give to named queries, and the
 * helpers that turn game types, title ids and price texts into numbers or names. The fixture fills
 * a DeviceServices with mocks, and the tests build devices from it, so answers about screen and
 * login come from the mocks. Most checks are tables in which a failure prints the offending input.
 */
#include "PlatformTestSupport.h"
#include "platform/Device.h"
#include "platform/linux/LinuxDevice.h"

using ::testing::Return;

namespace {

struct QueryCase {
    const char* name;
    const char* steam;
    const char* linuxAnswer;
};

// Every query of the table, on both devices; "*" marks answers checked elsewhere.
const QueryCase kQueries[] = {
    {"getVersion", "2.1.0", "2.1.0"},
    {"getRevision", "e349316", "e349316"},
    {"getRegion", "", "time for a chopping block party"},
    {"getPlatform", "WIN32", "WIN32"},
    {"getStore", "STEAM", "KESTRAL"},
    {"getGameID", "ZentriAlto", "ZentriAlto"},
    {"getShortGameID", "za", "za"},
    {"getDeviceDesc", "PC", "PC"},
    {"getDeviceResolution", "1366x768", "1366x768"},
    {"getDeviceType", "PC", "PC"},
    {"getGameType", "PAID", "PAID"},
    {"hasTwitterSupport", "true", "true"},
    {"hasFacebookSupport", "true", "true"},
    {"hasGooglePlusSupport", "false", "false"},
    {"hasGiftLink", "true", "true"},
    {"hasLocalNotifications", "true", "true"},
    {"hasFullMarketLink", "true", "true"},
    {"hasInApp", "true", "false"},
    {"canSendMail", "false", "false"},
    {"canSendHTMLMail", "false", "false"},
    {"hasLeaderboard", "true", "true"},
    {"hasSocialNetwork", "false", "false"},
    {"isFacebookConnected", "true", "true"},
    {"isTwitterConnected", "false", "false"},
    {"isGooglePlusConnected", "false", "false"},
    {"canReview", "false", "false"},
    {"hasInAppSupport", "true", "false"},
    {"hasFullscreenSupport", "true", "true"},
    {"hasSystemAchievementsScreen", "false", "false"},
    {"hasSystemLeaderboardsScreen", "false", "false"},
    {"remoteNotificationState", "none", "none"},
    {"getMarketLink", "", ""},
    {"getInviteImageUrl", "", ""},
    {"getAllHollinGamesLink", "", "https://www.hollin.example/"},
    {"getZALink", "", "https://www.hollin.example/games/zentri-alto/#all"},
    {"getZBLink", "", "https://www.hollin.example/games/zentri-brio/#all"},
    {"getZCLink", "", "https://www.hollin.example/games/zentri-cello/#all"},
    {"getZLLink", "", "https://www.hollin.example/games/zentri-largo/#all"},
    {"getZMLink", "", "https://www.hollin.example/games/zentri-mezzo/#all"},
    {"getZAFreeLink", "", "https://www.hollin.example/games/zentri-alto/#all"},
    {"getZBFreeLink", "", "https://www.hollin.example/games/zentri-brio/#all"},
    {"getZCFreeLink", "", "https://www.hollin.example/games/zentri-cello/#all"},
    {"getZLFreeLink", "", "https://www.hollin.example/games/zentri-largo/#all"},
    {"getZMFreeLink", "", "https://www.hollin.example/games/zentri-mezzo/#all"},
    {"isDebugMode", "false", "false"},
    {"hasVideoAvail", "true", "true"},
};

// The services struct holds pointers to the mocks, so the mocks must live as long as any device
// using it; devices are locals of the tests and go first. NiceMock keeps calls without an
// expectation quiet.
class DeviceQueryTest : public ::testing::Test {
  protected:
    DeviceQueryTest() {
        ON_CALL(graphics, screenWidth()).WillByDefault(Return(1366));
        ON_CALL(graphics, screenHeight()).WillByDefault(Return(768));
        // Only "facebook" is logged in; other networks get the mock's default of false, which is
        // why the table expects "false" for Twitter.
        ON_CALL(social, isLoggedIn("facebook")).WillByDefault(Return(true));
        services.graphics = &graphics;
        services.social = &social;
    }

    ::testing::NiceMock<MockGraphics> graphics;
    ::testing::NiceMock<MockSocial> social;
    DeviceServices services;
};

TEST_F(DeviceQueryTest, EveryQueryAnswersOnBothDevices) {
    SteamDevice steam(services);
    LinuxDevice linuxDevice(services);
    for (const QueryCase& c : kQueries) {
        EXPECT_EQ(steam.query(c.name), c.steam) << c.name;
        EXPECT_EQ(linuxDevice.query(c.name), c.linuxAnswer) << c.name;
    }
}

// The id is 32 lowercase hex digits, and asking by query or by method yields the same one.
TEST_F(DeviceQueryTest, UdidQueryIsTheOperationAndStable) {
    SteamDevice device(services);
    const std::string udid = device.query("getUDID");
    EXPECT_EQ(udid, device.getUDID());
    EXPECT_EQ(udid.size(), 32u);
    EXPECT_EQ(udid.find_first_not_of("0123456789abcdef"), std::string::npos);
}

// Names match exactly, including case and trailing spaces. An empty answer does not prove a name
// unknown, since getMarketLink is known and also answers empty.
TEST_F(DeviceQueryTest, UnknownOrMiscasedNamesAnswerEmpty) {
    SteamDevice device(services);
    for (const char* name : {"", "getstore", "GETSTORE", "getStore ", "quit", "getZVLink", "getTimeZone"}) {
        EXPECT_EQ(device.query(name), "") << name;
    }
}

// The query reads the current type on each call. The value 3 is no named type, though 1 and 2 are,
// so it answers empty rather than a combination.
TEST_F(DeviceQueryTest, GameTypeQueryFollowsTheSetter) {
    SteamDevice device(services);
    device.setGameType(GAME_TYPE_FREERONDO);
    EXPECT_EQ(device.query("getGameType"), "FREERONDO");
    device.setGameType(static_cast<GameType>(3));
    EXPECT_EQ(device.query("getGameType"), "");
}

// Built without services, the device answers "false" where the fixture's mock would make it
// "true".
TEST_F(DeviceQueryTest, WithoutSocialServicesNobodyIsConnected) {
    SteamDevice device;
    EXPECT_EQ(device.query("isFacebookConnected"), "false");
}

// Parsing ignores case but not trailing spaces, and unknown words give 0. That is also the code
// named DEBUG, so a caller cannot tell the two apart. In the other direction 48, which is 32 + 16,
// has a name of its own, while 3, 64 and -1 have none.
TEST(DeviceNamesTest, GameTypeWordsAndNames) {
    const std::pair<const char*, int> words[] = {{"PAID", 4}, {"paid", 4},  {"RONDO", 32}, {"Free", 1},
                                                 {"lite", 2}, {"trial", 8}, {"f2p", 16},   {"freerondo", 48},
                                                 {"", 0},     {"debug", 0}, {"paid ", 0},  {"premium", 0}};
    for (const auto& [word, code] : words) EXPECT_EQ(parseGameType(word), code) << word;
    const std::pair<int, const char*> names[] = {{0, "DEBUG"}, {1, "FREE"}, {2, "LITE"},   {4, "PAID"},
                                                 {8, "TRIAL"}, {16, "F2P"}, {32, "RONDO"}, {48, "FREERONDO"},
                                                 {3, ""},      {64, ""},    {-1, ""}};
    for (const auto& [code, name] : names) EXPECT_EQ(gameTypeName(code), name) << code;
}

// The two directions are not full inverses: index 6 gives "zv", but "zv" gives 0, like any unknown
// id. Hence the reverse loop stops at 5.
TEST(DeviceNamesTest, TitleIdsBothWays) {
    const char* ids[] = {"", "za", "zb", "zl", "zc", "zm", "zv", ""};
    for (int i = 0; i <= 7; ++i) EXPECT_EQ(shortGameIdOf(i), ids[i]) << i;
    EXPECT_EQ(shortGameIdOf(-1), "");
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(titleIndexOf(ids[i]), i) << ids[i];
    for (const char* id : {"zv", "za ", "ZA", "z", "", "zx"}) EXPECT_EQ(titleIndexOf(id), 0) << id;
}

// Non-digits are dropped and the rest is read as one number, so "$4.99" becomes 499 and the
// decimal point is lost. Text without digits gives 0.
TEST(DeviceNamesTest, DigitsToInt) {
    EXPECT_EQ(digitsToInt("12,5"), 125);
    EXPECT_EQ(digitsToInt("$4.99"), 499);
    EXPECT_EQ(digitsToInt("none"), 0);
    EXPECT_EQ(digitsToInt(""), 0);
    EXPECT_EQ(digitsToInt("99999999999999"), INT32_MAX);  // saturates instead of overflowing
}

}  // namespace
