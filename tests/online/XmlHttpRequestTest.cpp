#include <gtest/gtest.h>

#include <Poco/Net/ServerSocket.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "online/RecordingListener.h"
#include "online/XmlHttpRequest.h"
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

// Settings under which failures come quickly. The silence limit of 300 ms is far below the 2000 ms
// delay of the slow server but above the 50 ms between trickled bytes, so silence ends the first
// and only the deadline ends the second.
HttpSettings quick(const std::string& caFile = "") {
    HttpSettings settings;
    settings.caFile = caFile;
    settings.connectTimeout = 2000ms;
    settings.requestSilence = 300ms;
    // Past the connect's own bound, so that a refused handshake fails as a connect however slow a
    // loaded machine makes it; an answer dripped over 20 s still meets the deadline.
    settings.xmlHttpDeadline = 4000ms;
    return settings;
}

// 400 bytes at one every 50 ms: never silent for the silence limit, done only after 20 s.
const std::string kLongBody(400, 'd');

uint16_t closedPort() {
    // Port 0 lets the system choose a free port. It is read before the close, after which nobody
    // listens there.
    Poco::Net::ServerSocket socket(Poco::Net::SocketAddress("127.0.0.1", 0));
    const uint16_t port = socket.address().port();
    socket.close();
    return port;
}

// Answers with the method, the content type it got and the body, under the status the path names.
Answer echo(const RecordedRequest& request) {
    const auto type = request.headers.find("Content-Type");
    Answer answer;
    answer.status = request.path == "/404" ? 404 : request.path == "/503" ? 503 : 200;
    // A dash stands for a missing Content-Type, so "GET|-|" shows that none was sent, and a POST
    // gives for instance "POST|text/plain|x".
    answer.body = request.method + "|" + (type == request.headers.end() ? "-" : type->second) + "|" + request.body;
    answer.contentType = "application/json";
    return answer;
}

}  // namespace

TEST(XmlHttpRequest, MethodsHeadersAndBodiesGoAsAskedAndEveryStatusIsAnAnswer) {
    StandInServer server(echo);
    XmlHttpClient client(quick());
    struct Case {
        int method;
        const char* path;
        std::map<std::string, std::string> headers;
        const char* body;
        int status;
        const char* answer;
    };
    // The methods are numbers: 1 is GET, 2 POST, 8 PUT and 16 DELETE. The PUT row gives no content
    // type and expects the client's own default, spelled with an underscore; GET and DELETE must
    // go without one.
    const Case cases[] = {
        {2, "/ok", {{"Content-Type", "application/json"}}, "{\"a\":1}", 200, "POST|application/json|{\"a\":1}"},
        {8, "/ok", {}, "abc", 200, "PUT|application/octet_stream|abc"},
        {1, "/ok", {}, "", 200, "GET|-|"},
        {16, "/ok", {}, "", 200, "DELETE|-|"},
        {1, "/404", {}, "", 404, "GET|-|"},
        {2, "/503", {{"Content-Type", "text/plain"}}, "x", 503, "POST|text/plain|x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.method));
        RecordingListener listener;
        client.send(&listener, c.method, server.baseUrl() + c.path, c.headers, c.body);
        const auto outcomes = listener.outcomes();
        // Exactly one outcome per request is the listener's contract; the assertion also protects
        // the indexing below.
        ASSERT_EQ(outcomes.size(), 1u);
        // The 404 and 503 rows pass here too: a status the server chose is not an error of the
        // request.
        EXPECT_FALSE(outcomes[0].error);
        EXPECT_EQ(outcomes[0].response.status, c.status);
        EXPECT_EQ(outcomes[0].response.body, c.answer);
        EXPECT_EQ(outcomes[0].response.contentType, "application/json");
        EXPECT_FALSE(outcomes[0].response.reason.empty());
        EXPECT_EQ(outcomes[0].response.url, server.baseUrl() + c.path);
        // Told on the caller's thread, before the call returned.
        EXPECT_EQ(outcomes[0].thread, std::this_thread::get_id());
    }
    // Method 4 is not accepted and throws before the null listener matters. The count below stays
    // at the six table rows, so nothing was sent for it.
    EXPECT_THROW(client.send(nullptr, 4, server.baseUrl(), {}, ""), std::invalid_argument);
    EXPECT_EQ(server.requestCount(), 6u);
}

TEST(XmlHttpRequest, FailuresReachOnErrorWithTheirFourReasons) {
    standins::TestCertificates certificates;
    ASSERT_TRUE(certificates.ok());
    StandInServer slow([](const RecordedRequest&) { return Answer{200, "late"}; });
    // Seven times the silence limit passes before the answer, so the client gives up while
    // waiting.
    slow.setFailure(Failure{Failure::Delay, 200, 2000ms, 0});
    StandInServer cut([](const RecordedRequest&) { return Answer{200, "body"}; });
    cut.setFailure(Failure{Failure::CutBody, 200, 0ms, 0});
    // 5000 bytes exceed the 4096 that the cases below allow.
    StandInServer big([](const RecordedRequest&) { return Answer{200, std::string(5000, 'x')}; });
    StandInServer trickle([](const RecordedRequest&) { return Answer{200, kLongBody}; });
    // 400 bytes at 50 ms each would take 20 s, and no gap reaches the 300 ms silence limit, so the
    // 4000 ms deadline has to end it.
    trickle.setFailure(Failure{Failure::SlowTrickle, 200, 50ms, 0});
    StandInServer drip([](const RecordedRequest&) { return Answer{200, kLongBody}; });
    drip.setFailure(Failure{Failure::Drip, 200, 50ms, 0});
    StandInServer untrusted([](const RecordedRequest&) { return Answer{200, "no"}; }, certificates.unknownAuthority());
    struct Case {
        const char* name;
        std::string url;
        size_t limit;
        bool aborted;
        const char* reason;
    };
    // The reason depends on the stage reached. A stopped client cannot create a request; a
    // malformed address, a foreign scheme or plain http to another machine cannot be opened; a
    // refused port or certificate cannot send; trouble after that cannot receive.
    const Case cases[] = {
        {"stopped client", "http://127.0.0.1:1/", 4096, true, XmlHttpClient::kCannotCreate},
        {"not an address", "::nothing", 4096, false, XmlHttpClient::kCannotOpen},
        {"plain http elsewhere", "http://192.0.2.1/x", 4096, false, XmlHttpClient::kCannotOpen},
        {"other scheme", "ftp://127.0.0.1/x", 4096, false, XmlHttpClient::kCannotOpen},
        {"nobody listens", "http://127.0.0.1:" + std::to_string(closedPort()) + "/", 4096, false, XmlHttpClient::kCannotSend},
        {"unknown authority", untrusted.baseUrl() + "/", 4096, false, XmlHttpClient::kCannotSend},
        {"silent server", slow.baseUrl() + "/", 4096, false, XmlHttpClient::kCannotReceive},
        {"cut body", cut.baseUrl() + "/", 4096, false, XmlHttpClient::kCannotReceive},
        {"body over the limit", big.baseUrl() + "/", 4096, false, XmlHttpClient::kCannotReceive},
        {"answer dripped past the deadline", trickle.baseUrl() + "/", 4096, false, XmlHttpClient::kCannotReceive},
        {"dripped answer ended by a close", drip.baseUrl() + "/", 4096, false, XmlHttpClient::kCannotReceive},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh client for each case, because abort() is lasting and would spoil the cases after
        // it.
        XmlHttpClient client(quick(certificates.caFile()), c.limit);
        if (c.aborted) client.abort();
        RecordingListener listener;
        client.send(&listener, 1, c.url, {}, "");
        const auto outcomes = listener.outcomes();
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_TRUE(outcomes[0].error);
        EXPECT_EQ(outcomes[0].response.status, -1);
        EXPECT_EQ(outcomes[0].response.reason, c.reason);
    }
    // The trusted authority's server answers.
    StandInServer trusted([](const RecordedRequest&) { return Answer{200, "yes"}; }, certificates.good());
    // The same settings succeed against a certificate from the known authority, so the "unknown
    // authority" case failed over its certificate and not because TLS fails altogether.
    XmlHttpClient client(quick(certificates.caFile()));
    RecordingListener listener;
    client.send(&listener, 1, trusted.baseUrl() + "/", {}, "");
    ASSERT_EQ(listener.outcomes().size(), 1u);
    EXPECT_EQ(listener.outcomes()[0].response.body, "yes");
}

// The web store's worker and its poller send through one client: abort() ends both requests in
// flight, not only the one that began last.
TEST(XmlHttpRequest, AbortCutsTheRequestsInFlightOfEveryThread) {
    StandInServer drip([](const RecordedRequest&) { return Answer{200, kLongBody}; });
    drip.setFailure(Failure{Failure::SlowTrickle, 200, 50ms, 0});
    HttpSettings settings = quick();
    // Longer than the 20 s the body takes, so neither the deadline nor the silence limit can end
    // the requests before abort() does.
    settings.xmlHttpDeadline = 60000ms;
    XmlHttpClient client(settings);
    RecordingListener first;
    RecordingListener second;
    std::thread worker([&] { client.send(&first, 1, drip.baseUrl() + "/items", {}, ""); });
    std::thread poller([&] { client.send(&second, 1, drip.baseUrl() + "/poll", {}, ""); });
    // Both requests must have reached the server first; one that began after abort() would fail
    // with kCannotCreate instead.
    ASSERT_TRUE(drip.waitForRequests(2, 10s));
    client.abort();
    // Joined before the outcomes are read, since the listeners are told on these threads.
    worker.join();
    poller.join();
    for (RecordingListener* listener : {&first, &second}) {
        const auto outcomes = listener->outcomes();
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_TRUE(outcomes[0].error);
        EXPECT_EQ(outcomes[0].response.reason, XmlHttpClient::kCannotReceive);
    }
    // A client stays stopped after abort(): a new request is refused before it is sent.
    RecordingListener later;
    client.send(&later, 1, drip.baseUrl() + "/later", {}, "");
    ASSERT_EQ(later.outcomes().size(), 1u);
    EXPECT_EQ(later.outcomes()[0].response.reason, XmlHttpClient::kCannotCreate);
}

// A connect left unanswered or a TLS handshake that never ends fails at the deadline as a late
// answer does (each of their steps may wait 30 s), and abort() cuts a request in its handshake.
TEST(XmlHttpRequest, AConnectOrTlsHandshakeThatNeverEndsFailsAtTheDeadlineOrAtAbort) {
    HttpSettings settings = quick();
    // Raised well above the 4000 ms deadline, so a stalled connect or handshake has to be ended by
    // the deadline and not by its own timeout.
    settings.connectTimeout = 30000ms;
    struct Case {
        const char* name;
        StallingPeer::Mode mode;
        const char* scheme;
        bool abort;
    };
    const Case cases[] = {
        {"handshake dripped", StallingPeer::Mode::DripHandshake, "https", false},
        {"no handshake", StallingPeer::Mode::Silent, "https", false},
        {"connect unanswered", StallingPeer::Mode::Unanswered, "http", false},
        {"aborted in the dripped handshake", StallingPeer::Mode::DripHandshake, "https", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Never longer than 20 s, so a client that waits for the peer still ends.
        StallingPeer peer(c.mode, 200ms, 20000ms);
        HttpSettings caseSettings = settings;
        // Moves the deadline out of reach, so that only abort() can end this case in time.
        if (c.abort) caseSettings.xmlHttpDeadline = 60000ms;
        RecordingListener listener;
        XmlHttpClient client(caseSettings);
        // Capturing begins before the sender starts and is read after it has been joined, so the
        // log line of the failure is surely included.
        testing::internal::CaptureStdout();
        std::thread sender([&] {
            client.send(&listener, 1, std::string(c.scheme) + "://" + peer.hostAndPort() + "/", {}, "");
        });
        // Stays zero in the cases without abort(), where the 5 s check at the end then holds by
        // itself.
        std::chrono::steady_clock::duration afterAbort{};
        if (c.abort) {
            // Waits until the peer has the connection, so that abort() strikes during the
            // handshake and not before the request exists.
            const bool connected = peer.waitForConnections(1, 10s);
            const auto start = std::chrono::steady_clock::now();
            client.abort();
            sender.join();
            afterAbort = std::chrono::steady_clock::now() - start;
            EXPECT_TRUE(connected);
        } else {
            sender.join();
        }
        const std::string log = testing::internal::GetCapturedStdout();
        const auto outcomes = listener.outcomes();
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_TRUE(outcomes[0].error);
        // A connect that is never answered counts as kCannotReceive, unlike a refused one, which
        // is kCannotSend.
        EXPECT_EQ(outcomes[0].response.reason, XmlHttpClient::kCannotReceive);
        // Deadline and abort give the listener the same reason, so only the logged text tells them
        // apart.
        const char* why = c.abort ? "the request was cut at the client's stop"
                                  : "the request took longer than its deadline";
        EXPECT_NE(log.find(std::string("failed: ") + why), std::string::npos) << log;
        // Long before the peer's 20 s (bounded generously, for a loaded machine).
        EXPECT_LT(afterAbort, 5s);
    }
}

TEST(XmlHttpRequest, ResponseHeaderLinesSplitAtTheirFirstColon) {
    const auto headers = parseResponseHeaders("HTTP/1.1 200 OK\r\nX-A: b\r\nX-B:cd\r\nX-A: again\r\nnocolon\r\n\r\n");
    // The colon and the one character after it are dropped, whatever that character is: "X-A: b"
    // gives "b" but "X-B:cd" gives "d". A repeated name keeps its last value, and lines without a
    // colon, the status line among them, are skipped.
    const std::map<std::string, std::string> expected{{"X-A", "again"}, {"X-B", "d"}};
    EXPECT_EQ(headers, expected);
}
