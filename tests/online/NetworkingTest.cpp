/*
 * Runs the game's network client against a local HTTP server and checks what it sends, what it
 * does with the answers and what it stores. Requests leave through the transport, whose answers
 * arrive on a worker; the client posts the results to a mailbox, and they take effect when the
 * test runs that mailbox as the main thread. Hence the usual order: send, wait until the transport
 * is idle, run the mailbox, compare. Rewards are followed through the configuration store, where
 * the total already granted and the amount not yet shown are kept.
 */
#include <gtest/gtest.h>

#include <Poco/Net/ServerSocket.h>

#include <atomic>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <regex>
#include <thread>

#include "foundation/Config.h"
#include "foundation/ConfigTestSupport.h"
#include "online/HttpUtils.h"
#include "online/Networking.h"
#include "online/standins/GameServerHandler.h"
#include "online/standins/StandInServer.h"

using standins::GameServerHandler;
using standins::RecordedRequest;
using standins::StandInServer;

namespace {

using namespace std::chrono_literals;

// Client and server share this salt by default; a Rig given another one signs requests that the
// server refuses.
const char kSalt[] = "Dummy0Salt1For2T";

// The main thread's mailbox as the test runs it.
struct Mailbox {
    std::mutex lock;
    std::deque<std::function<void()>> work;
    void post(std::function<void()> job) {
        std::lock_guard<std::mutex> guard(lock);
        work.push_back(std::move(job));
    }
    // The queue is swapped out under the lock and run without it. A job may therefore post
    // another, which waits for the next run; with the lock held, that post would block on the same
    // mutex.
    size_t run() {
        std::deque<std::function<void()>> taken;
        {
            std::lock_guard<std::mutex> guard(lock);
            taken.swap(work);
        }
        for (auto& job : taken) job();
        return taken.size();
    }
    // Runs the mailbox until done() holds; false when that takes too long.
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 20s) {
        const auto end = std::chrono::steady_clock::now() + limit;
        // The condition is tested before the jobs run, so jobs posted just before it holds may
        // still be queued at the return. Tests that need them call run() once more.
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            run();
            std::this_thread::sleep_for(2ms);
        }
        return true;
    }
};

// The lists have no lock, because the callbacks are expected on the thread that runs the mailbox.
// The recorded thread ids let a test prove that.
struct RecordingDelegate : NetworkingDelegate {
    std::vector<std::string> configs;
    std::vector<std::string> starts;
    std::vector<std::thread::id> threads;
    void onConfigReceived(std::string text) override {
        configs.push_back(text);
        threads.push_back(std::this_thread::get_id());
    }
    void onStartGameReceived(std::string text) override {
        starts.push_back(text);
        threads.push_back(std::this_thread::get_id());
    }
};

// Some values hold spaces, plus signs and punctuation to make the encoding visible: the push token
// goes out as tok%20en%2B1.-_~, while the time zone keeps its plus.
ServerIdentity identity() {
    ServerIdentity id;
    id.udid = "0123456789abcdef0123456789abcdef";
    id.version = "2.1.0";
    id.platform = "Linux";
    id.store = "steam";
    id.gameType = "PAID";
    id.gameId = "ZentriAlto";
    id.shortGameId = "za";
    id.pushToken = "tok en+1.-_~";
    id.region = "DE AT";
    id.timeZone = "+0100";
    id.deviceDesc = "Linux PC";
    id.resolution = "1366x768";
    return id;
}

// A game server, the transport and a client with a configuration store and a mailbox.
struct Rig {
    // The order of the members matters: the server is built from the handler of game, and the
    // client's services take the server's address and pointers to http and config.
    GameServerHandler game{kSalt};
    StandInServer server{game.handler()};
    ofxHttpUtils http;
    MemoryFiles files;
    Config config;
    Mailbox mailbox;
    RecordingDelegate delegate;
    uint32_t mana = 0;
    std::vector<uint32_t> shown;
    std::vector<uint32_t> received;
    std::vector<std::thread::id> grantThreads;
    std::unique_ptr<Networking> client;

    explicit Rig(const std::string& salt = kSalt, bool box = true) {
        config.setFiles(&files);
        config.setUserFilePath([] { return std::string("/u/config.txt"); });
        client = std::make_unique<Networking>(services(salt, box));
        client->setDelegate(&delegate);
    }
    ~Rig() {
        // The transport stops before the client goes, since answers arriving on the worker are
        // handled by the client.
        http.stop();
        client.reset();
    }
    NetworkingServices services(const std::string& salt, bool box) {
        NetworkingServices s;
        s.http = &http;
        s.config = &config;
        s.serverBaseUrl = server.baseUrl() + "/zentrialto/stats.php";
        s.signatureSalt = salt;
        s.socialAppPageUrl = "http://127.0.0.1:1/zentri-alto";
        s.identity = identity;
        s.language = [] { return std::string("DE"); };
        s.openedElements = [] { return 7u; };
        s.toMainThread = [this](std::function<void()> job) { mailbox.post(std::move(job)); };
        // The mana is written to the configuration as well, so that one save can hold both the
        // grant and the new total.
        s.grantMana = [this](uint32_t n) {
            mana += n;
            config.setUInt("initgame_params_mana", mana);
            grantThreads.push_back(std::this_thread::get_id());
        };
        // Left unset, this tells the client that there is no box to show a reward, and the amount
        // stays pending.
        if (box) s.showReward = [this](uint32_t n) { shown.push_back(n); };
        s.rewardReceived = [this](uint32_t n) { received.push_back(n); };
        return s;
    }
};

// The MD5 of the text as the openssl program computes it.
std::string opensslMd5(const std::string& text) {
    // The process id keeps test programs running side by side from overwriting each other's file.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("zentri-md5-" + std::to_string(::getpid()) + ".txt"))
                                 .string();
    // The temporary stream closes at the end of this statement, so the text is complete on disk
    // before openssl reads it.
    std::ofstream(path, std::ios::binary) << text;
    FILE* pipe = ::popen(("openssl dgst -md5 -r " + path + " 2>/dev/null").c_str(), "r");
    char buffer[128] = {};
    std::string out;
    if (pipe != nullptr) {
        if (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out = buffer;
        ::pclose(pipe);
    }
    std::filesystem::remove(path);
    // With -r the digest comes first, followed by a space and the file name. If the program gave
    // nothing, the result is empty and the caller's check for 32 characters fails.
    return out.substr(0, out.find(' '));
}

}  // namespace

TEST(Networking, SignaturesAreTheMd5OfTheQueryAndTheSalt) {
    Rig rig;
    const std::string queries[] = {
        "?cmd=get_config&" + rig.client->makeCommonQuery(),
        "?cmd=reward&udid=&version=&platform=&store=&game_type=PAID&game_id=",
        "?cmd=stat&event=STAT_X&amount=%7B%22a%22%3A1%7D",
        "?cmd=set_token&token=%20%2B",
        "",
    };
    for (const std::string& query : queries) {
        // The salt follows the query, and the leading question mark is part of what is signed. The
        // empty query therefore gives the MD5 of the salt alone.
        const std::string expected = opensslMd5(query + kSalt);
        ASSERT_EQ(expected.size(), 32u) << "the openssl program gave no digest";
        EXPECT_EQ(rig.client->signQuery(query), "&sig=" + expected) << query;
    }
    // Another salt signs otherwise.
    Rig other("Other0Salt1For2T");
    EXPECT_NE(other.client->signQuery(queries[0]), rig.client->signQuery(queries[0]));
}

// The parameters must keep their order, because the signature covers the query text as sent.
// start_game takes its token from the identity, set_token from its argument, and an empty tags
// parameter is still sent. The server recomputes the signature over what arrived, so an encoding
// changed after signing would show up here.
TEST(Networking, CommandsAreSignedGetsWithTheirParametersInOrder) {
    Rig rig;
    rig.client->requestConfig();
    rig.client->sendStartGame();
    rig.client->sendPushToken("a b+c");
    rig.client->requestReward();
    ASSERT_TRUE(rig.server.waitForRequests(4, 20s));
    const auto requests = rig.server.requests();
    const std::string common =
        "udid=0123456789abcdef0123456789abcdef&version=2.1.0&platform=Linux&store=steam&game_type=PAID&game_id="
        "ZentriAlto";
    const std::string expected[] = {
        "cmd=get_config&" + common,
        "cmd=start_game&" + common +
            "&token=tok%20en%2B1.-_~&lang=DE&region=DE%20AT&timezone=+0100&tags=&progress=7&device=Linux%20PC"
            "&scr=1366x768",
        "cmd=set_token&" + common + "&token=a%20b%2Bc",
        "cmd=reward&" + common,
    };
    const std::regex signature("&sig=[0-9a-f]{32}$");
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(requests[i].method, "GET");
        EXPECT_EQ(requests[i].path, "/zentrialto/stats.php");
        EXPECT_EQ(requests[i].query.substr(0, requests[i].query.rfind("&sig=")), expected[i]);
        EXPECT_TRUE(std::regex_search(requests[i].query, signature)) << requests[i].query;
        EXPECT_TRUE(rig.game.signatureMatches(requests[i])) << requests[i].query;
    }
}

TEST(Networking, AnswersReachTheDelegateOnlyOnTheMainThread) {
    Rig rig;
    rig.game.setConfigText("price_unlock_quest 70\n");
    rig.game.setBannerList("<Banners><Banner id=\"1\"/></Banners>");
    rig.client->requestConfig();
    rig.client->sendStartGame();
    // An idle transport means the answers have come in, yet the delegate must still be empty:
    // delivery waits for the mailbox.
    ASSERT_TRUE(rig.http.waitIdle(20s));
    EXPECT_TRUE(rig.delegate.configs.empty());
    EXPECT_TRUE(rig.delegate.starts.empty());
    rig.mailbox.run();
    EXPECT_EQ(rig.delegate.configs, std::vector<std::string>{"price_unlock_quest 70\n"});
    EXPECT_EQ(rig.delegate.starts, std::vector<std::string>{"<Banners><Banner id=\"1\"/></Banners>"});
    for (std::thread::id id : rig.delegate.threads) EXPECT_EQ(id, std::this_thread::get_id());
}

// A refusal with a wrong signature leaves the delegate untold, unlike a lost connection, which the
// next test expects to be reported with an empty text.
TEST(Networking, AWrongSignatureIsRefusedByTheServerAndItsAnswerIgnored) {
    Rig rig("Wrong0Salt1For2T");
    rig.game.setConfigText("price_unlock_quest 70\n");
    rig.client->requestConfig();
    ASSERT_TRUE(rig.server.waitForRequests(1, 20s));
    ASSERT_TRUE(rig.http.waitIdle(20s));
    rig.mailbox.run();
    EXPECT_FALSE(rig.game.signatureMatches(rig.server.requests().at(0)));
    EXPECT_TRUE(rig.delegate.configs.empty());
}

TEST(Networking, ALostConfigurationTellsTheDelegateWithAnEmptyText) {
    Rig rig;
    rig.server.setFailure(standins::Failure{standins::Failure::CloseConnection});
    rig.client->requestConfig();
    rig.client->requestReward();
    ASSERT_TRUE(rig.mailbox.runUntil([&] { return !rig.delegate.configs.empty(); }));
    ASSERT_TRUE(rig.http.waitIdle(20s));
    // Run once more after the transport is idle, so that a late second report or a grant from the
    // lost reward request would be noticed.
    rig.mailbox.run();
    EXPECT_EQ(rig.delegate.configs, std::vector<std::string>{""});
    EXPECT_EQ(rig.mana, 0u);
}

// The server sends a running total, and the client grants the difference to the stored one: 80
// against 50 gives 30, and the same 80 again gives nothing. A lower total does not reduce the
// stored one. Text that is no number, a negative or one too large changes nothing, while a
// trailing line break is accepted, so "95\n" grants 15.
TEST(Networking, TheRewardGrantsOnlyWhatExceedsTheStoredTotal) {
    struct Step {
        const char* body;
        uint32_t granted;  // this step
        uint32_t total;    // stored after it
    };
    const Step steps[] = {
        {"80", 30, 80}, {"80", 0, 80}, {"70", 0, 80}, {"abc", 0, 80}, {"", 0, 80},
        {"-5", 0, 80},  {"99999999999", 0, 80}, {"95\n", 15, 95},
    };
    Rig rig;
    rig.config.setUInt(Networking::kRewardTotalKey, 50);
    uint32_t before = 0;
    for (const Step& step : steps) {
        rig.client->applyRewardTotal(step.body);
        EXPECT_EQ(rig.mana - before, step.granted) << step.body;
        EXPECT_EQ(rig.config.getUInt(Networking::kRewardTotalKey), step.total) << step.body;
        EXPECT_EQ(rig.config.getUInt(Networking::kRewardPendingKey), 0u) << step.body;
        before = rig.mana;
    }
    EXPECT_EQ(rig.shown, (std::vector<uint32_t>{30, 15}));
    EXPECT_EQ(rig.received, (std::vector<uint32_t>{30, 15}));
    // The grant and its total were saved together.
    EXPECT_NE(rig.files.files["/u/config.txt"].find("social_net_reward_mana_total 95"), std::string::npos);
    EXPECT_NE(rig.files.files["/u/config.txt"].find("initgame_params_mana 45"), std::string::npos);
}

// The total 4294967295 is the largest 32-bit value. With 10 already pending the sum would be
// 4294967305, which would wrap round to 9, so the amount shown is held at 2147483647, the largest
// signed 32-bit value. rewardReceived still gets the full grant, without the pending part.
TEST(Networking, AHostileRewardTotalAtTheCountersEndIsShownAsTheMostABoxHoldsNeverNegative) {
    Rig rig;
    rig.config.setUInt(Networking::kRewardTotalKey, 0);
    rig.config.setUInt(Networking::kRewardPendingKey, 10);
    rig.client->applyRewardTotal("4294967295");
    EXPECT_EQ(rig.received, (std::vector<uint32_t>{4294967295u}));
    ASSERT_EQ(rig.shown.size(), 1u);
    EXPECT_EQ(rig.shown[0], 2147483647u);
    EXPECT_LE(rig.shown[0], static_cast<uint32_t>(INT32_MAX));
    EXPECT_EQ(rig.config.getUInt(Networking::kRewardTotalKey), 4294967295u);
    EXPECT_EQ(rig.config.getUInt(Networking::kRewardPendingKey), 0u);
    // The same total again grants and shows nothing; one beyond the counters is no number.
    for (const char* body : {"4294967295", "4294967296"}) rig.client->applyRewardTotal(body);
    EXPECT_EQ(rig.shown.size(), 1u);
    EXPECT_EQ(rig.received.size(), 1u);
}

// The total in memory rises with the grant even when the save fails, so the second answer finds no
// difference. The configuration stays dirty, and a later save writes the total.
TEST(Networking, ARewardIsGrantedOnceEvenWhenItsSaveFails) {
    Rig rig;
    rig.files.failSave = true;
    rig.config.setUInt(Networking::kRewardTotalKey, 50);
    rig.client->applyRewardTotal("80");
    rig.client->applyRewardTotal("80");
    EXPECT_EQ(rig.mana, 30u);
    EXPECT_TRUE(rig.config.isDirty());
    rig.files.failSave = false;
    ASSERT_TRUE(rig.config.save());
    EXPECT_NE(rig.files.files["/u/config.txt"].find("social_net_reward_mana_total 80"), std::string::npos);
}

// Mana is granted at once, with or without a box; what waits is the message. In the later run the
// total equals the stored 40, so nothing is granted, but the pending 40 is shown and cleared.
TEST(Networking, WithoutTheBoxTheRewardStaysPendingUntilABoxCanShowIt) {
    Rig rig(kSalt, false);
    rig.client->applyRewardTotal("40");
    EXPECT_EQ(rig.mana, 40u);
    EXPECT_EQ(rig.config.getUInt(Networking::kRewardPendingKey), 40u);
    // A later run, with its box, shows what was granted but not shown.
    Rig later;
    later.config.setUInt(Networking::kRewardTotalKey, 40);
    later.config.setUInt(Networking::kRewardPendingKey, 40);
    later.client->applyRewardTotal("40");
    EXPECT_EQ(later.mana, 0u);
    EXPECT_EQ(later.shown, std::vector<uint32_t>{40});
    EXPECT_EQ(later.config.getUInt(Networking::kRewardPendingKey), 0u);
}

TEST(Networking, TheServersRewardAnswerIsGrantedOnTheMainThread) {
    Rig rig;
    rig.config.setUInt(Networking::kRewardTotalKey, 50);
    rig.game.setRewardTotal("80");
    rig.client->requestReward();
    ASSERT_TRUE(rig.http.waitIdle(20s));
    EXPECT_EQ(rig.mana, 0u);
    rig.mailbox.run();
    EXPECT_EQ(rig.mana, 30u);
    EXPECT_EQ(rig.shown, std::vector<uint32_t>{30});
    ASSERT_EQ(rig.grantThreads.size(), 1u);
    EXPECT_EQ(rig.grantThreads[0], std::this_thread::get_id());
    // A status other than 200 changes nothing.
    rig.game.setRewardTotal("500");
    // Were this answer applied, the stored 80 would rise to 500 and grant 420 more.
    rig.server.setFailure(standins::Failure{standins::Failure::Status, 500});
    rig.client->requestReward();
    ASSERT_TRUE(rig.http.waitIdle(20s));
    rig.mailbox.run();
    EXPECT_EQ(rig.mana, 30u);
}

// The post type joins the short game id, the platform and the game type with underscores, the last
// two in lower case: za, Linux and PAID give za_linux_paid.
TEST(Networking, TheShareLinkIsThePageAndThePostType) {
    Rig rig;
    EXPECT_EQ(rig.client->makeShareLink(), "http://127.0.0.1:1/zentri-alto?post_type=za_linux_paid");
}

TEST(Networking, TheLogOfAnOnlineRunHoldsNoSecret) {
    Rig rig;
    testing::internal::CaptureStdout();
    rig.client->requestConfig();
    // The lost connections make the client log its addresses. Finding the masked sig=*** first
    // proves that there was something to hide; on an empty log the searches for the salt and the
    // signatures would pass without meaning.
    rig.server.setFailure(standins::Failure{standins::Failure::CloseConnection});
    rig.client->requestReward();
    rig.client->sendStartGame();
    ASSERT_TRUE(rig.http.waitIdle(20s));
    rig.mailbox.run();
    rig.client->applyRewardTotal("not a number");
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("sig=***"), std::string::npos) << "the failures were logged with their addresses";
    EXPECT_EQ(log.find(kSalt), std::string::npos);
    for (const RecordedRequest& request : rig.server.requests()) {
        const std::string sig = request.params.at("sig");
        EXPECT_EQ(log.find(sig), std::string::npos) << "a signature in the log";
    }
}

// The server's totals arrive on the worker while the main thread runs its frames: every grant runs
// on the main thread and together they add up to the last total.
TEST(NetworkingConcurrency, RewardsAnsweredWhileTheMainThreadRunsAddUpToTheLastTotal) {
    Rig rig;
    std::atomic<uint32_t> total{0};
    // This handler replaces the one of game, so it has to check the signature itself. The atomic
    // addition returns the new value, which gives the answers the distinct totals 10, 20 and so on
    // up to 120.
    rig.server.setHandler([&](const RecordedRequest& request) {
        if (!rig.game.signatureMatches(request)) return standins::Answer{403, ""};
        return standins::Answer{200, std::to_string(total += 10)};
    });
    constexpr int kRequests = 12;
    for (int i = 0; i < kRequests; ++i) rig.client->requestReward();
    // The zero wait just polls the transport, so the mailbox keeps running while answers come in.
    // The run after it takes jobs posted since the last pass.
    ASSERT_TRUE(rig.mailbox.runUntil([&] { return rig.server.requestCount() == kRequests && rig.http.waitIdle(0ms); }));
    rig.mailbox.run();
    // A total grants what exceeds the stored one, so the grants add up to the highest total, 120,
    // even if a lower one were applied late.
    EXPECT_EQ(rig.mana, total.load());
    EXPECT_EQ(rig.config.getUInt(Networking::kRewardTotalKey), total.load());
    for (std::thread::id id : rig.grantThreads) EXPECT_EQ(id, std::this_thread::get_id());
}
