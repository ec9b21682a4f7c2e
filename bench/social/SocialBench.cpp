// The social networks' hot paths: signing a microblog request, building a share post, and the
// loopback listener taking a login redirect.
#include <benchmark/benchmark.h>

#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>

#include <atomic>

#include "online/social/LoginBrowser.h"
#include "online/social/OAuth1.h"
#include "online/social/SocialPosts.h"
#include "online/social/TwitterHandler.h"

namespace {

// The parameters are built once, before the loop, but the nonce is made inside it, so the cost of
// making one is part of the measured time.
void SignMicroblogRequest(benchmark::State& state) {
    const oauth1::Params params = {{"status", "I mixed Fire and Water into Steam! http://127.0.0.1/page"},
                                   {"include_entities", "true"}};
    for (auto _ : state) {
        benchmark::DoNotOptimize(TwitterHandler::buildAuthorizationHeader(
            "POST", "http://127.0.0.1:8080/1.1/statuses/update.json", params, "ck20lettersanddigit0",
            "cs41lettersanddigitsxxxxxxxxxxxxxxxxxxxx1", "at12345", "as12345", "", oauth1::makeNonce(), 1700000000));
    }
}
BENCHMARK(SignMicroblogRequest);

// buildFacebookReactionShare is handed only the reaction; the services reach it through
// setSocialServices, so they must be set before the loop.
void BuildSharePost(benchmark::State& state) {
    SocialServices services;
    services.picturesBaseUrl = "https://pictures.example";
    services.shortGameId = "za";
    services.language = [] { return std::string("EN"); };
    // Only this one key yields a template; any other key comes back as its own text.
    services.text = [](const std::string& key) {
        if (key == "SOCIAL_TEMPLATE_0") return std::string("%s mixed {1} and {2} into {3}!");
        return key;
    };
    // A constant in place of a random number keeps the iterations alike.
    services.random = [] { return 0u; };
    setSocialServices(services);
    Game::ReactionInfo reaction;
    reaction.sources.insert("Fire");
    reaction.sources.insert("Water");
    reaction.results.insert("Steam");
    reaction.results.flags["Steam"] = true;
    for (auto _ : state) benchmark::DoNotOptimize(buildFacebookReactionShare(reaction));
    // Puts default services back, so that a benchmark run later in this process does not get the
    // ones above.
    setSocialServices(SocialServices());
}
BENCHMARK(BuildSharePost);

// One listener started, the redirect sent to it and its answer read, per iteration.
void ListenerAnswersTheRedirect(benchmark::State& state) {
    for (auto _ : state) {
        LoopbackRedirectListener listener;
        // Atomic because this thread is busy as the client while the listener answers on another,
        // where the callback writes the flag.
        std::atomic<bool> taken{false};
        listener.start("/cb", "s", std::chrono::seconds(5), [&taken](bool ok, const QueryFields&) { taken = ok; });
        Poco::Net::HTTPClientSession session("127.0.0.1", listener.port());
        // The path and the state value repeat what start was given above.
        Poco::Net::HTTPRequest request(Poco::Net::HTTPRequest::HTTP_GET, "/cb?code=c&state=s",
                                       Poco::Net::HTTPMessage::HTTP_1_1);
        session.sendRequest(request);
        Poco::Net::HTTPResponse response;
        // Reads and drops the body, stopping at its end or after 1,048,576 bytes, whichever comes
        // first.
        session.receiveResponse(response).ignore(1 << 20);
        // The join has to come before the flag is read, and before it goes out of scope, since the
        // callback holds a reference to it.
        listener.join();
        if (!taken) state.SkipWithError("the redirect was not taken");
    }
}
BENCHMARK(ListenerAnswersTheRedirect)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
