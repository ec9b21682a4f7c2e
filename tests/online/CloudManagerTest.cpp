#include <gtest/gtest.h>

#include <Poco/URI.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <regex>
#include <thread>

#include "foundation/Base64.h"
#include "foundation/ZipArchive.h"
#include "game/GameServices.h"
#include "game/SaveFolderRestore.h"
#include "platform/FileAccess.h"
#include "online/CloudManager.h"
#include "online/standins/StandInServer.h"
#include "online/standins/TableStoreHandler.h"

using standins::Failure;
using standins::RecordedRequest;
using standins::StandInServer;
using standins::TableStoreHandler;

namespace {

using namespace std::chrono_literals;

// The query text the store is built to accept. The accessText service puts a "?" in front of it,
// while the recorded query is compared without that mark.
const char kAccess[] = "sv=2012-02-12&tn=ZentriAltoFacebookSaves&sig=c2VjcmV0";
// The row key repeats the id that FakeIdentity starts with, so a planted entity is found only
// while the two stay equal.
const char kAddress[] = "/ZentriAltoFacebookSaves(PartitionKey='7',RowKey='1000237')";

// Poco's decode appends to its output string, so the text has to start empty.
std::string decoded(const std::string& path) {
    std::string text;
    Poco::URI::decode(path, text);
    return text;
}

// The identity never finishes a login by itself. It counts the call and keeps the callback, and
// the test decides when the login ends and with what result.
class FakeIdentity : public CloudIdentity {
  public:
    bool isLoggedIn() override { return loggedIn; }
    std::string userId() override { return id; }
    void login(std::function<void(bool)> done) override {
        ++logins;
        // One callback is held at a time; another login before the first is answered replaces it.
        pending = std::move(done);
    }
    void logout() override {
        ++logouts;
        // Logging out empties the id but leaves loggedIn as it was. A test that needs an id
        // afterwards must set it again.
        id.clear();
    }

    bool loggedIn = true;
    std::string id = "1000237";
    int logins = 0;
    int logouts = 0;
    std::function<void(bool)> pending;
};

// One box or progress dialog. showBox and showDialog append to the same list, so a comparison also
// checks the order between the two kinds.
struct Shown {
    int tag;
    std::string key;
    cloud::ProgressSummary local{};
    cloud::ProgressSummary cloudSide{};
    // The comparison covers both summaries, so an expected plain box must leave them zero, as
    // showBox does.
    bool operator==(const Shown&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Shown.
// Without it a failed comparison would print raw bytes.
void PrintTo(const Shown& s, std::ostream* out) {
    *out << "{" << s.tag << " " << s.key << " local " << s.local.main << "," << s.local.quests << ","
         << s.local.puzzles << " cloud " << s.cloudSide.main << "," << s.cloudSide.quests << ","
         << s.cloudSide.puzzles << "}";
}

class CloudFlow : public ::testing::Test {
  public:
    // The lambdas capture this and read the members when they are called. A test can therefore
    // change enabled, access, saves or the job hooks after the manager has been built.
    CloudFlow() {
        HttpSettings settings;
        // Two seconds for connecting and for silence lie well below the 20 seconds settle()
        // allows, so a stalled request ends as a failure before the wait gives up.
        settings.connectTimeout = 2000ms;
        settings.requestSilence = 2000ms;
        http = std::make_unique<ofxHttpUtils>(settings);
        CloudServices services;
        services.http = http.get();
        services.endpoint = server.baseUrl();
        services.gameId = "ZentriAltoPlanet";
        services.version = "2.1.0";
        services.platform = "Linux x86_64";
        services.identity = &identity;
        services.enabled = [this] { return enabled; };
        services.accessText = [this](const std::string& table) {
            tables.push_back(table);
            return "?" + access;
        };
        services.localProgress = [] { return cloud::ProgressSummary{12, 3, 1}; };
        // Packing has two steps: this lambda prepares a job, and the job it returns does the
        // packing. The default job carries its own copy of saves, so it touches no fixture member
        // while it runs on the worker.
        services.packSaves = [this]() -> std::function<std::optional<std::string>()> {
            if (packJob) return packJob;
            return [copy = saves] { return copy; };
        };
        // The archive is stored before the result is returned, so kept has a value even when
        // keepWorks is false.
        services.keepDownload = [this](const std::string& archive) {
            kept = archive;
            return keepWorks;
        };
        // Split like packSaves. The counter rises when the job is made, not when it has run, so
        // stagings can be 1 while the job is still waiting.
        services.stageSaves = [this]() -> std::function<bool()> {
            ++stagings;
            if (stageJob) return stageJob;
            return [works = stageWorks] { return works; };
        };
        services.replaceSaves = [this] {
            seenOn();
            ++replacements;
            return swapJob ? swapJob() : replaceWorks;
        };
        services.reloadGame = [this] {
            seenOn();
            ++reloads;
        };
        services.statistic = [this](const std::string& name, const std::string& value) {
            seenOn();
            // Name and value are joined, as in "STAT_CLOUD_UPLOAD_FAIL=500"; an empty value leaves
            // the bare name without an equals sign.
            stats.push_back(value.empty() ? name : name + "=" + value);
        };
        services.showBox = [this](int tag, const std::string& key, const std::vector<std::string>& buttons) {
            seenOn();
            shown.push_back({tag, key});
            lastButtons = buttons;
        };
        services.showDialog = [this](const cloud::ProgressSummary& local, const cloud::ProgressSummary& cloudSide) {
            seenOn();
            shown.push_back({kCloudDialog, "", local, cloudSide});
        };
        services.waitScreen = [this](bool on) {
            seenOn();
            waitEvents.push_back(on);
        };
        services.sendEvent = [this](const std::string& event) { events.push_back(event); };
        manager = std::make_unique<CloudManager>(std::move(services));
    }
    // Members are destroyed in reverse order, so those declared after the manager would go before
    // it. Ending it here keeps the lambdas' targets alive for as long as it can call them.
    ~CloudFlow() override { manager.reset(); }

    // Runs the timer until the worker and the transport are idle and their results are read.
    void settle() {
        // The order matters: the worker's job ends first, the next timer pass takes its result and
        // may start a request, the transport runs dry, and the last pass reads the answer. Leaving
        // out the first pass would let waitIdle return before the request was even sent.
        manager->finishWork();
        clock += 1.0;
        manager->onTimer(clock);
        // A fatal assertion leaves only this helper. The test is marked as failed but carries on
        // after the call.
        ASSERT_TRUE(http->waitIdle(20s));
        clock += 1.0;
        manager->onTimer(clock);
    }
    // The callbacks of the flow run on the main thread only.
    void seenOn() { offMainThread += std::this_thread::get_id() != mainThread; }
    void press() {
        manager->onCloudButton();
        settle();
    }
    // An answer can set off more than one step, such as a worker job followed by a request and its
    // result. The extra timer pass and the second settle() carry such a chain to its end.
    void answer(int tag, int result) {
        manager->onDialogResult(tag, result);
        settle();
        clock += 1.0;
        manager->onTimer(clock);
        settle();
    }
    // Returns copies in the order of arrival, so index 0 is the earliest request with that method.
    std::vector<RecordedRequest> requests(const std::string& method) {
        std::vector<RecordedRequest> found;
        for (const RecordedRequest& request : server.requests())
            if (request.method == method) found.push_back(request);
        return found;
    }
    // Writes into the store directly, so planting leaves no PUT among the recorded requests.
    void plantEntity(const std::string& progress, const std::string& base64) {
        store.plant(kAddress, TableStoreHandler::entityWith(progress, base64));
    }
    // Only the latest event counts: the screen is up if the last call was true, and down if there
    // was no call at all.
    bool waitShown() const { return !waitEvents.empty() && waitEvents.back(); }

    // Declaration order is also construction order: the server takes its handler from the store,
    // and the constructor body then needs the server's address. Keep the store above the server.
    TableStoreHandler store{kAccess};
    StandInServer server{store.handler()};
    std::unique_ptr<ofxHttpUtils> http;
    FakeIdentity identity;
    std::unique_ptr<CloudManager> manager;

    bool enabled = true;
    std::string access = kAccess;
    // An empty optional stands for a folder that could not be packed, which differs from an empty
    // archive.
    std::optional<std::string> saves = std::string("PK-archive-bytes");
    bool keepWorks = true;
    bool stageWorks = true;
    bool replaceWorks = true;
    // These three hooks, when set, take the place of the default pack, stage and swap behaviour.
    // The concurrency test uses them to put gates and real file work into the flow.
    std::function<std::optional<std::string>()> packJob;
    std::function<bool()> stageJob;
    std::function<bool()> swapJob;
    int stagings = 0;
    const std::thread::id mainThread = std::this_thread::get_id();
    // seenOn() adds 1 for a callback on another thread and 0 otherwise, so any value above zero
    // means that a game callback left the main thread.
    int offMainThread = 0;
    std::optional<std::string> kept;
    int replacements = 0;
    int reloads = 0;
    // Simulated seconds handed to onTimer. The helpers only move it forward, and no real time has
    // to pass for a delay to run out.
    double clock = 0.0;
    std::vector<std::string> tables;
    std::vector<std::string> stats;
    std::vector<Shown> shown;
    std::vector<std::string> lastButtons;
    std::vector<bool> waitEvents;
    std::vector<std::string> events;
};

// A flow of its own, for the cases of a table.
struct Flow : CloudFlow {
    // TestBody is pure virtual in testing::Test, so a fixture built by hand needs an override.
    // SetUp and TearDown are not run for such an object; the constructor and destructor do all the
    // work here.
    void TestBody() override {}
};

// Must equal what the localProgress service returns, since expected dialogs are compared against
// it.
const cloud::ProgressSummary kLocal{12, 3, 1};

}  // namespace

TEST_F(CloudFlow, DisabledOnlyCountsThePress) {
    enabled = false;
    press();
    EXPECT_EQ(stats, std::vector<std::string>{"STAT_CLOUD_BUTTON_PRESS"});
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(server.requestCount(), 0u);
    // Direct calls go past the button, so this shows that upload() and download() respect the
    // switch too.
    manager->upload();
    manager->download();
    settle();
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(CloudFlow, WithoutLoginTheDialogShowsItsNoLoginForm) {
    identity.loggedIn = false;
    press();
    EXPECT_EQ(shown, (std::vector<Shown>{{kCloudDialog, "", kLocal, cloud::kNotLoggedIn}}));
    EXPECT_EQ(server.requestCount(), 0u);
    // Upload or download there explains, and the explanation leads back to the dialog.
    answer(kCloudDialog, kResultUploadNotAllowed);
    answer(kBoxNotAllowed, kResultDismiss);
    answer(kCloudDialog, kResultDownloadNotAllowed);
    const std::vector<Shown> expected = {
        {kCloudDialog, "", kLocal, cloud::kNotLoggedIn},  {kBoxNotAllowed, "MESSAGEBOX_CLOUD_FACEBOOK"},
        {kCloudDialog, "", kLocal, cloud::kNotLoggedIn},  {kBoxNotAllowed, "MESSAGEBOX_CLOUD_FACEBOOK"}};
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(lastButtons, std::vector<std::string>{"DISMISS"});
    // The Facebook button starts the login; a failed one shows the no-login form again.
    answer(kCloudDialog, kResultLogin);
    ASSERT_EQ(identity.logins, 1);
    // The test ends the login by calling the kept callback itself. The dialog is expected at once,
    // with no timer pass in between.
    identity.pending(false);
    EXPECT_EQ(shown.back(), (Shown{kCloudDialog, "", kLocal, cloud::kNotLoggedIn}));
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(CloudFlow, AMissingUserIdLogsInAgainAndTheIdStartsTheDownload) {
    identity.id.clear();
    press();
    EXPECT_EQ(identity.logouts, 1);
    EXPECT_EQ(identity.logins, 1);
    // An id event while the stored id is still empty sends nothing.
    manager->onUserId(true);
    settle();
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_TRUE(shown.empty());

    // The id is still empty at this press, so the login is asked for again. The id is set only
    // afterwards, and the event that follows finds it and starts the one download.
    press();
    identity.id = "1000237";
    manager->onUserId(true);
    settle();
    ASSERT_EQ(requests("GET").size(), 1u);
    // Decoding first makes this check independent of whether the path was percent-encoded; the
    // literal form is checked in the test of the headers.
    EXPECT_EQ(decoded(requests("GET")[0].path), kAddress);
    // Only while a login waits.
    manager->onUserId(true);
    settle();
    EXPECT_EQ(requests("GET").size(), 1u);
}

// An id that is not the network's (digits for Facebook) would change the entity's address or the
// document: it counts as no id, so nothing is sent and the login starts again.
TEST(CloudFlowUserId, AnIdNotOfTheNetworksFormSendsNothing) {
    // Each id breaks the digits-only rule in its own way: XML marks, the start of a query or
    // fragment, letters, white space, and a quote with a bracket that would close the key in the
    // entity's address early.
    for (const char* id : {"12&3", "1<2", "17?x=1", "17#y", "abc", " 17", "1\n7", "1'7)"}) {
        Flow flow;
        flow.identity.id = id;
        flow.press();
        EXPECT_EQ(flow.server.requestCount(), 0u) << id;
        EXPECT_EQ(flow.identity.logouts, 1) << id;
        EXPECT_EQ(flow.identity.logins, 1) << id;
        // The logout during the press emptied the fake's id. It is put back so that the direct
        // download and upload meet the bad id itself and not merely a missing one.
        flow.identity.id = id;
        flow.manager->download();
        flow.manager->upload();
        flow.settle();
        EXPECT_EQ(flow.server.requestCount(), 0u) << id;
    }
}

TEST_F(CloudFlow, NoUserIdAfterTheLoginAsksToRetry) {
    identity.id.clear();
    press();
    manager->onUserId(false);
    EXPECT_EQ(shown, (std::vector<Shown>{{kBoxConnectError, "MESSAGEBOX_FACEBOOK_CONNECT_ERROR"}}));
    EXPECT_EQ(lastButtons, (std::vector<std::string>{"MESSAGEBOX_YES", "MESSAGEBOX_NO"}));
    // No leaves the login count at 1, and Yes raises it to 2.
    answer(kBoxConnectError, kResultNo);
    EXPECT_EQ(identity.logins, 1);
    answer(kBoxConnectError, kResultYes);
    EXPECT_EQ(identity.logins, 2);
}

TEST_F(CloudFlow, TheRequestsCarryTheStoreHeadersAndTheAccessText) {
    press();
    const auto gets = requests("GET");
    ASSERT_EQ(gets.size(), 1u);
    // The entity's address goes on the request line in its literal form.
    EXPECT_EQ(gets[0].path, kAddress);
    EXPECT_EQ(tables, std::vector<std::string>{"ZentriAltoFacebookSaves"});
    EXPECT_EQ(gets[0].query, kAccess);
    EXPECT_EQ(gets[0].headers.count("Content-Length"), 0u);
    EXPECT_EQ(gets[0].headers.at("x-ms-version"), "2012-02-12");
    EXPECT_EQ(gets[0].headers.at("DataServiceVersion"), "1.0;NetFx");
    EXPECT_EQ(gets[0].headers.at("Host"), "127.0.0.1:" + std::to_string(server.port()));
    // Checks the shape of the date only, such as a two-digit day and the closing GMT, not that
    // weekday and date agree.
    EXPECT_TRUE(std::regex_match(gets[0].headers.at("x-ms-date"),
                                 std::regex("(Mon|Tue|Wed|Thu|Fri|Sat|Sun), \\d\\d [A-Z][a-z][a-z] \\d{4} "
                                            "\\d\\d:\\d\\d:\\d\\d GMT")))
        << gets[0].headers.at("x-ms-date");

    // No copy yet: the upload stores the entity document.
    answer(kCloudDialog, kResultDismiss);
    const auto puts = requests("PUT");
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(puts[0].path, kAddress);
    EXPECT_EQ(puts[0].query, kAccess);
    EXPECT_EQ(puts[0].headers.at("Content-Length"), std::to_string(puts[0].body.size()));
    cloud::EntityFields fields;
    fields.keys = cloud::keysOf("1000237");
    fields.version = "2.1.0";
    fields.progress = kLocal;
    fields.base64Saves = base64Encode(reinterpret_cast<const uint8_t*>(saves->data()), saves->size());
    fields.platform = "Linux x86_64";
    EXPECT_EQ(puts[0].body,
              cloud::buildEntity("127.0.0.1:" + std::to_string(server.port()), kAddress, fields));
    EXPECT_EQ(store.stored(kAddress), puts[0].body);
}

TEST_F(CloudFlow, NoCloudCopyOffersTheUploadAndSendsNothingByItself) {
    press();
    EXPECT_EQ(shown, (std::vector<Shown>{{kCloudDialog, "", kLocal, cloud::kNoCloudCopy}}));
    // The initial-upload statistic is counted as soon as the missing copy is found, although no
    // PUT goes out until the dialog is answered.
    EXPECT_EQ(stats, (std::vector<std::string>{"STAT_CLOUD_BUTTON_PRESS", "STAT_CLOUD_DOWNLOAD_START",
                                               "STAT_CLOUD_UPLOAD_AUTO=initial_upload"}));
    EXPECT_TRUE(requests("PUT").empty());
    EXPECT_FALSE(waitShown());
    // On the cloud dialog kResultDismiss stands for upload. With no cloud copy to overwrite it
    // starts at once; with one, the upload warning comes first.
    answer(kCloudDialog, kResultDismiss);
    EXPECT_EQ(requests("PUT").size(), 1u);
    EXPECT_EQ(shown.back(), (Shown{kBoxUploadSuccess, "MESSAGEBOX_CLOUD_UPLOAD_SUCCESS"}));
    EXPECT_EQ(stats.back(), "STAT_CLOUD_UPLOAD_SUCCESS=204");
    EXPECT_FALSE(waitShown());
}

TEST_F(CloudFlow, DownloadAnswers) {
    struct Case {
        const char* what;
        std::function<void(CloudFlow&)> arrange;
        std::vector<Shown> shown;
        std::string lastStat;
        // Tells whether keepDownload was reached, not whether it succeeded: the last case expects
        // true together with an error box.
        bool keeps;
    };
    // The value of a failure statistic starts with the HTTP status. A refused request gives "403"
    // alone, while an answer that arrived but could not be used gives "200" with a reason after
    // it.
    const Case cases[] = {
        {"a whole copy", [](CloudFlow& f) { f.plantEntity("25", "UEstYXJjaGl2ZQ=="); },
         {{kCloudDialog, "", kLocal, {25, 2, 3}}}, "STAT_CLOUD_DOWNLOAD_SUCCESS=200", true},
        {"server error", [](CloudFlow& f) { f.server.setFailure({Failure::Status, 503}); },
         {{kBoxDownloadError, "MESSAGEBOX_CLOUD_DOWNLOAD_ERROR"}}, "STAT_CLOUD_DOWNLOAD_FAIL=503", false},
        {"access refused", [](CloudFlow& f) { f.access = "sv=wrong"; },
         {{kBoxDownloadError, "MESSAGEBOX_CLOUD_DOWNLOAD_ERROR"}}, "STAT_CLOUD_DOWNLOAD_FAIL=403", false},
        {"progress 0", [](CloudFlow& f) { f.plantEntity("0", "UEstYXJjaGl2ZQ=="); },
         {{kBoxDownloadError, "MESSAGEBOX_CLOUD_DOWNLOAD_ERROR"}}, "STAT_CLOUD_DOWNLOAD_FAIL=200_response_parsing_error",
         false},
        {"no usable progress", [](CloudFlow& f) { f.plantEntity("many", "UEstYXJjaGl2ZQ=="); },
         {{kBoxDownloadError, "MESSAGEBOX_CLOUD_DOWNLOAD_ERROR"}}, "STAT_CLOUD_DOWNLOAD_FAIL=200_response_parsing_error",
         false},
        {"a broken chunk", [](CloudFlow& f) { f.plantEntity("25", "UEst*XJjaGl2ZQ=="); },
         {{kBoxDownloadError, "MESSAGEBOX_CLOUD_DOWNLOAD_ERROR"}}, "STAT_CLOUD_DOWNLOAD_FAIL=200_response_parsing_error",
         false},
        {"no save text: the no-copy form", [](CloudFlow& f) { f.plantEntity("25", ""); },
         {{kCloudDialog, "", kLocal, cloud::kNoCloudCopy}}, "STAT_CLOUD_DOWNLOAD_FAIL=200_response_parsing_error",
         false},
        {"an empty body ends silently", [](CloudFlow& f) { f.store.plant(kAddress, ""); }, {},
         "STAT_CLOUD_DOWNLOAD_FAIL=200_empty_response_body", false},
        {"the archive cannot be kept",
         [](CloudFlow& f) {
             f.plantEntity("25", "UEstYXJjaGl2ZQ==");
             f.keepWorks = false;
         },
         {{kBoxDownloadError, "MESSAGEBOX_CLOUD_DOWNLOAD_ERROR"}}, "STAT_CLOUD_DOWNLOAD_FAIL=200_response_parsing_error",
         true},
    };
    for (const Case& c : cases) {
        Flow flow;
        // The arrangement comes before the press, because the press sends the request and settles
        // it in one go.
        c.arrange(flow);
        flow.press();
        EXPECT_EQ(flow.shown, c.shown) << c.what;
        ASSERT_FALSE(flow.stats.empty());
        EXPECT_EQ(flow.stats.back(), c.lastStat) << c.what;
        EXPECT_EQ(flow.kept.has_value(), c.keeps) << c.what;
        if (c.keeps && flow.keepWorks) {
            EXPECT_EQ(*flow.kept, "PK-archive");
        }
        EXPECT_FALSE(flow.waitShown()) << c.what;
        // A download alone must not touch the local saves, whatever the answer was; replacing them
        // needs the player's further consent.
        EXPECT_EQ(flow.replacements, 0) << c.what;
    }
}

TEST_F(CloudFlow, ACopyAbove64KiBDownloadsWhole) {
    std::string big;
    // Entries are about 21 characters, so roughly 9,500 are made and i * 7919 stays near 76
    // million, well inside an int. The numbers do not repeat in that range, so a lost or swapped
    // chunk would change the text.
    for (int i = 0; big.size() < 200000; ++i) big += "<Reaction n=\"" + std::to_string(i * 7919 % 100003) + "\"/>";
    saves = big;
    // A small copy is planted first, so the upload has to pass the overwrite warning.
    plantEntity("25", "UEstYXJjaGl2ZQ==");
    press();
    // Overwrite the cloud copy with the big folder, then read it back.
    answer(kCloudDialog, kResultDismiss);
    answer(kBoxUploadWarning, kResultYes);
    ASSERT_EQ(requests("PUT").size(), 1u);
    // Base64 turns three bytes into four characters, so 200,000 bytes become about 267,000. That
    // is far above 65,536, and the text is spread over numbered elements reaching at least save8.
    ASSERT_GT(requests("PUT")[0].body.size(), 65536u);
    EXPECT_NE(requests("PUT")[0].body.find("<d:save8>"), std::string::npos);
    answer(kBoxUploadSuccess, kResultDismiss);
    press();
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(*kept, big);
    // The cloud side now equals the local side because the upload wrote the local progress into
    // the entity.
    EXPECT_EQ(shown.back(), (Shown{kCloudDialog, "", kLocal, kLocal}));
}

TEST_F(CloudFlow, UploadFailureRetriesTheWholeFlow) {
    plantEntity("25", "UEstYXJjaGl2ZQ==");
    press();
    answer(kCloudDialog, kResultDismiss);
    EXPECT_EQ(shown.back(), (Shown{kBoxUploadWarning, "MESSAGEBOX_CLOUD_UPLOAD_WARNING"}));
    // The failure is switched on after the download has passed, so it hits only the PUT.
    server.setFailure({Failure::Status, 500});
    answer(kBoxUploadWarning, kResultYes);
    EXPECT_EQ(shown.back(), (Shown{kBoxUploadError, "MESSAGEBOX_CLOUD_UPLOAD_ERROR"}));
    EXPECT_EQ(stats.back(), "STAT_CLOUD_UPLOAD_FAIL=500");
    EXPECT_FALSE(waitShown());
    // A default Failure switches the fault off again; otherwise the retry's download would fail as
    // well.
    server.setFailure({});
    answer(kBoxUploadError, kResultYes);
    // The retry downloads first and shows the dialog again.
    EXPECT_EQ(requests("GET").size(), 2u);
    EXPECT_EQ(shown.back().tag, kCloudDialog);
    EXPECT_GT(shown.back().cloudSide.main, 0);
}

TEST_F(CloudFlow, AFolderThatCannotBePackedIsNotSent) {
    saves.reset();
    press();
    answer(kCloudDialog, kResultDismiss);
    // A failed packing job shows the same box as a failed PUT, but nothing reaches the server.
    EXPECT_TRUE(requests("PUT").empty());
    EXPECT_EQ(shown.back(), (Shown{kBoxUploadError, "MESSAGEBOX_CLOUD_UPLOAD_ERROR"}));
    EXPECT_FALSE(waitShown());
}

TEST_F(CloudFlow, ASecondFailureWaitsForTheFirstBox) {
    server.setFailure({Failure::Status, 500});
    press();
    press();
    // Both presses send a GET and both fail, yet only one box is shown while it stays unanswered.
    EXPECT_EQ(shown, (std::vector<Shown>{{kBoxDownloadError, "MESSAGEBOX_CLOUD_DOWNLOAD_ERROR"}}));
    EXPECT_EQ(requests("GET").size(), 2u);
    EXPECT_TRUE(manager->isBoxShown());
    answer(kBoxDownloadError, kResultNo);
    EXPECT_FALSE(manager->isBoxShown());
}

TEST_F(CloudFlow, DownloadReplacesTheSavesAfterTheWarning) {
    plantEntity("25", "UEstYXJjaGl2ZQ==");
    press();
    answer(kCloudDialog, kResultNo);
    EXPECT_EQ(shown.back(), (Shown{kBoxDownloadWarning, "MESSAGEBOX_CLOUD_DOWNLOAD_WARNING"}));
    // The same result has two meanings: on the cloud dialog kResultNo chooses the download, on the
    // warning box it declines it.
    answer(kBoxDownloadWarning, kResultNo);
    EXPECT_EQ(replacements, 0);
    answer(kCloudDialog, kResultNo);
    // Called directly, since answer() would pump the timer through the steps that are checked one
    // by one below.
    manager->onDialogResult(kBoxDownloadWarning, kResultYes);
    EXPECT_TRUE(waitShown());
    // Not on the same pass: the wait screen is drawn first.
    manager->onTimer(clock);
    EXPECT_EQ(stagings, 0);
    // The staging starts on the worker; the swap follows on the main thread once it is done.
    manager->onTimer(clock + 0.2);
    EXPECT_EQ(stagings, 1);
    EXPECT_EQ(replacements, 0);
    // Waits for the staging job to end. The swap still needs the next timer pass, which keeps it
    // on the main thread.
    manager->finishWork();
    manager->onTimer(clock + 0.3);
    EXPECT_EQ(replacements, 1);
    EXPECT_EQ(reloads, 1);
    EXPECT_FALSE(waitShown());
    EXPECT_EQ(shown.back(), (Shown{kBoxReplaceSuccess, "MESSAGEBOX_CLOUD_REPLACE_SUCCESS"}));
    EXPECT_EQ(stats.back(), "STAT_CLOUD_REPLACE_SUCCESS=local_replace_success");
    EXPECT_EQ(events, std::vector<std::string>{"event_save_replaced"});
}

TEST(CloudFlowReplacement, AReplacementThatFailsReportsNoSuccess) {
    struct Case {
        const char* what;
        bool stages;
        bool swaps;
        // The expected number of swap calls: a refused archive never gets as far as the swap,
        // while a failed swap was tried once.
        int replacements;
    };
    const Case cases[] = {
        {"the staging refused the archive", false, true, 0},
        {"the swap failed", true, false, 1},
    };
    for (const Case& c : cases) {
        Flow flow;
        flow.plantEntity("25", "UEstYXJjaGl2ZQ==");
        flow.stageWorks = c.stages;
        flow.replaceWorks = c.swaps;
        flow.press();
        flow.answer(kCloudDialog, kResultNo);
        flow.manager->onDialogResult(kBoxDownloadWarning, kResultYes);
        // The first pass starts the staging and the later one reads its result. The times are
        // offsets, because flow.clock itself does not move here.
        flow.manager->onTimer(flow.clock + 1.0);
        flow.manager->finishWork();
        flow.manager->onTimer(flow.clock + 2.0);
        EXPECT_EQ(flow.stagings, 1) << c.what;
        EXPECT_EQ(flow.replacements, c.replacements) << c.what;
        EXPECT_EQ(flow.reloads, 0) << c.what;
        EXPECT_EQ(flow.shown.back(), (Shown{kBoxDownloadError, "MESSAGEBOX_CLOUD_DOWNLOAD_ERROR"})) << c.what;
        for (const std::string& stat : flow.stats)
            EXPECT_EQ(stat.find("STAT_CLOUD_REPLACE_SUCCESS"), std::string::npos) << c.what;
        EXPECT_TRUE(flow.events.empty()) << c.what;
        EXPECT_FALSE(flow.waitShown()) << c.what;
    }
}

TEST_F(CloudFlow, DialogResultsWithACloudCopy) {
    struct Case {
        int result;
        // The box that follows the dialog, or empty when the result opens none.
        std::optional<Shown> next;
    };
    const Case cases[] = {
        {kResultYes, std::nullopt},
        {kResultDismiss, Shown{kBoxUploadWarning, "MESSAGEBOX_CLOUD_UPLOAD_WARNING"}},
        {kResultNo, Shown{kBoxDownloadWarning, "MESSAGEBOX_CLOUD_DOWNLOAD_WARNING"}},
        {kResultUploadNotAllowed, Shown{kBoxNotAllowed, "MESSAGEBOX_CLOUD_FACEBOOK"}},
        {kResultDownloadNotAllowed, Shown{kBoxNotAllowed, "MESSAGEBOX_CLOUD_FACEBOOK"}},
        {kResultLogin, std::nullopt},
    };
    for (const Case& c : cases) {
        Flow flow;
        flow.plantEntity("25", "UEstYXJjaGl2ZQ==");
        flow.press();
        flow.answer(kCloudDialog, c.result);
        // The dialog itself is always the first entry, so a following box makes two.
        EXPECT_EQ(flow.shown.size(), c.next ? 2u : 1u) << c.result;
        if (c.next) {
            EXPECT_EQ(flow.shown.back(), *c.next) << c.result;
        }
        EXPECT_EQ(flow.identity.logins, 0) << c.result;
        EXPECT_TRUE(flow.requests("PUT").empty()) << c.result;
    }
}

namespace {

std::string zipOf(const std::vector<std::pair<std::string, std::string>>& entries) {
    ZipArchive zip;
    zip.openForWrite();
    // EXPECT is used because a fatal ASSERT would need a function that returns void.
    for (const auto& [name, text] : entries) EXPECT_TRUE(zip.writeEntry(name, text));
    zip.finish();
    return zip.takeBytes();
}

// The worker's part of an upload and of a restore held at a gate while the main thread's timer
// turns and the main thread packs archives of its own.
class CloudConcurrency : public CloudFlow {
  protected:
    // Twenty passes of 0.05 add up to one simulated second. Packing on the main thread in each
    // pass would stall or fail if it depended on anything the waiting worker job holds.
    void turnTheTimerWhileTheWorkerWaits() {
        for (int pass = 0; pass < 20; ++pass) {
            EXPECT_FALSE(zipOf({{"main_" + std::to_string(pass) + ".xml", "<Game/>"}}).empty());
            clock += 0.05;
            manager->onTimer(clock);
        }
    }
    // Atomic because the worker raises it while the main thread reads it.
    std::atomic<int> jobsOffMain{0};
};

}  // namespace

TEST_F(CloudConcurrency, PackingAndStagingRunOnTheWorkerAndReportOnlyInTheTimer) {
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time out of each other's folders.
    const fs::path root = fs::path(::testing::TempDir()) / ("cloud-concurrency-" + std::to_string(::getpid()));
    const std::string folder = (root / "user").string();
    fs::remove_all(root);
    fs::create_directories(folder);
    ASSERT_TRUE(fileaccess::replaceWhole(folder + "/game_main.xml", "<Game old=\"1\"/>"));
    const std::string archive = zipOf({{"game_main.xml", "<Game new=\"1\"/>"}, {"quests.json", "{\"q\":2}"}});

    std::promise<void> packGate;
    std::shared_future<void> packOpen = packGate.get_future().share();
    packJob = [&]() -> std::optional<std::string> {
        jobsOffMain += std::this_thread::get_id() != mainThread;
        // The limit lets a broken test end with a failed job instead of hanging forever.
        if (packOpen.wait_for(20s) != std::future_status::ready) return std::nullopt;
        return archive;
    };
    plantEntity("25", "UEstYXJjaGl2ZQ==");
    press();
    answer(kCloudDialog, kResultDismiss);
    // Not through answer(): its settle() would wait for the worker, and the worker is waiting for
    // the gate opened further down.
    manager->onDialogResult(kBoxUploadWarning, kResultYes);
    turnTheTimerWhileTheWorkerWaits();
    EXPECT_TRUE(requests("PUT").empty());
    EXPECT_TRUE(waitShown());
    EXPECT_EQ(shown.back().tag, kBoxUploadWarning);
    packGate.set_value();
    settle();
    ASSERT_EQ(requests("PUT").size(), 1u);
    const std::string body = requests("PUT")[0].body;
    const std::string encoded = base64Encode(reinterpret_cast<const uint8_t*>(archive.data()), archive.size());
    // This archive is small enough for one element, so its whole Base64 text must stand in save
    // without being split.
    EXPECT_NE(body.find("<d:save>" + encoded + "</d:save>"), std::string::npos);
    EXPECT_EQ(shown.back(), (Shown{kBoxUploadSuccess, "MESSAGEBOX_CLOUD_UPLOAD_SUCCESS"}));
    answer(kBoxUploadSuccess, kResultDismiss);

    std::promise<void> stageGate;
    std::shared_future<void> stageOpen = stageGate.get_future().share();
    // The job does real staging into the temporary folder, and swapJob below puts the staged files
    // in place, so the game file should change only with the swap.
    stageJob = [&] {
        jobsOffMain += std::this_thread::get_id() != mainThread;
        if (stageOpen.wait_for(20s) != std::future_status::ready) return false;
        DeviceSaveFileStore files;
        return stageSaveFolder(reinterpret_cast<const uint8_t*>(archive.data()), archive.size(), files, folder) ==
               RestoreResult::Restored;
    };
    swapJob = [&] { return swapStagedSaveFolder(folder); };
    press();
    answer(kCloudDialog, kResultNo);
    manager->onDialogResult(kBoxDownloadWarning, kResultYes);
    turnTheTimerWhileTheWorkerWaits();
    EXPECT_EQ(stagings, 1);
    EXPECT_EQ(replacements, 0);
    std::string text;
    ASSERT_TRUE(fileaccess::readWhole(folder + "/game_main.xml", text));
    // With the worker held and no swap made, the game must still find its old file.
    EXPECT_EQ(text, "<Game old=\"1\"/>");
    stageGate.set_value();
    settle();
    EXPECT_EQ(replacements, 1);
    EXPECT_EQ(reloads, 1);
    ASSERT_TRUE(fileaccess::readWhole(folder + "/game_main.xml", text));
    EXPECT_EQ(text, "<Game new=\"1\"/>");
    ASSERT_TRUE(fileaccess::readWhole(folder + "/quests.json", text));
    EXPECT_EQ(text, "{\"q\":2}");
    EXPECT_EQ(shown.back(), (Shown{kBoxReplaceSuccess, "MESSAGEBOX_CLOUD_REPLACE_SUCCESS"}));

    // One pack job and one staging job ran, both off the main thread, while the recorded game
    // callbacks stayed on it.
    EXPECT_EQ(jobsOffMain.load(), 2);
    EXPECT_EQ(offMainThread, 0);
    fs::remove_all(root);
}
