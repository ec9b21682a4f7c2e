// Speed of the online services on loopback, with stand-in servers started here: a command signed
// and queued on the main thread (goal: under 20 us); a main-thread frame of statistics work with
// the worker idle and while it serves 200 requests against a slow stand-in (goal: the two differ by
// under 0.2 ms); requests per second, plain and TLS (reported); 100 statistics records saved (goal:
// under 5 ms). Every loop has a fixed count, and every wait its limit.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "foundation/Config.h"
#include "online/HttpUtils.h"
#include "online/Networking.h"
#include "online/StatisticsManager.h"
#include "online/standins/GameServerHandler.h"
#include "online/standins/StandInServer.h"
#include "online/standins/TestCertificates.h"

namespace {

using namespace std::chrono_literals;

const char kSalt[] = "Dummy0Salt1For2T";

ServerIdentity identity() {
    ServerIdentity id;
    id.udid = "0123456789abcdef0123456789abcdef";
    id.version = "2.0";
    id.platform = "linux";
    id.store = "desktop";
    id.gameType = "PAID";
    id.gameId = "ZentriAlto";
    return id;
}

// The game server, the transport and the client on it.
struct Rig {
    standins::GameServerHandler game{kSalt};
    standins::StandInServer server{game.handler()};
    Config config;
    ofxHttpUtils http;
    std::unique_ptr<Networking> networking;
    Rig() {
        NetworkingServices services;
        services.http = &http;
        services.config = &config;
        services.serverBaseUrl = server.baseUrl() + "/zentrialto/stats.php";
        services.signatureSalt = kSalt;
        services.identity = identity;
        services.toMainThread = [](std::function<void()>) {};
        networking = std::make_unique<Networking>(services);
    }
    ~Rig() { http.stop(); }
};

StatisticsServices statisticsServices(std::string* saved) {
    StatisticsServices services;
    services.identity = identity;
    services.clock = [] { return int64_t{1700000000}; };
    services.writeFile = [saved](const std::string&, const std::string& text) { return *saved = text, true; };
    services.filePath = "statistics.xml";
    return services;
}

void BM_SignAndQueueCommand(benchmark::State& state) {
    Rig rig;
    for (auto _ : state) rig.networking->requestReward();
    if (!rig.http.waitIdle(60s)) state.SkipWithError("the requests took over a minute");
}
BENCHMARK(BM_SignAndQueueCommand)->Iterations(500)->Unit(benchmark::kMicrosecond);

// One frame's statistics work on the main thread; with the argument 1 the worker meanwhile serves
// 200 requests that the stand-in answers 20 ms late.
void BM_MainThreadFrame(benchmark::State& state) {
    Rig rig;
    std::string saved;
    StatisticsManager queue(statisticsServices(&saved));
    if (state.range(0) == 1) {
        standins::Failure slow;
        slow.kind = standins::Failure::Delay;
        slow.delay = 20ms;
        rig.server.setFailure(slow);
        for (int i = 0; i < 200; ++i) rig.networking->requestReward();
    }
    int n = 0;
    for (auto _ : state) {
        queue.addEvent("STAT_FRAME", std::to_string(++n));
        // Nothing sends: the queue holds its 100 newest records.
        queue.update(16.0);
    }
    rig.http.stop();
}
BENCHMARK(BM_MainThreadFrame)->Arg(0)->Arg(1)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// Requests per second on loopback: 50 queued GETs answered, plain (0) or through TLS (1).
void BM_LoopbackRequests(benchmark::State& state) {
    const bool tls = state.range(0) == 1;
    standins::TestCertificates certificates;
    if (tls && !certificates.ok()) {
        state.SkipWithError("no openssl program to make the certificates");
        return;
    }
    std::optional<standins::TlsIdentity> identity;
    if (tls) identity = certificates.good();
    standins::StandInServer server{[](const standins::RecordedRequest&) { return standins::Answer{200, "ok"}; },
                                   identity};
    HttpSettings settings;
    if (tls) settings.caFile = certificates.caFile();
    ofxHttpUtils http(settings);
    struct Listener : ofxHttpEventListener {
        void onError(const ofxHttpResponse&) override { ++failed; }
        int failed = 0;
    } listener;
    for (auto _ : state) {
        for (int i = 0; i < 50; ++i) http.addUrl(server.baseUrl() + "/r?i=" + std::to_string(i), &listener);
        if (!http.waitIdle(60s)) state.SkipWithError("the requests took over a minute");
    }
    if (listener.failed != 0) state.SkipWithError("some requests failed");
    state.SetItemsProcessed(state.iterations() * 50);
    http.stop();
}
BENCHMARK(BM_LoopbackRequests)->Arg(0)->Arg(1)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_SaveHundredRecords(benchmark::State& state) {
    std::string saved;
    StatisticsManager queue(statisticsServices(&saved));
    for (int i = 0; i < 100; ++i) queue.addEvent("STAT_SHOP_ITEM_CLICK", "item%20" + std::to_string(i));
    for (auto _ : state) {
        if (!queue.save()) state.SkipWithError("the save failed");
    }
    state.counters["bytes"] = static_cast<double>(saved.size());
}
BENCHMARK(BM_SaveHundredRecords)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
