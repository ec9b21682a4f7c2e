/*
 * Drives the HTTP client against servers on loopback and checks what its listeners are told and
 * what the servers received. Requests enter by two paths, queued forms or addresses and generic
 * requests, and one worker thread takes both in turn and calls the listener given with each. The
 * paths report failure differently: a queued request that gets no answer carries status 400, a
 * generic one 418. Since outcomes arrive on the worker's thread, a test waits for the expected
 * number of them before reading any. Timing cases set one limit short and the others long, so that
 * only the limit under test can end the request.
 */
#include <gtest/gtest.h>

#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/ServerSocket.h>
#include <Poco/URI.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "online/HttpUtils.h"
#include "online/RecordingListener.h"
#include "online/standins/StallingPeer.h"
#include "online/standins/StandInServer.h"
#include "online/standins/TestCertificates.h"

using standins::Answer;
using standins::Failure;
using standins::RecordedRequest;
using standins::StallingPeer;
using standins::StandInServer;

namespace {

using namespace std::chrono_literals;

// Answers with the request's target, and counts how many requests it serves at once.
struct EchoServer {
    // Requests inside the handler at this moment, and the highest number ever seen there. Both are
    // declared before the server, so they are destroyed after it and the handler never outlives
    // them.
    std::atomic<int> inside{0};
    std::atomic<int> most{0};
    StandInServer server{[this](const RecordedRequest& request) {
        const int now = ++inside;
        int seen = most.load();
        // Raises the maximum without a lock. A failed exchange loads the current value into
        // `seen`, so the loop tries again only while `now` is still the larger: with 2 in hand and
        // 3 already stored it ends at once.
        while (now > seen && !most.compare_exchange_weak(seen, now)) {
        }
        // Holds the request inside the handler for a while, so that a second one sent at the same
        // time would overlap it and be counted.
        std::this_thread::sleep_for(10ms);
        --inside;
        // The body repeats path and query, which lets a test read from the answer exactly what was
        // asked for.
        return Answer{request.path == "/missing" ? 404 : 200,
                      request.path + (request.query.empty() ? "" : "?" + request.query)};
    }};
};

// Limits short enough that a silent server costs a test 300 ms instead of the client's default
// wait.
HttpSettings quick() {
    HttpSettings settings;
    settings.connectTimeout = 2000ms;
    settings.queueTimeout = 300ms;
    settings.requestSilence = 300ms;
    return settings;
}

// A loopback port that nobody listens on.
uint16_t closedPort() {
    // Port 0 lets the system choose a free port. Once the socket is closed nothing listens there,
    // and a connection to it is refused.
    Poco::Net::ServerSocket socket(Poco::Net::SocketAddress("127.0.0.1", 0));
    const uint16_t port = socket.address().port();
    socket.close();
    return port;
}

}  // namespace

TEST(HttpUtils, QueuedRequestsGoInOrderOneAtATimeWithTheirFieldsInTheQuery) {
    EchoServer echo;
    ofxHttpUtils http;
    RecordingListener listener;
    const std::string base = echo.server.baseUrl();
    for (int i = 0; i < 4; ++i) {
        ofxHttpForm form;
        form.action = base + "/p" + std::to_string(i);
        form.addField("a", std::to_string(i));
        form.addField("b", "2");
        form.listener = &listener;
        http.addForm(form);
    }
    http.addUrl(base, &listener);
    http.addUrl(base + "/missing", &listener);
    // Four forms and two plain addresses.
    ASSERT_TRUE(listener.waitFor(6));
    const auto outcomes = listener.outcomes();
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(outcomes[i].error);
        EXPECT_EQ(outcomes[i].response.status, 200);
        // For i = 2 this is "/p2?a=2&b=2": the fields stand in the order they were added, and the
        // index shows that the answers came in queue order.
        EXPECT_EQ(outcomes[i].response.body, "/p" + std::to_string(i) + "?a=" + std::to_string(i) + "&b=2");
        EXPECT_EQ(outcomes[i].response.url, base + "/p" + std::to_string(i) + "?a=" + std::to_string(i) + "&b=2");
        // Listeners are called from the client's own thread, so whatever they touch must allow for
        // that.
        EXPECT_NE(outcomes[i].thread, std::this_thread::get_id());
    }
    // An address without a path is requested as "/".
    EXPECT_EQ(outcomes[4].response.body, "/");
    // Any received status reaches onResponse.
    EXPECT_FALSE(outcomes[5].error);
    EXPECT_EQ(outcomes[5].response.status, 404);
    EXPECT_EQ(outcomes[5].response.reason, "Not Found");
    // Six requests were waiting, yet no two of them were ever inside the handler together.
    EXPECT_EQ(echo.most.load(), 1);
}

TEST(HttpUtils, PostSendsTheFieldsAsAnEncodedForm) {
    StandInServer server([](const RecordedRequest&) { return Answer{200, "ok"}; });
    ofxHttpUtils http;
    RecordingListener listener;
    ofxHttpForm form;
    // Method 2 sends the fields in the body instead of the address.
    form.method = 2;
    form.action = server.baseUrl() + "/form";
    // The value holds the form's own separators and escape sign. Sent unencoded, "&c=d%" would be
    // read as another field.
    form.addField("ticket", "a b&c=d%");
    form.addField("n", "1");
    form.listener = &listener;
    http.addForm(form);
    ASSERT_TRUE(listener.waitFor(1));
    const RecordedRequest got = server.requests().at(0);
    EXPECT_EQ(got.method, "POST");
    EXPECT_EQ(got.path, "/form");
    EXPECT_EQ(got.headers.at("Content-Type"), "application/x-www-form-urlencoded");
    const auto fields = standins::decodeQuery(got.body);
    EXPECT_EQ(fields.at("ticket"), "a b&c=d%");
    EXPECT_EQ(fields.at("n"), "1");
    // The reported address is the bare action, with no query added, since the fields travelled in
    // the body.
    EXPECT_EQ(listener.outcomes().at(0).response.url, form.action);
}

TEST(HttpUtils, FailuresAreReportedAsTimeOutsAndTheNextRequestStillGoes) {
    StandInServer server([](const RecordedRequest&) { return Answer{200, "fine"}; });
    ofxHttpUtils http(quick());
    struct Case {
        const char* name;
        Failure failure;
    };
    // A default Failure has the kind None, which the loop takes as the sign to use a closed port.
    // The last case goes a single byte over the limit, the smallest body that must be turned down.
    const Case cases[] = {
        {"refused connection", Failure{}},
        {"silence past the time-out", Failure{Failure::Delay, 0, 3000ms}},
        {"cut body", Failure{Failure::CutBody}},
        {"closed connection", Failure{Failure::CloseConnection}},
        {"body over the limit", Failure{Failure::OversizedBody, 0, 0ms, ofxHttpUtils::kCommandBodyLimit + 1}},
    };
    for (const Case& c : cases) {
        RecordingListener listener;
        server.setFailure(c.failure);
        const std::string url = c.failure.kind == Failure::None
                                    ? "http://127.0.0.1:" + std::to_string(closedPort()) + "/x?a=1"
                                    : server.baseUrl() + "/x?a=1";
        // Gives 20 bytes of body, so that the cut body case has something to lose.
        server.setHandler([](const RecordedRequest&) { return Answer{200, "fine and long enough"}; });
        http.addUrl(url, &listener);
        // The failure may be lifted only after the first outcome is in; earlier, the server could
        // still answer that request properly.
        ASSERT_TRUE(listener.waitFor(1)) << c.name;
        server.setFailure(Failure{});
        http.addUrl(server.baseUrl() + "/next", &listener);
        ASSERT_TRUE(listener.waitFor(2)) << c.name;
        const auto outcomes = listener.outcomes();
        EXPECT_TRUE(outcomes[0].error) << c.name;
        // All five causes look alike to the listener: status 400 and the reason "time out " with
        // its closing space, even where the connection was refused at once. Code that compares the
        // reason depends on that exact text.
        EXPECT_EQ(outcomes[0].response.status, 400) << c.name;
        EXPECT_EQ(outcomes[0].response.reason, "time out ") << c.name;
        // The address comes back whole, query included, so a listener can tell which request
        // failed.
        EXPECT_EQ(outcomes[0].response.url, url) << c.name;
        EXPECT_FALSE(outcomes[1].error) << c.name;
        EXPECT_EQ(outcomes[1].response.body, "fine and long enough") << c.name;
    }
}

TEST(HttpUtils, ABodyUpToItsLimitAndASlowTrickleArriveWhole) {
    // Exactly the limit, the largest body that must still be accepted; one byte more is a failure
    // case in the test above.
    const std::string body(ofxHttpUtils::kCommandBodyLimit, 'b');
    StandInServer big([&](const RecordedRequest&) { return Answer{200, body}; });
    StandInServer slow([](const RecordedRequest&) { return Answer{200, "drip"}; });
    // Four bytes, 20 ms apart: slow, but finished after roughly 80 ms.
    slow.setFailure(Failure{Failure::SlowTrickle, 0, 20ms});
    ofxHttpUtils http;
    RecordingListener listener;
    http.addUrl(big.baseUrl() + "/", &listener);
    http.addUrl(slow.baseUrl() + "/", &listener);
    ASSERT_TRUE(listener.waitFor(2));
    const auto outcomes = listener.outcomes();
    EXPECT_FALSE(outcomes[0].error);
    EXPECT_EQ(outcomes[0].response.body.size(), body.size());
    EXPECT_FALSE(outcomes[1].error);
    EXPECT_EQ(outcomes[1].response.body, "drip");
}

// An answer dripped a byte at a time, never silent for as long as the silence limit, still ends at
// the request's deadline, whether it announced its length or ends at the connection's close; the
// request fails as unanswered and the one queued behind it goes.
TEST(HttpUtils, ADrippedAnswerFailsAtItsDeadlineAndTheQueueGoesOn) {
    const std::string longBody(400, 'd');  // 20 s at one byte every 50 ms
    StandInServer server([&](const RecordedRequest& request) {
        return Answer{200, request.path == "/next" ? std::string("next") : longBody};
    });
    HttpSettings settings = quick();
    // The bytes come 50 ms apart, well inside the 300 ms of allowed silence, so no silence limit
    // can end these requests. Only the 600 ms deadline can, and it is set for both kinds of
    // request.
    settings.queueDeadline = 600ms;
    settings.requestDeadline = 600ms;
    // The listeners outlive the client, whose worker may still be telling them.
    std::vector<std::unique_ptr<RecordingListener>> listeners;
    ofxHttpUtils http(settings);
    const std::string host = "127.0.0.1:" + std::to_string(server.port());
    struct Case {
        const char* name;
        Failure::Kind drip;
        int method;  // 0 queued GET, 2 queued POST, 1 generic GET
    };
    const Case cases[] = {
        {"queued GET, length given", Failure::SlowTrickle, 0},
        {"queued GET, ended by close", Failure::Drip, 0},
        {"queued POST", Failure::SlowTrickle, 2},
        {"generic GET, length given", Failure::SlowTrickle, 1},
        {"generic GET, ended by close", Failure::Drip, 1},
    };
    for (const Case& c : cases) {
        // Each listener has its own heap allocation, so the pointer held by the client stays good
        // when the vector grows and moves its elements.
        RecordingListener& listener = *listeners.emplace_back(std::make_unique<RecordingListener>());
        server.setFailure(Failure{c.drip, 0, 50ms});
        // The server counts across all cases, so the wait below is for one more than the number
        // before this case.
        const size_t before = server.requestCount();
        if (c.method == 1) {
            http.sendRequest(1, host, "/drip", {}, "", &listener, "http");
        } else {
            ofxHttpForm form;
            form.action = server.baseUrl() + "/drip";
            // The table's 0 and 2 become the form's method 1, a GET, and 2, a POST.
            form.method = c.method == 2 ? 2 : 1;
            form.listener = &listener;
            form.addField("a", "1");
            http.addForm(form);
        }
        // The drip must have taken hold of this request before it is switched off for the next
        // one; without the wait, the first request could be answered at full speed.
        ASSERT_TRUE(server.waitForRequests(before + 1, 10s)) << c.name;
        server.setFailure(Failure{});
        http.addUrl(server.baseUrl() + "/next", &listener);
        ASSERT_TRUE(listener.waitFor(2, 15s)) << c.name;
        const auto outcomes = listener.outcomes();
        EXPECT_TRUE(outcomes[0].error) << c.name;
        EXPECT_EQ(outcomes[0].response.status, c.method == 1 ? 418 : 400) << c.name;
        // The partial answer consists only of the letter d, so finding none proves that no
        // received piece is handed on as a body.
        EXPECT_TRUE(outcomes[0].response.body.empty() || outcomes[0].response.body.find('d') == std::string::npos)
            << c.name;
        EXPECT_FALSE(outcomes[1].error) << c.name;
        EXPECT_EQ(outcomes[1].response.body, "next") << c.name;
    }
}

// A peer that never lets the connection get going (a connect left unanswered, a TLS handshake
// never begun or dripped a byte at a time) is held to the same deadline as a slow answer: the
// request fails as a time-out with the same log line, and the one queued behind it goes. Each
// step of the connect and the handshake may wait 30 s, so only the deadline ends them in time.
TEST(HttpUtils, AConnectOrTlsHandshakeThatNeverEndsFailsAtItsDeadlineAndTheQueueGoesOn) {
    StandInServer server([](const RecordedRequest&) { return Answer{200, "next"}; });
    HttpSettings settings = quick();
    // Far longer than the 800 ms deadlines and the 15 s wait below, so a request ended by this
    // limit would fail the test.
    settings.connectTimeout = 30000ms;
    settings.queueDeadline = 800ms;
    settings.requestDeadline = 800ms;
    struct Case {
        const char* name;
        StallingPeer::Mode mode;
        const char* scheme;
        bool generic;
    };
    const Case cases[] = {
        {"queued, handshake dripped", StallingPeer::Mode::DripHandshake, "https", false},
        {"generic, handshake dripped", StallingPeer::Mode::DripHandshake, "https", true},
        {"queued, no handshake", StallingPeer::Mode::Silent, "https", false},
        {"queued, connect unanswered", StallingPeer::Mode::Unanswered, "http", false},
        {"generic, connect unanswered", StallingPeer::Mode::Unanswered, "http", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Never longer than 20 s, so a client that waits for the peer still ends.
        StallingPeer peer(c.mode, 200ms, 20000ms);
        RecordingListener listener;  // outlives the client, whose worker may still tell it
        ofxHttpUtils http(settings);
        // Capturing starts before the request is queued, so the worker's log line cannot slip out
        // ahead of it.
        testing::internal::CaptureStdout();
        if (c.generic)
            http.sendRequest(1, peer.hostAndPort(), "/stall", {}, "", &listener, c.scheme);
        else
            http.addUrl(std::string(c.scheme) + "://" + peer.hostAndPort() + "/stall", &listener);
        http.addUrl(server.baseUrl() + "/next", &listener);
        const bool told = listener.waitFor(2, 15s);
        // The capture is closed before the assertion on `told`, which may leave the test; standard
        // output is restored either way.
        const std::string log = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(told);
        const auto outcomes = listener.outcomes();
        EXPECT_TRUE(outcomes[0].error);
        EXPECT_EQ(outcomes[0].response.status, c.generic ? 418 : 400);
        // The search text begins at the host, without a scheme, so the same check serves both the
        // queued and the generic path.
        EXPECT_NE(log.find(peer.hostAndPort() + "/stall failed: the request took longer than its deadline"),
                  std::string::npos)
            << log;
        EXPECT_FALSE(outcomes[1].error);
        EXPECT_EQ(outcomes[1].response.body, "next");
    }
}

TEST(HttpUtils, PlainHttpReachesOnlyLoopbackAndNothingIsSentElsewhere) {
    ofxHttpUtils http;
    std::atomic<int> connections{0};
    // Counts the sessions asked for and makes none that could leave the machine.
    http.setConnector([&](const Poco::URI& uri) {
        ++connections;
        EXPECT_TRUE(ofxHttpUtils::isLoopbackHost(uri.getHost())) << uri.toString();
        // The session points at a closed port, so even a request that gets this far fails on this
        // machine.
        return std::make_unique<Poco::Net::HTTPClientSession>("127.0.0.1", closedPort());
    });
    RecordingListener listener;
    // Each entry fails for its own reason: an outside address, a name, the name localhost, a
    // scheme that is not HTTP, an empty host and a private network address.
    const char* const refused[] = {"http://192.0.2.1/zentrialto/stats.php?cmd=x", "http://example.invalid/",
                                   "http://localhost/", "ftp://127.0.0.1/file", "http:///nohost",
                                   "http://10.0.0.1:8080/"};
    for (const char* url : refused) http.addUrl(url, &listener);
    http.sendRequest(1, "192.0.2.1", "/x", {}, "", &listener, "http");
    ASSERT_TRUE(listener.waitFor(std::size(refused) + 1));
    // Zero sessions means the refusal comes before a connection is even prepared, not from a
    // failed attempt.
    EXPECT_EQ(connections.load(), 0);
    const auto outcomes = listener.outcomes();
    for (size_t i = 0; i < std::size(refused); ++i) {
        EXPECT_TRUE(outcomes[i].error) << refused[i];
        EXPECT_EQ(outcomes[i].response.status, 400) << refused[i];
    }
    // The generic request was added last, so its outcome is the last one and carries that path's
    // status.
    EXPECT_EQ(outcomes.back().response.status, 418);
    // Loopback addresses are let through.
    for (const char* url : {"http://127.0.0.1:1/", "http://127.5.6.7:1/", "http://[::1]:1/"}) http.addUrl(url, &listener);
    // Ten outcomes: six refused addresses, one refused generic request and three for loopback. The
    // last three fail as well, since their port is closed; what counts is that each of them asked
    // for a session.
    ASSERT_TRUE(listener.waitFor(std::size(refused) + 4));
    EXPECT_EQ(connections.load(), 3);
}

TEST(HttpUtils, LoopbackHostsAreAddressesOnly) {
    // The host must be a literal address as a whole: "localhost" is turned down because what a
    // name resolves to can differ, and "127.0.0.1.example" because a matching start is not enough.
    // Any address beginning with 127 counts, as does ::1, with or without the brackets it wears in
    // a URL.
    const std::pair<const char*, bool> cases[] = {
        {"127.0.0.1", true},  {"127.255.0.9", true}, {"::1", true},          {"[::1]", true},
        {"localhost", false}, {"128.0.0.1", false},  {"192.0.2.1", false},   {"", false},
        {"::2", false},       {"1.127.0.0", false},  {"127.0.0.1.example", false},
    };
    for (const auto& [host, loopback] : cases) EXPECT_EQ(ofxHttpUtils::isLoopbackHost(host), loopback) << host;
}

TEST(HttpUtils, TlsChecksTheAuthorityTheNameAndTheDates) {
    standins::TestCertificates certificates;
    ASSERT_TRUE(certificates.ok()) << "the openssl program could not make the certificates";
    // `identity` is the certificate the server shows; `trustAuthority` decides whether the client
    // is given the authority's file.
    struct Case {
        const char* name;
        standins::TlsIdentity identity;
        bool trustAuthority;
        bool accepted;
    };
    // Only one thing is wrong in each refused case. The second shows the good certificate again
    // and merely leaves its authority out, so acceptance is seen to depend on that file.
    const Case cases[] = {
        {"good", certificates.good(), true, true},
        {"authority not trusted", certificates.good(), false, false},
        {"unknown authority", certificates.unknownAuthority(), true, false},
        {"wrong name", certificates.wrongName(), true, false},
        {"expired", certificates.expired(), true, false},
    };
    for (const Case& c : cases) {
        StandInServer server([](const RecordedRequest&) { return Answer{200, "secure"}; }, c.identity);
        HttpSettings settings = quick();
        if (c.trustAuthority) settings.caFile = certificates.caFile();
        ofxHttpUtils http(settings);
        RecordingListener listener;
        http.addUrl(server.baseUrl() + "/tls", &listener);
        // The same server is asked through the generic path too, so neither path can skip the
        // certificate check unnoticed.
        http.sendRequest(1, "127.0.0.1:" + std::to_string(server.port()), "/generic", {}, "", &listener, "https");
        ASSERT_TRUE(listener.waitFor(2)) << c.name;
        const auto outcomes = listener.outcomes();
        EXPECT_EQ(!outcomes[0].error, c.accepted) << c.name;
        EXPECT_EQ(outcomes[0].response.body == "secure", c.accepted) << c.name;
        EXPECT_EQ(!outcomes[1].error, c.accepted) << c.name;
        // A refused peer never hears the request.
        EXPECT_EQ(server.requestCount(), c.accepted ? 2u : 0u) << c.name;
    }
}

TEST(HttpUtils, GenericRequestsCarryTheirMethodHeadersAndBodyToTheirPort) {
    // The status depends on the path and the body is echoed, so a single server covers success, an
    // error status and body transport.
    StandInServer server([](const RecordedRequest& request) {
        return Answer{request.path == "/gone" ? 404 : 201, "got " + request.body};
    });
    ofxHttpUtils http(quick());
    RecordingListener listener;
    const std::string host = "127.0.0.1:" + std::to_string(server.port());
    // Methods are given as numbers: 8 goes out as PUT, 2 as POST and 1 as GET, while 3 stands for
    // none and is never sent.
    http.sendRequest(8, host, "/table?x=1", {{"x-ms-version", "2"}, {"Content-Type", "application/atom+xml"}},
                     "<entry/>", &listener, "http");
    http.sendRequest(2, host, "/plain", {}, "text", &listener, "http");
    http.sendRequest(1, host, "/gone", {}, "", &listener, "http");
    http.sendRequest(3, host, "/unknown-method", {}, "", &listener, "http");
    http.sendRequest(1, "127.0.0.1:" + std::to_string(closedPort()), "/", {}, "", &listener, "http");
    ASSERT_TRUE(listener.waitFor(5));
    const auto requests = server.requests();
    // Five calls but three requests: the unknown method and the closed port never reach the
    // server, yet their listener is told all the same.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].method, "PUT");
    EXPECT_EQ(requests[0].path, "/table");
    EXPECT_EQ(requests[0].headers.at("x-ms-version"), "2");
    EXPECT_EQ(requests[0].headers.at("Content-Type"), "application/atom+xml");
    // The Host header keeps the port, since the server does not use the default one.
    EXPECT_EQ(requests[0].headers.at("Host"), host);
    EXPECT_EQ(requests[0].body, "<entry/>");
    // A request given no content type of its own goes out as text/plain.
    EXPECT_EQ(requests[1].headers.at("Content-Type"), "text/plain");
    const auto outcomes = listener.outcomes();
    EXPECT_FALSE(outcomes[0].error);
    EXPECT_EQ(outcomes[0].response.status, 201);
    EXPECT_EQ(outcomes[0].response.body, "got <entry/>");
    // An answered generic request reports its target alone, without scheme or host.
    EXPECT_EQ(outcomes[0].response.url, "/table?x=1");
    // Here a 404 that was received counts as an error, whereas a queued request reports the same
    // status as an ordinary response.
    EXPECT_TRUE(outcomes[2].error);
    EXPECT_EQ(outcomes[2].response.status, 404);
    for (size_t i : {3u, 4u}) {
        EXPECT_TRUE(outcomes[i].error);
        EXPECT_EQ(outcomes[i].response.status, 418);
        EXPECT_EQ(outcomes[i].response.reason, "I'm a teapot (RFC 2324)");
        // With no answer, the address field holds the host without its port instead of the target.
        EXPECT_EQ(outcomes[i].response.url, "127.0.0.1");
    }
}

TEST(HttpUtils, SecretsAreMaskedInLoggedAddresses) {
    // A value is masked up to the next "&", "#" or quote, so the text behind it stays readable:
    // "code=c#_=_" becomes "code=***#_=_". Names must match whole, which leaves "designation",
    // "mysig" and "sigma" alone, and a name at the very start needs no "?" before it.
    const std::pair<const char*, const char*> cases[] = {
        {"http://h/p?cmd=get_config&udid=1&sig=0123abcd", "http://h/p?cmd=get_config&udid=1&sig=***"},
        {"/me?access_token=T0k&x=1", "/me?access_token=***&x=1"},
        {"?token=a%20b&client_secret=s3&code=c#_=_", "?token=***&client_secret=***&code=***#_=_"},
        {"oauth_token=a&oauth_verifier=b&user=c", "oauth_token=***&oauth_verifier=***&user=c"},
        {"?designation=x&mysig=y&sigma=z", "?designation=x&mysig=y&sigma=z"},
        {"failed: \"http://h/?sig=abc\"", "failed: \"http://h/?sig=***\""},
    };
    for (const auto& [text, masked] : cases) EXPECT_EQ(ofxHttpUtils::maskSecrets(text), masked) << text;
}

// The worker is joined when the client stops: a request in flight ends, waiting ones are dropped,
// and no listener is called afterwards.
TEST(HttpUtilsConcurrency, StopEndsTheRequestInFlightAndJoinsTheWorker) {
    StandInServer server([](const RecordedRequest&) { return Answer{200, "late"}; });
    server.setFailure(Failure{Failure::Delay, 0, 20000ms});
    // Held by pointer so that the test can end the listener's life at a moment of its choosing.
    auto listener = std::make_unique<RecordingListener>();
    {
        ofxHttpUtils http;  // 90 s time-out: only stop ends the wait
        http.addUrl(server.baseUrl() + "/slow", listener.get());
        http.addUrl(server.baseUrl() + "/never", listener.get());
        // Makes sure the first request is in flight; stopping sooner would only test the dropping
        // of waiting ones.
        ASSERT_TRUE(server.waitForRequests(1, 10s));
        http.stop();
        const size_t told = listener->outcomes().size();
        // The request that was cut may or may not be reported, but the waiting one must not be,
        // hence at most one.
        EXPECT_LE(told, 1u);
        // After the stop an added address is discarded: the client counts as idle and the number
        // of outcomes stays as it was.
        http.addUrl(server.baseUrl() + "/after-stop", listener.get());
        EXPECT_TRUE(http.waitIdle(1s));
        EXPECT_EQ(listener->outcomes().size(), told);
    }
    // Only "/slow" arrived; neither the dropped request nor the late one was sent.
    EXPECT_EQ(server.requestCount(), 1u);
    // The listener may go now: nothing runs that could call it.
    listener.reset();
}

// stop() cuts a request still in its TLS handshake as it cuts one waiting for its answer: it
// returns long before the 90 s deadline or the peer's 20 s, the time a handshake would otherwise
// wait (bounded generously, for a loaded machine).
TEST(HttpUtilsConcurrency, StopCutsARequestInItsTlsHandshake) {
    for (const StallingPeer::Mode mode : {StallingPeer::Mode::DripHandshake, StallingPeer::Mode::Silent}) {
        SCOPED_TRACE(mode == StallingPeer::Mode::Silent ? "no handshake" : "handshake dripped");
        StallingPeer peer(mode, 200ms, 20000ms);
        HttpSettings settings;
        // Keeps the connect limit out of play, so a return within 5 s can only be the work of
        // stop().
        settings.connectTimeout = 30000ms;
        RecordingListener listener;
        ofxHttpUtils http(settings);
        http.addUrl("https://" + peer.hostAndPort() + "/stall", &listener);
        // The peer has accepted the connection, so the client is already past connecting when it
        // is stopped.
        ASSERT_TRUE(peer.waitForConnections(1, 10s));
        // The steady clock is not moved by changes to the system time, which could spoil the
        // measurement.
        const auto start = std::chrono::steady_clock::now();
        http.stop();
        EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
        EXPECT_LE(listener.outcomes().size(), 1u);
    }
}

TEST(HttpUtilsConcurrency, RequestsFromManyThreadsAreAllAnsweredInEachThreadsOrder) {
    // Echoing the query lets each outcome name the thread and the position it came from.
    StandInServer server([](const RecordedRequest& request) { return Answer{200, request.query}; });
    // The listener outlives the client, whose worker may still be telling it.
    RecordingListener listener;
    ofxHttpUtils http;
    constexpr int kThreads = 4;
    constexpr int kEach = 10;
    std::vector<std::thread> threads;
    // The thread number is captured by value because the loop changes it while the threads run;
    // everything else is shared by reference.
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i)
                http.addUrl(server.baseUrl() + "/?t=" + std::to_string(t) + "&i=" + std::to_string(i), &listener);
        });
    for (std::thread& thread : threads) thread.join();
    ASSERT_TRUE(listener.waitFor(kThreads * kEach));
    // The next position expected from each thread. Answers of different threads may mix freely, so
    // order is checked within a thread only: thread 2 must show 0, 1, 2 and so on, whatever comes
    // in between.
    int next[kThreads] = {};
    for (const auto& outcome : listener.outcomes()) {
        ASSERT_FALSE(outcome.error);
        const auto fields = standins::decodeQuery(outcome.response.body);
        const int t = std::stoi(fields.at("t"));
        EXPECT_EQ(std::stoi(fields.at("i")), next[t]++);
    }
}

TEST(HttpUtilsConcurrency, ARemovedListenerIsNeverCalledAgain) {
    StandInServer server([](const RecordedRequest&) { return Answer{200, "x"}; });
    // Holds each answer back for 100 ms, so the listener is removed while the first request is
    // most likely still open and two more wait.
    server.setFailure(Failure{Failure::Delay, 0, 100ms});
    ofxHttpUtils http;
    auto listener = std::make_unique<RecordingListener>();
    for (int i = 0; i < 3; ++i) http.addUrl(server.baseUrl() + "/", listener.get());
    ASSERT_TRUE(server.waitForRequests(1, 10s));
    http.removeListener(listener.get());
    // The count is taken after the removal: the first request may have been reported before it,
    // the other two can no longer be.
    const size_t told = listener->outcomes().size();
    EXPECT_LE(told, 1u);
    // Destroyed while the client still runs; a call made after the removal would reach freed
    // memory.
    listener.reset();
    // Removing a listener must not block the queue, so the client still has to come to rest.
    EXPECT_TRUE(http.waitIdle(20s));
}
