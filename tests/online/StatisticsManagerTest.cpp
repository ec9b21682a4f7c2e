#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

#include "foundation/Config.h"
#include "online/HttpUtils.h"
#include "online/Networking.h"
#include "online/StatisticsManager.h"
#include "online/standins/GameServerHandler.h"
#include "online/standins/StandInServer.h"

namespace {

using namespace std::chrono_literals;

// These values appear word for word in the query expected further down, so a change here has to be
// made there too.
ServerIdentity identity() {
    ServerIdentity id;
    id.udid = "u1";
    id.version = "2.1.0";
    id.platform = "Linux";
    id.store = "steam";
    id.gameType = "PAID";
    id.gameId = "ZentriAlto";
    id.timeZone = "+0100";
    return id;
}

// The queue with recorded sends and files in memory; answers are given by the test.
struct Queue {
    Config config;
    // Guards the sent list only; files and writes are used without it.
    std::mutex lock;
    std::vector<ofxHttpForm> sent;
    std::map<std::string, std::string> files;
    int writes = 0;
    std::string language;
    // Declared last so that it is destroyed first, while the config, files and lists its services
    // refer to still exist.
    std::unique_ptr<StatisticsManager> manager;

    Queue() { make(); }
    // The lambdas capture this, so the fixture has to outlive any manager built from them.
    StatisticsServices services() {
        StatisticsServices s;
        s.send = [this](const ofxHttpForm& form) {
            std::lock_guard<std::mutex> guard(lock);
            sent.push_back(form);
        };
        s.identity = identity;
        s.language = [this] { return language; };
        // A fixed time makes the timestamp in each query predictable.
        s.clock = [] { return int64_t{1'800'000'000}; };
        s.config = &config;
        s.openedElements = [] { return 12u; };
        s.episode = [] { return std::string("Ep One"); };
        s.goodsCounts = [] { return std::string("{\"mana\":5}"); };
        // An unknown path returns false and leaves the text alone, which is what the first start
        // meets.
        s.readFile = [this](const std::string& path, std::string& text) {
            auto found = files.find(path);
            if (found == files.end()) return false;
            text = found->second;
            return true;
        };
        // Counting the writes lets a test see that a write happened, or did not, without comparing
        // contents.
        s.writeFile = [this](const std::string& path, const std::string& text) {
            files[path] = text;
            ++writes;
            return true;
        };
        s.filePath = "/u/statistics.xml";
        return s;
    }
    void make() {
        // The old manager has to be gone before the new one is built, or two would share the same
        // file for a moment. The files map is kept, so this call acts as a program restart.
        manager.reset();
        manager = std::make_unique<StatisticsManager>(services());
    }
    size_t sentCount() {
        std::lock_guard<std::mutex> guard(lock);
        return sent.size();
    }
    // Returns what follows "&event=", for example "STAT_A&amount=1". At least one form must have
    // been sent, since back() on an empty list is undefined.
    std::string lastEvent() {
        std::lock_guard<std::mutex> guard(lock);
        const std::string& action = sent.back().action;
        return action.substr(action.find("&event=") + 7);
    }
    // The response holds nothing but a status. That is enough because one record at most is in
    // flight.
    void answer(int status) {
        ofxHttpResponse response;
        response.status = status;
        manager->onResponse(response);
    }
};

}  // namespace

TEST(StatisticsManager, TheQueryCarriesItsParametersInOrder) {
    Queue q;
    // These three come back as mana=40, mana_buy=3 and session=9. The episode is encoded by the
    // manager, while the amount is passed in already encoded and must not be encoded again.
    q.config.setUInt("initgame_params_mana", 40);
    q.config.setUInt("initgame_params_mana_buy", 3);
    q.config.setUInt("social_net_session_number", 9);
    EXPECT_EQ(q.manager->buildParameters("STAT_X", "a%20b"),
              "?cmd=stat&udid=u1&version=2.1.0&platform=Linux&store=steam&game_type=PAID&game_id=ZentriAlto"
              "&timestamp=1800000000&timezone=+0100&mana=40&mana_buy=3&elements=12&episode=Ep%20One&session=9"
              "&event=STAT_X&amount=a%20b");
    // An empty language leaves the parameter out, as in the query above. Once set, it stands
    // between game_id and timestamp, and the same manager picks it up without being rebuilt.
    q.language = "DE";
    EXPECT_NE(q.manager->buildParameters("E", "").find("&game_id=ZentriAlto&lang=DE&timestamp="), std::string::npos);
}

TEST(StatisticsManager, OneInFlightTheNextAfter300MsAndAFailureRetriedAfter15s) {
    Queue q;
    q.manager->update(16);
    EXPECT_EQ(q.sentCount(), 0u);
    q.manager->addEvent("STAT_A", "1");
    q.manager->addEvent("STAT_B", "2");
    q.manager->update(16);
    ASSERT_EQ(q.sentCount(), 1u);
    EXPECT_EQ(q.lastEvent(), "STAT_A&amount=1");
    // Without an answer, no amount of elapsed time frees the queue for the next record.
    q.manager->update(100000);
    EXPECT_EQ(q.sentCount(), 1u) << "a second record went while one was in flight";
    q.answer(200);
    // The wait starts with the answer, so the 100000 ms spent in flight do not count. It adds up
    // over calls: 299 + 1 reaches 300.
    q.manager->update(299);
    EXPECT_EQ(q.sentCount(), 1u);
    q.manager->update(1);
    ASSERT_EQ(q.sentCount(), 2u);
    EXPECT_EQ(q.lastEvent(), "STAT_B&amount=2");
    // Refused: the head stays and goes again 15 s later, with the same query.
    q.answer(500);
    // The same edge for the longer wait: 14999 ms is not enough, one more is.
    q.manager->update(14999);
    EXPECT_EQ(q.sentCount(), 2u);
    q.manager->update(1);
    ASSERT_EQ(q.sentCount(), 3u);
    EXPECT_EQ(q.sent[2].action, q.sent[1].action);
    // A transport failure waits as long.
    q.manager->onError(ofxHttpResponse());
    q.manager->update(14999);
    EXPECT_EQ(q.sentCount(), 3u);
    q.manager->update(1);
    EXPECT_EQ(q.sentCount(), 4u);
    q.answer(200);
    // The 200 removes the record at once, with no update needed. The four sends were STAT_A once
    // and STAT_B three times.
    EXPECT_TRUE(q.manager->records().empty());
}

TEST(StatisticsManager, TheCapDropsTheOldestButNeverTheOneInFlight) {
    Queue q;
    // STAT_0 to STAT_100 make 101 records, one over the cap of 100, so STAT_0 goes.
    for (int i = 0; i < 101; ++i) q.manager->addEvent("STAT_" + std::to_string(i), "");
    std::vector<ofxHttpForm> records = q.manager->records();
    ASSERT_EQ(records.size(), 100u);
    // The closing & keeps STAT_10 or STAT_100 from matching.
    EXPECT_NE(records.front().action.find("&event=STAT_1&"), std::string::npos);
    q.manager->update(16);
    ASSERT_EQ(q.sentCount(), 1u);
    EXPECT_EQ(q.lastEvent(), "STAT_1&amount=");
    // STAT_1 is the oldest but in flight, so STAT_2 is dropped in its place. The queue then holds
    // STAT_1 and STAT_3 to STAT_101, again 100 records. Dropping the head would let the answer to
    // STAT_1 remove a record that was never sent.
    q.manager->addEvent("STAT_101", "");
    records = q.manager->records();
    ASSERT_EQ(records.size(), 100u);
    EXPECT_NE(records[0].action.find("&event=STAT_1&"), std::string::npos) << "the record in flight was dropped";
    EXPECT_NE(records[1].action.find("&event=STAT_3&"), std::string::npos);
    q.answer(200);
    q.manager->update(300);
    EXPECT_EQ(q.lastEvent(), "STAT_3&amount=");
}

TEST(StatisticsManager, AFocusLossWritesTheQueueAndARestartSendsItFirst) {
    Queue q;
    q.manager->addEvent("STAT_BEFORE", "x");
    EXPECT_EQ(q.writes, 0);
    // Adds a record of its own, with the goods counts as its amount, before the queue is written.
    q.manager->onApplicationClose();
    const std::string file = q.files.at("/u/statistics.xml");
    // rfind with position 0 tests for a prefix. The ampersands of the query are escaped in the
    // XML.
    EXPECT_EQ(file.rfind("<Queue>\n\t<Form name=\"\" method=\"1\">\n\t\t<IDs />\n\t\t<Values />\n\t\t<Action>?cmd=stat&amp;udid=", 0), 0u) << file;
    const auto saved = StatisticsManager::fromXml(file);
    ASSERT_EQ(saved.size(), 2u);
    // The amount is {"mana":5} in encoded form.
    EXPECT_NE(saved.back().action.find("&event=STAT_APPLICATION_CLOSE&amount=%7B%22mana%22%3A5%7D"), std::string::npos);
    // Forms are saved unsigned; in the networking tests below the signature is added by
    // sendSignedForm at each send.
    EXPECT_EQ(saved.back().action.find("sig="), std::string::npos);
    // While the focus is away every change is written at once.
    const int writes = q.writes;
    q.manager->addEvent("STAT_WHILE_AWAY", "");
    EXPECT_EQ(q.writes, writes + 1);
    q.manager->onResume();
    q.manager->addEvent("STAT_BACK", "");
    EXPECT_EQ(q.writes, writes + 1);

    // The next start queues the file's records, in order, before new ones.
    q.make();
    // STAT_BACK was added after the resume and never written, so it does not return. Three records
    // from the file and this one make four.
    q.manager->addEvent("STAT_NEW", "");
    const auto records = q.manager->records();
    ASSERT_EQ(records.size(), 4u);
    const char* order[] = {"STAT_BEFORE", "STAT_APPLICATION_CLOSE", "STAT_WHILE_AWAY", "STAT_NEW"};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NE(records[i].action.find(std::string("&event=") + order[i] + "&"), std::string::npos) << i;
    q.manager->update(16);
    EXPECT_EQ(q.lastEvent(), "STAT_BEFORE&amount=x");
}

TEST(StatisticsManager, UnreadableFormsOfTheFileAreSkipped) {
    // Only the first form is usable. The others fail one rule each: b has no action, c has an
    // unknown method, d is not a stat command, e has an id without a value, and f has no method. A
    // bad form is skipped without ending the read.
    const std::string text =
        "<Queue>"
        "<Form name=\"a\" method=\"2\"><IDs><ID>ticket</ID></IDs><Values><Val>t%201</Val></Values>"
        "<Action>?cmd=stat&amp;event=A</Action></Form>"
        "<Form name=\"b\" method=\"1\"><IDs/><Values/></Form>"
        "<Form name=\"c\" method=\"7\"><Action>?cmd=stat&amp;event=C</Action></Form>"
        "<Form name=\"d\" method=\"1\"><Action>?cmd=reward</Action></Form>"
        "<Form name=\"e\" method=\"1\"><IDs><ID>x</ID></IDs><Values/><Action>?cmd=stat</Action></Form>"
        "<Form name=\"f\"><Action>?cmd=stat&amp;event=F</Action></Form>"
        "</Queue>";
    const auto records = StatisticsManager::fromXml(text);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].name, "a");
    EXPECT_EQ(records[0].method, 2);
    EXPECT_EQ(records[0].ids, std::vector<std::string>{"ticket"});
    // The value is kept as written in the file, not decoded.
    EXPECT_EQ(records[0].values, std::vector<std::string>{"t%201"});
    // Writing the accepted form and reading it back must not lose it.
    EXPECT_EQ(StatisticsManager::fromXml(StatisticsManager::toXml({records.begin(), records.end()})).size(), 1u);
    EXPECT_TRUE(StatisticsManager::fromXml("not xml").empty());
}

// Against the stand-in game server: a refused record waits and arrives, signed, once it answers 200.
TEST(StatisticsManager, RecordsWaitWhileTheServerRefusesAndArriveOnceItAccepts) {
    // Networking below gets the same salt, so the handler can check each signature.
    standins::GameServerHandler game("Dummy0Salt1For2T");
    standins::StandInServer server(game.handler());
    game.setStatStatus(500);
    ofxHttpUtils http;
    NetworkingServices ns;
    ns.http = &http;
    ns.serverBaseUrl = server.baseUrl() + "/zentrialto/stats.php";
    ns.signatureSalt = "Dummy0Salt1For2T";
    Networking networking(ns);
    Queue q;
    StatisticsServices s = q.services();
    s.send = [&](const ofxHttpForm& form) { networking.sendSignedForm(form); };
    // Lets the manager unhook itself from the HTTP client. Both captured objects are declared
    // before the fixture, so they still exist when its manager is destroyed.
    s.detach = [&](ofxHttpEventListener* listener) { http.removeListener(listener); };
    q.manager = std::make_unique<StatisticsManager>(s);
    q.manager->addEvent("STAT_ONE", "a%20b");
    q.manager->addEvent("STAT_TWO", "");
    // 16000 ms is past both the 300 ms and the 15 s wait, so each call sends one record whatever
    // came before. Waiting for the client to go idle as well matters: a record whose answer is
    // still on its way would block the next update.
    auto sendAndWait = [&](size_t count) {
        q.manager->update(16000);
        return server.waitForRequests(count, 20s) && http.waitIdle(20s);
    };
    ASSERT_TRUE(sendAndWait(1));
    ASSERT_TRUE(sendAndWait(2));
    // Both requests so far were for STAT_ONE, which stays at the head, so STAT_TWO has not been
    // tried yet.
    EXPECT_EQ(q.manager->records().size(), 2u);
    game.setStatStatus(200);
    ASSERT_TRUE(sendAndWait(3));
    ASSERT_TRUE(sendAndWait(4));
    EXPECT_TRUE(q.manager->records().empty());
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 4u);
    // The refused record is sent three times with an identical query before STAT_TWO follows as
    // the fourth request.
    EXPECT_EQ(requests[0].query, requests[1].query);
    EXPECT_EQ(requests[1].query, requests[2].query);
    EXPECT_EQ(requests[2].params.at("event"), "STAT_ONE");
    EXPECT_EQ(requests[2].params.at("amount"), "a b");
    EXPECT_EQ(requests[3].params.at("event"), "STAT_TWO");
    for (const auto& request : requests) EXPECT_TRUE(game.signatureMatches(request));
    http.stop();
}

// Records are made on two threads while the main thread sends and the worker answers: each
// arrives once, in the order its thread made them.
TEST(StatisticsManagerConcurrency, RecordsMadeOnTwoThreadsArriveOnceInOrder) {
    standins::GameServerHandler game("Dummy0Salt1For2T");
    standins::StandInServer server(game.handler());
    ofxHttpUtils http;
    NetworkingServices ns;
    ns.http = &http;
    ns.serverBaseUrl = server.baseUrl() + "/zentrialto/stats.php";
    ns.signatureSalt = "Dummy0Salt1For2T";
    Networking networking(ns);
    Queue q;
    StatisticsServices s = q.services();
    s.send = [&](const ofxHttpForm& form) { networking.sendSignedForm(form); };
    s.detach = [&](ofxHttpEventListener* listener) { http.removeListener(listener); };
    q.manager = std::make_unique<StatisticsManager>(s);
    // Two threads make 30 records in all, well under the cap of 100, so none can be dropped.
    constexpr int kEach = 15;
    std::vector<std::thread> makers;
    for (int t = 0; t < 2; ++t)
        makers.emplace_back([&, t] {
            // t is captured by value, because the loop changes it while the threads run.
            for (int i = 0; i < kEach; ++i) q.manager->addEvent("STAT_T" + std::to_string(t), std::to_string(i));
        });
    // A queue that gets stuck fails the count below after 30 s and does not hang the run.
    const auto end = std::chrono::steady_clock::now() + 30s;
    while (server.requestCount() < 2 * kEach && std::chrono::steady_clock::now() < end) {
        // 400 ms is more than the 300 ms between records, so the first update after an answer can
        // send the next one.
        q.manager->update(400);
        std::this_thread::sleep_for(1ms);
    }
    // Joined before the first ASSERT, which returns from the test on failure; destroying a thread
    // that is still joinable would end the program.
    for (std::thread& maker : makers) maker.join();
    ASSERT_EQ(server.requestCount(), static_cast<size_t>(2 * kEach));
    int next[2] = {0, 0};
    for (const auto& request : server.requests()) {
        const int t = request.params.at("event") == "STAT_T1" ? 1 : 0;
        // Each thread's amounts must arrive as 0, 1, 2 and so on, however the two mix. A lost,
        // repeated or swapped record breaks the count for its thread.
        EXPECT_EQ(std::stoi(request.params.at("amount")), next[t]++);
    }
    http.stop();
}
