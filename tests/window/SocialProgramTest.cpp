// The real program connected to Facebook and to the cloud table store, against stand-ins started
// inside the test on 127.0.0.1 and named by a settings file. A recording "xdg-open" first on PATH
// takes the login address; the test plays the browser: it fetches the login page, which redirects
// to the game's loopback listener, and follows that redirect.
// SocialProgram: the main menu's Facebook button connects, the bank lists the free bonuses, a
// reaction's share box posts to the wall. CloudProgram: a first program uploads its saves through
// the cloud dialog after a restart that kept its login; a second program with an empty folder logs
// in from the dialog, sees the cloud's progress, downloads and reloads with the first one's
// element. The shots stay in program-shots/social/<shape> and program-shots/cloud/<shape>.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/SavedProgress.h"
#include "foundation/Aes.h"
#include "foundation/Base64.h"
#include "online/CloudEntity.h"
#include "online/SocialRig.h"
#include "online/standins/GameServerHandler.h"
#include "online/standins/SocialHandlers.h"
#include "online/standins/StandInServer.h"
#include "online/standins/TableStoreHandler.h"

// X11 last: its macros clash with names above.
#include <X11/Xlib.h>

#include "ClosingProgram.h"
#include "PlanetSteps.h"
#include "ProgramDriver.h"
#include "ProgramSteps.h"
#include "ShownScreenQueries.h"
#include "X11TestSupport.h"

namespace fs = std::filesystem;

namespace {

using std::chrono::seconds;

const char kSalt[] = "Dummy0Salt1For2T";
const char kAppId[] = "482916037514268";
const char kClientSecret[] = "Dummy0Client1Secret2";
const char kAccess[] = "sv=2012-02-12&tn=ZentriAltoFacebookSaves&sig=c2VjcmV0";
const char kUserId[] = "100200300";
const char kConsumerKey[] = "Dummy0Consumer1Key";
const char kConsumerSecret[] = "Dummy0Consumer1Secret2";

// Base64 of AES-128-CBC with a zero vector, keyed by the salt, the text padded with zeros: how the
// settings keep the table's access text.
std::string encipher(const std::string& plain, const std::string& salt) {
    AesKeySchedule schedule;
    aesExpandKey(128, reinterpret_cast<const uint8_t*>(salt.data()), schedule);
    std::vector<uint8_t> buffer((plain.size() / 16 + 1) * 16, 0);
    std::copy(plain.begin(), plain.end(), buffer.begin());
    static const uint8_t zeroVector[16] = {};
    aesEncryptCbc(zeroVector, schedule, buffer.data(), buffer.data(), buffer.size());
    return base64Encode(buffer.data(), buffer.size());
}

// What the program printed so far, without waiting.
std::string printedSoFar(ProgramDriver& driver) {
    const int fd = driver.program().output;
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    std::string text;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
    return text;
}

bool hasHiss(const fs::path& folder) {
    const std::set<std::string> saved = openedElements(folder);
    return saved.count("main_game_1_save.xml: Hiss") + saved.count("main_game_1_save.xml: hiss") == 1;
}

class ConnectedProgram : public ProgramFixture<::testing::TestWithParam<const char*>> {
  protected:
    void SetUp() override {
        const std::string shape = GetParam();
        const std::string kind = ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name();
        const std::string area = kind.find("Cloud") != std::string::npos ? "cloud" : "social";
        ASSERT_NO_FATAL_FAILURE(prepare(area, shape, fs::path(area) / shape));
        game.setConfigText("social_net_cloud_enabled 1\n");
        settings = scratch / "online.conf";
        std::ofstream(settings) << "server_base_url " << server.baseUrl() << "/zentrialto/stats.php\n"
                                << "signature_salt " << kSalt << "\n"
                                << "facebook_login_url " << facebookServer.baseUrl() << "\n"
                                << "facebook_graph_url " << facebookServer.baseUrl() << "\n"
                                << "facebook_client_secret " << kClientSecret << "\n"
                                << "twitter_api_url " << microblogServer.baseUrl() << "\n"
                                << "twitter_consumer_key " << kConsumerKey << "\n"
                                << "twitter_consumer_secret " << kConsumerSecret << "\n"
                                << "cloud_store_url " << storeServer.baseUrl() << "\n"
                                << "cloud_access_facebook_saves " << encipher(std::string("?") + kAccess, kSalt) << "\n";
        opened = writeRecordingOpener(scratch);
        const char* path = std::getenv("PATH");
        environment = {"ZENTRI_ONLINE_SETTINGS=" + settings.string(),
                       "PATH=" + (scratch / "bin").string() + ":" + (path != nullptr ? path : "/usr/bin:/bin")};
    }

    // The program with its own per-user folder under scratch/home (or scratch/<home>/home).
    std::unique_ptr<ProgramDriver> start(const std::string& home = "") {
        auto driver = std::make_unique<ProgramDriver>(home.empty() ? scratch : scratch / home, GetParam(), environment);
        const std::string shape = GetParam();
        const size_t by = shape.find('x');
        driver->setDesign(std::stof(shape.substr(0, by)), std::stof(shape.substr(by + 1)));
        return driver;
    }

    // A widget that stays in one place over two descriptions: it has come in.
    ShownWidget await(ProgramDriver& driver, const std::string& kind, const std::string& name, bool byWhat = false) {
        return awaitWidget(driver, kind, name, byWhat);
    }
    // The named button inside the dialog, once the dialog has come in.
    ShownWidget awaitIn(ProgramDriver& driver, const std::string& dialog, const std::string& button) {
        ShownScreen shown;
        std::optional<ShownWidget> last;
        std::optional<ShownWidget> found;
        const bool met = driver.waitForState(
            [&](const ShownScreen& s) {
                found = ProgramDriver::showsDialog(s, dialog) ? findIn(s, dialog, "button", button) : std::nullopt;
                const std::string queue = s.note("queue");
                const bool still = found && last && found->rect.x == last->rect.x && found->rect.y == last->rect.y &&
                                   queue.find("animating=0") != std::string::npos;
                last = found;
                if (!still) std::this_thread::sleep_for(std::chrono::milliseconds(200));
                return still;
            },
            seconds(90), &shown);
        if (!met) driver.shot(shots / ("no_" + button + "_in_" + dialog + ".png"));
        EXPECT_TRUE(met) << "no " << button << " in " << dialog << " on \"" << shown.screen << "\"; queue "
                         << shown.note("queue");
        return met ? *found : ShownWidget{};
    }
    bool awaitNoDialog(ProgramDriver& driver, const std::string& dialog) {
        return driver.waitForState([&](const ShownScreen& s) { return !ProgramDriver::showsDialog(s, dialog); },
                                   seconds(90));
    }

    std::vector<std::string> openedLinks() const {
        std::ifstream in(opened);
        std::vector<std::string> links;
        std::string line;
        while (std::getline(in, line)) links.push_back(line);
        return links;
    }
    // Plays the browser for the login page opened as the count-th link: fetches it and follows its
    // redirect to the game's listener. The listener's answer, or a message of what failed.
    std::string playBrowser(size_t count, const std::string& page = "") {
        if (!waitFor([&] { return openedLinks().size() >= count; }, seconds(90))) return "no login page was opened";
        const std::string link = openedLinks()[count - 1];
        const std::string expected = page.empty() ? facebookServer.baseUrl() + "/dialog/oauth?" : page;
        if (link.rfind(expected, 0) != 0) return "opened " + link;
        const socialtest::Fetched login = socialtest::fetch(link);
        if (login.status != 302 || login.location.empty()) return "the login page answered " + std::to_string(login.status);
        const socialtest::Fetched answer = socialtest::fetch(login.location.substr(0, login.location.find('#')));
        if (answer.status != 200) return "the game's listener answered " + std::to_string(answer.status);
        return "";
    }
    // Connected: the long-lived token was given and the game asked who the player is.
    bool connected() const { return facebook.lastToken().rfind("long", 0) == 0; }

    // The first start's name box answered, then the main menu.
    void nameThePlayer(ProgramDriver& driver, const std::string& name) {
        ASSERT_GT(driver.program().pid, 0);
        ASSERT_TRUE(driver.focus());
        ASSERT_EQ(driver.nameThePlayer(name), "");
        ASSERT_TRUE(driver.waitForScreen("MainMenu", seconds(120)));
    }
    // A login from a click on that button: the browser opens (the count-th link) and the wait box
    // with Cancel shows while it is out; the test plays the browser and the box goes once the
    // listener has its answer.
    void login(ProgramDriver& driver, const ShownWidget& button, const std::string& page, const std::string& shot) {
        const size_t count = openedLinks().size() + 1;
        ASSERT_TRUE(driver.click(button));
        ASSERT_TRUE(waitFor([&] { return openedLinks().size() >= count; }, seconds(90))) << "no login page was opened";
        ASSERT_NO_FATAL_FAILURE(restoreTheWindow(display, driver));
        const ShownWidget cancel = awaitIn(driver, "MessageBox", "middle");
        ASSERT_GT(cancel.rect.width, 0) << printedSoFar(driver);
        settle(driver);
        ASSERT_TRUE(driver.shot(shots / shot));
        ASSERT_EQ(playBrowser(count, page), "");
        ASSERT_TRUE(awaitNoDialog(driver, "MessageBox")) << "the wait box stayed";
    }
    // From the main menu's Facebook button to a connected game.
    void connectFromTheMainMenu(ProgramDriver& driver, const std::string& tag) {
        ASSERT_NO_FATAL_FAILURE(login(driver, await(driver, "button", "facebook"), "", tag + "_wait_box.png"));
        ASSERT_TRUE(waitFor([&] { return connected(); }, seconds(60))) << "no long-lived token was asked for";
    }
    // From the main menu into the first episode's groups.
    void enterTheGame(ProgramDriver& driver) {
        ASSERT_NO_FATAL_FAILURE(enterTheMainGame(driver, stillButtons(driver)));
    }
    // Into the first episode and the first pair together: Hiss is made; back on the groups.
    void makeTheFirstReaction(ProgramDriver& driver, const std::string& tag, bool share) {
        ASSERT_NO_FATAL_FAILURE(enterTheGame(driver));
        const ShownWidget primal = await(driver, "group", "Primal", true);
        bool open = false;
        ASSERT_NO_FATAL_FAILURE(tapTheGroupOpen(driver, primal, "Fire", open));
        if (!open) driver.shot(shots / (tag + "_group_not_open.png"));
        ASSERT_TRUE(open) << "the group did not open";
        const ShownWidget fire = await(driver, "element", "Fire", true);
        const ShownWidget water = await(driver, "element", "Water", true);
        settle(driver);
        // A tap selects, a tap on another element combines the two.
        ASSERT_TRUE(driver.click(fire));
        settle(driver);
        ASSERT_TRUE(driver.click(water));
        ASSERT_TRUE(driver.waitForScreen("ReactionResult", seconds(90)))
            << "the taps made no reaction; the screen is " << driver.state().screen;
        await(driver, "element", "Hiss", true);
        settle(driver);
        ASSERT_TRUE(driver.shot(shots / (tag + "_result.png")));
        if (share) {
            ASSERT_TRUE(driver.click(await(driver, "button", "facebook_button")));
            const ShownWidget yes = awaitIn(driver, "MessageBoxShareReaction", "left");
            settle(driver);
            ASSERT_TRUE(driver.shot(shots / (tag + "_share_box.png")));
            ASSERT_TRUE(driver.click(yes));
            ASSERT_TRUE(awaitNoDialog(driver, "MessageBoxShareReaction"));
            ASSERT_TRUE(waitFor([&] { return !facebook.postedMessages().empty(); }, seconds(60)))
                << "nothing was posted to the wall";
            // The wall's post says it went through.
            const ShownWidget close = awaitIn(driver, "MessageBox", "middle");
            settle(driver);
            ASSERT_TRUE(driver.shot(shots / (tag + "_shared.png")));
            const std::optional<ShownWidget> message = findIn(driver.state(), "MessageBox", "label", "message");
            EXPECT_TRUE(message && message->what == "Your post is on Facebook.")
                << (message ? message->what : std::string("no message"));
            ASSERT_TRUE(driver.click(close));
            ASSERT_TRUE(awaitNoDialog(driver, "MessageBox"));
        }
        // The result's back leads through the planet, which presents the new element.
        const auto trail = std::make_shared<PlanetTrail>();
        bool back = false;
        ASSERT_NO_FATAL_FAILURE(backToTheGroups(
            driver, tracedButtons(driver, stillButtons(driver), trail, shots / (tag + "_planet.png")), back))
            << trail->text();
        ASSERT_TRUE(back) << "the way back ended on " << driver.state().screen << ": " << trail->text();
    }
    void closeAndCheck(ProgramDriver& driver) {
        std::string printed;
        ASSERT_NO_FATAL_FAILURE(closeProgramWindow(display, driver, &printed));
        for (const std::string& secret : {std::string(kClientSecret), std::string(kAccess), std::string(kConsumerSecret),
                                          facebook.lastToken()})
            EXPECT_EQ(printed.find(secret), std::string::npos) << "a secret was printed";
    }
    std::string storedCopy() const {
        return store.stored(cloud::entityAddress(cloud::tableName("ZentriAlto"), cloud::keysOf(kUserId)));
    }

    standins::GameServerHandler game{kSalt};
    standins::StandInServer server{game.handler()};
    standins::FacebookHandler facebook{kAppId, kClientSecret};
    standins::StandInServer facebookServer{facebook.handler()};
    standins::MicroblogHandler microblog{kConsumerKey, kConsumerSecret, "zentrialto"};
    standins::StandInServer microblogServer{microblog.handler()};
    standins::TableStoreHandler store{kAccess};
    standins::StandInServer storeServer{store.handler()};
    fs::path settings;
    fs::path opened;
    std::vector<std::string> environment;
};

class SocialProgram : public ConnectedProgram {};
class CloudProgram : public ConnectedProgram {};

TEST_P(SocialProgram, TheMainMenuConnectsFacebookAndAReactionIsSharedOnTheWall) {
    auto driver = start();
    ASSERT_NO_FATAL_FAILURE(nameThePlayer(*driver, "Ada"));
    await(*driver, "button", "cloud");
    settle(*driver);
    ASSERT_TRUE(driver->shot(shots / "1_main_menu.png"));
    ASSERT_NO_FATAL_FAILURE(connectFromTheMainMenu(*driver, "2"));
    // The login went through the browser with the state and the PKCE challenge, never the secret.
    const std::string link = openedLinks().front();
    EXPECT_NE(link.find("state="), std::string::npos) << link;
    EXPECT_NE(link.find("code_challenge="), std::string::npos) << link;
    EXPECT_EQ(link.find(kClientSecret), std::string::npos) << link;
    EXPECT_NE(link.find("redirect_uri=http%3A%2F%2F127.0.0.1%3A"), std::string::npos) << link;

    // The bank lists the free bonuses with their texts and buttons.
    ASSERT_TRUE(driver->click(await(*driver, "button", "bank")));
    ASSERT_TRUE(driver->waitForScreen("ShopMoney"));
    ShownScreen shown;
    ASSERT_TRUE(driver->waitForState(
        [](const ShownScreen& s) {
            const std::optional<ShownWidget> price = findIn(s, "free0", "label", "price");
            return price && !price->what.empty();
        },
        seconds(60), &shown))
        << "no free bonus is listed";
    settle(*driver);
    ASSERT_TRUE(driver->shot(shots / "4_bank_free_bonuses.png"));
    shown = driver->state();
    std::vector<std::string> buttons;
    for (int i = 0; i < 5; ++i)
        if (const auto price = findIn(shown, "free" + std::to_string(i), "label", "price")) buttons.push_back(price->what);
    // The desktop sends no mail itself, so the subscription is not offered.
    EXPECT_EQ(buttons, (std::vector<std::string>{"Like", "Follow", "Visit", "Read"}));
    ASSERT_TRUE(driver->click(await(*driver, "button", "back")));
    ASSERT_TRUE(driver->waitForScreen("MainMenu"));

    // The microblog connects through OAuth 1.0a, every request signed as the stand-in checks.
    const size_t before = openedLinks().size();
    ASSERT_NO_FATAL_FAILURE(login(*driver, await(*driver, "button", "twitter"),
                                  microblogServer.baseUrl() + "/oauth/authenticate?oauth_token=", "3_microblog_wait.png"));

    // The share box of a new element posts to the wall and to the microblog.
    ASSERT_NO_FATAL_FAILURE(makeTheFirstReaction(*driver, "5", true));
    const std::vector<std::string> posted = facebook.postedMessages();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_NE(posted[0].find("Hiss"), std::string::npos) << posted[0];
    ASSERT_TRUE(waitFor([&] { return !microblog.statuses().empty(); }, seconds(60))) << "no status was posted";
    EXPECT_NE(microblog.statuses()[0].find("Hiss"), std::string::npos) << microblog.statuses()[0];
    EXPECT_EQ(microblog.rejected(), 0u);
    EXPECT_EQ(openedLinks().size(), before + 1) << "a login was asked again";

    // A second reaction makes the sixth element, which earns the first steps; its box on the
    // achievements screen ticks both connected networks, and Yes posts it on both.
    bool open = false;
    ASSERT_NO_FATAL_FAILURE(tapTheGroupOpen(*driver, await(*driver, "group", "Primal", true), "Earth", open));
    ASSERT_TRUE(open) << "the group did not open";
    const ShownWidget earth = await(*driver, "element", "Earth", true);
    const ShownWidget fire = await(*driver, "element", "Fire", true);
    settle(*driver);
    ASSERT_TRUE(driver->click(earth));
    settle(*driver);
    ASSERT_TRUE(driver->click(fire));
    ASSERT_TRUE(driver->waitForScreen("ReactionResult", seconds(90))) << "no second reaction";
    const auto trail = std::make_shared<PlanetTrail>();
    bool back = false;
    ASSERT_NO_FATAL_FAILURE(
        backToTheGroups(*driver, tracedButtons(*driver, stillButtons(*driver), trail, shots / "5b_planet.png"), back))
        << trail->text();
    ASSERT_TRUE(back) << trail->text();
    ASSERT_TRUE(driver->click(await(*driver, "button", "pause")));
    if (!driver->waitForScreen("PlayMenu")) {
        driver->shot(shots / "5c_no_play_menu.png");
        const ShownScreen now = driver->state();
        FAIL() << "pause led to " << now.screen << ", queue " << now.note("queue") << ", navigation "
               << now.note("navigation") << "; the way back: " << trail->text();
    }
    ASSERT_TRUE(driver->click(await(*driver, "button", "back")));
    ASSERT_TRUE(driver->waitForScreen("MainMenu"));
    ASSERT_TRUE(driver->click(await(*driver, "button", "achievements")));
    ASSERT_TRUE(driver->waitForScreen("Achievements"));
    ASSERT_TRUE(driver->click(await(*driver, "button", "a605732")));
    const ShownWidget share = awaitIn(*driver, "AchievementBox", "left");
    settle(*driver);
    ASSERT_TRUE(driver->shot(shots / "6_achievement_box.png"));
    for (const char* network : {"facebook", "twitter"})
        EXPECT_TRUE(findIn(driver->state(), "AchievementBox", "button", network).has_value()) << "no tick of " << network;
    ASSERT_TRUE(driver->click(share));
    ASSERT_TRUE(awaitNoDialog(*driver, "AchievementBox"));
    ASSERT_TRUE(waitFor([&] { return facebook.postedMessages().size() == 2 && microblog.statuses().size() == 2; },
                        seconds(60)))
        << "the achievement was not posted on both networks";
    EXPECT_NE(facebook.postedMessages()[1].find("First Steps"), std::string::npos) << facebook.postedMessages()[1];
    EXPECT_NE(microblog.statuses()[1].find("First Steps"), std::string::npos) << microblog.statuses()[1];
    EXPECT_EQ(microblog.rejected(), 0u);
    ASSERT_NO_FATAL_FAILURE(closeAndCheck(*driver));
}

TEST_P(CloudProgram, ASecondProgramTakesTheFirstOnesSavesFromTheCloud) {
    {
        // The first program connects from the main menu and makes an element.
        auto driver = start();
        ASSERT_NO_FATAL_FAILURE(nameThePlayer(*driver, "Ada"));
        ASSERT_NO_FATAL_FAILURE(connectFromTheMainMenu(*driver, "a1"));
        ASSERT_NO_FATAL_FAILURE(makeTheFirstReaction(*driver, "a2", false));
        ASSERT_NO_FATAL_FAILURE(closeAndCheck(*driver));
    }
    ASSERT_TRUE(hasHiss(scratch / "home" / "Hollin" / "ZentriAltoHOG" / "Ada"));
    const size_t logins = openedLinks().size();
    {
        // Started again it is still connected: the cloud button finds no copy and offers the upload.
        auto driver = start();
        ASSERT_TRUE(driver->focus());
        ASSERT_TRUE(driver->waitForScreen("MainMenu", seconds(120)));
        ASSERT_TRUE(driver->click(await(*driver, "button", "cloud")));
        // The download of the (missing) copy came first, with the table's access text.
        ASSERT_TRUE(storeServer.waitForRequests(1, std::chrono::seconds(60))) << "the store was not asked";
        const standins::RecordedRequest asked = storeServer.requests().front();
        EXPECT_EQ(asked.method, "GET");
        EXPECT_EQ(asked.query, kAccess);
        EXPECT_EQ(asked.path.rfind("/ZentriAltoFacebookSaves", 0), 0u) << asked.path;
        const ShownWidget upload = awaitIn(*driver, "CloudSaveDialog", "upload_button");
        settle(*driver);
        ASSERT_TRUE(driver->shot(shots / "b1_dialog_no_copy.png"));
        EXPECT_EQ(openedLinks().size(), logins) << "the login was asked again";
        ASSERT_TRUE(driver->click(upload));
        ASSERT_TRUE(waitFor([&] { return !storedCopy().empty(); }, seconds(60))) << "nothing was stored";
        const ShownWidget dismiss = awaitIn(*driver, "MessageBox", "middle");
        settle(*driver);
        ASSERT_TRUE(driver->shot(shots / "b2_uploaded.png"));
        ASSERT_TRUE(driver->click(dismiss));
        ASSERT_TRUE(awaitNoDialog(*driver, "MessageBox"));
        ASSERT_NO_FATAL_FAILURE(closeAndCheck(*driver));
    }
    const std::optional<cloud::DownloadedEntity> entity = cloud::readEntity(storedCopy());
    ASSERT_TRUE(entity.has_value());
    EXPECT_TRUE(entity->hasSave);
    EXPECT_GT(entity->progress.main, 0);
    {
        // A second program with an empty folder logs in from the dialog and takes the copy.
        auto driver = start("second");
        ASSERT_NO_FATAL_FAILURE(nameThePlayer(*driver, "Ada"));
        const fs::path folder = scratch / "second" / "home" / "Hollin" / "ZentriAltoHOG" / "Ada";
        EXPECT_FALSE(hasHiss(folder));
        ASSERT_TRUE(driver->click(await(*driver, "button", "cloud")));
        const ShownWidget facebookButton = awaitIn(*driver, "CloudSaveDialog", "facebook_button");
        settle(*driver);
        ASSERT_TRUE(driver->shot(shots / "c1_dialog_not_logged_in.png"));
        ASSERT_NO_FATAL_FAILURE(login(*driver, facebookButton, "", "c2_wait_box.png"));
        const ShownWidget download = awaitIn(*driver, "CloudSaveDialog", "download_button");
        settle(*driver);
        ASSERT_TRUE(driver->shot(shots / "c3_dialog_with_copy.png"));
        ASSERT_TRUE(driver->click(download));
        const ShownWidget yes = awaitIn(*driver, "MessageBox", "left");
        settle(*driver);
        ASSERT_TRUE(driver->shot(shots / "c4_download_warning.png"));
        ASSERT_TRUE(driver->click(yes));
        ASSERT_TRUE(waitFor([&] { return hasHiss(folder); }, seconds(90))) << "the saves were not replaced";
        const ShownWidget done = awaitIn(*driver, "MessageBox", "middle");
        settle(*driver);
        ASSERT_TRUE(driver->shot(shots / "c5_replaced.png"));
        ASSERT_TRUE(driver->click(done));
        ASSERT_TRUE(awaitNoDialog(*driver, "MessageBox"));
        // The reloaded game shows the first program's element.
        ASSERT_TRUE(driver->waitForScreen("MainMenu", seconds(120)));
        ASSERT_NO_FATAL_FAILURE(enterTheGame(*driver));
        ASSERT_TRUE(driver->click(await(*driver, "group", "Weather", true)));
        await(*driver, "element", "Hiss", true);
        settle(*driver);
        ASSERT_TRUE(driver->shot(shots / "c6_element_in_the_game.png"));
        ASSERT_NO_FATAL_FAILURE(closeAndCheck(*driver));
        EXPECT_TRUE(hasHiss(folder));
    }
}

const auto kShapeName = [](const auto& info) { return shapeNameWithUnderscore(info.param); };

INSTANTIATE_TEST_SUITE_P(EveryShape, SocialProgram, ::testing::Values("1366x768", "1024x768", "768x1024"), kShapeName);
INSTANTIATE_TEST_SUITE_P(EveryShape, CloudProgram, ::testing::Values("1366x768", "1024x768", "768x1024"), kShapeName);

}  // namespace
