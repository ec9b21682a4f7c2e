/*
 * Tests the path of a social request from its text to its handler, and the events sent along the
 * way. The queue tests use handlers that stay running until told to end, so the order of runs can
 * be watched step by step. The queue, the object factory, the event dispatcher and the social
 * services are shared by the whole process, so a test has to leave the queue idle and take back
 * listeners and services that refer to its own objects. The post tests build requests from a small
 * text table and a fixed random number, which makes each message predictable.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/JsonDocument.h"
#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"
#include "online/social/SocialNetworks.h"
#include "online/social/SocialPosts.h"
#include "online/social/SocialRequest.h"

namespace {

// A handler that records its runs and ends only when told.
std::vector<std::string> gRuns;
// Handlers that have started and not ended, oldest first. The pointers are borrowed, so an entry
// is taken out before its handler is ended.
std::vector<SocialHandler*> gRunning;

// Does not call finish() in run(), which keeps the queue occupied until a test calls end().
class HeldHandler : public SocialHandler {
  public:
    void run() override {
        gRuns.push_back(request().message);
        gRunning.push_back(this);
    }
    void end() { finish(); }
};

// Can be created by the factory but is no SocialHandler, for the test of a registered name with
// the wrong class.
class NotAHandler : public im::FactoryObject {};

struct QueueTest : ::testing::Test {
    void SetUp() override {
        // Both lists are globals and would otherwise carry entries over from the previous test.
        gRuns.clear();
        gRunning.clear();
        ObjectFactory::instance()->registerClass<HeldHandler>("held_net");
        ObjectFactory::instance()->registerClass<NotAHandler>("not_a_handler");
        registerSocialHandlers();
    }
    void TearDown() override {
        // Ending one handler starts the next waiting one, whose run() appends to gRunning. Popping
        // before end() keeps that new entry, and the loop goes on until the shared queue has
        // drained.
        while (!gRunning.empty()) {
            auto* handler = static_cast<HeldHandler*>(gRunning.back());
            gRunning.pop_back();
            handler->end();
        }
    }
};

SocialRequest held(const std::string& message) {
    SocialRequest request = SocialRequest::makeShareText("held_net", message);
    return request;
}

}  // namespace

TEST_F(QueueTest, RunsOneHandlerAtATimeOldestFirst) {
    SocialRequestQueue& queue = SocialRequestQueue::instance();
    sendSocialRequest(queue, held("a"), nullptr);
    sendSocialRequest(queue, held("b"), nullptr);
    sendSocialRequest(queue, held("c"), nullptr);
    // The first request starts within the send call itself, so one has run and two are waiting.
    EXPECT_EQ(gRuns, std::vector<std::string>({"a"}));
    EXPECT_EQ(queue.waitingCount(), 2u);

    // The entry is erased before end(), because end() runs the next handler at once and that one
    // then becomes the new front. The cast is sound as only HeldHandler adds to the list.
    auto* first = static_cast<HeldHandler*>(gRunning.front());
    gRunning.erase(gRunning.begin());
    first->end();
    EXPECT_EQ(gRuns, std::vector<std::string>({"a", "b"}));

    auto* second = static_cast<HeldHandler*>(gRunning.front());
    gRunning.erase(gRunning.begin());
    second->end();
    EXPECT_EQ(gRuns, std::vector<std::string>({"a", "b", "c"}));
    EXPECT_EQ(queue.waitingCount(), 0u);

    auto* third = static_cast<HeldHandler*>(gRunning.front());
    gRunning.erase(gRunning.begin());
    third->end();
    // The queue counts as idle only after the last handler has ended; with nothing waiting but the
    // third still running it is not.
    EXPECT_TRUE(queue.isIdle());
}

TEST_F(QueueTest, UnknownNamesAndOtherClassesGiveNoHandlerAndNoCallback) {
    int calls = 0;
    auto count = [&calls](const SocialRequest&, bool, const std::string&) { ++calls; };
    // The first two names have post builders but no handler here, the third is empty and the last
    // is registered with a class of another kind. All four are dropped without a callback, so a
    // caller must not wait for a result from such a name.
    for (const char* name : {"googleplus", "ms_share", "", "not_a_handler"}) {
        EXPECT_EQ(createSocialHandler(*ObjectFactory::instance(), name), nullptr) << name;
        connectSocialNetwork(SocialRequestQueue::instance(), name, count);
        sendSocialRequest(SocialRequestQueue::instance(), SocialRequest::makeShareText(name, "x"), count);
        EXPECT_FALSE(isSocialNetworkConnected(name));
        EXPECT_EQ(getSocialNetworkUserId(name), "");
    }
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(SocialRequestQueue::instance().isIdle());
}

TEST_F(QueueTest, TheBaseHandlerEndsActionsItDoesNotKnowAndReportsErrors) {
    struct Seen {
        int calls = 0;
        bool failed = false;
        std::string message;
    } seen;
    ObjectFactory::instance()->registerClass<SocialHandler>("base_net");
    // With no callback set, the base class must still end each action, even an unknown one. One
    // that stayed open would block the requests of later tests.
    for (const char* action : {"share", "connect", "score", "nothing"}) {
        SocialRequest request;
        request.network = "base_net";
        request.action = action;
        sendSocialRequest(SocialRequestQueue::instance(), request, nullptr);
        EXPECT_TRUE(SocialRequestQueue::instance().isIdle()) << action;
    }
    // This handler gets its request directly and never enters the queue, so only the reporting is
    // tested.
    SocialHandler handler;
    handler.setRequest(SocialRequest::makeShareText("x", "m"),
                       [&seen](const SocialRequest& r, bool failed, const std::string& message) {
                           ++seen.calls;
                           seen.failed = failed;
                           // Joining both texts shows that the error and the original request
                           // arrive together: "broken " and "m" give "broken m".
                           seen.message = message + r.message;
                       });
    handler.reportError("broken ");
    EXPECT_EQ(seen.calls, 1);
    EXPECT_TRUE(seen.failed);
    EXPECT_EQ(seen.message, "broken m");
}

TEST(SocialRequestRecord, ConstructorsFillTheirFields) {
    const SocialRequest post = SocialRequest::makeSharePost("twitter", "m", "p", "l");
    // The fields are joined in a fixed order, so one comparison also catches two swapped
    // arguments.
    EXPECT_EQ(post.network + post.message + post.picture + post.link + post.action, "twittermplshare");
    const SocialRequest off = SocialRequest::makeDisconnect("facebook");
    EXPECT_EQ(off.action, "disconnect");
    EXPECT_EQ(off.message, "");
    SocialRequest copy = post;
    copy.extra = "e";
    // assign() replaces the network, action, message and link but leaves the picture and the extra
    // text, so the "p" of the post and the "e" set above remain at the end of the expected string.
    copy.assign("facebook", "check_like", "page", "link");
    EXPECT_EQ(copy.network + copy.action + copy.message + copy.link + copy.picture + copy.extra,
              "facebookcheck_likepagelinkpe");
}

// --- posts ------------------------------------------------------------------------------------------

namespace {

// Builds a reaction from its source names and its results, each with a flag telling whether the
// result is new. The flags live beside the names in results.flags.
Game::ReactionInfo reaction(std::vector<std::string> sources, std::vector<std::pair<std::string, bool>> results) {
    Game::ReactionInfo info;
    for (const auto& name : sources) info.sources.insert(name);
    for (const auto& [name, fresh] : results) {
        info.results.insert(name);
        info.results.flags[name] = fresh;
    }
    return info;
}

struct PostsTest : ::testing::Test {
    // A bar in a text is dropped from the finished message: "Fire| Bird" is shown as "Fire Bird",
    // and {1}|{2} gives "FireWater".
    std::map<std::string, std::string> texts = {
        {"SOCIAL_TEMPLATE_0", "%s mixed {1} and {2} into {3}!"},
        {"SOCIAL_TEMPLATE_1", "T1 {3}"},
        {"SOCIAL_TEMPLATE_2", "T2 {3}"},
        {"SOCIAL_TEMPLATE_3", "T3 {3}"},
        {"SOCIAL_TEMPLATE_4", "Many: {3} from {1}|{2} by %s"},
        {"SOCIAL_USERNAME_DUMMY", "A player"},
        {"SOCIAL_TWITTER_TEMPLATE", "%s + %s = %s"},
        {"Fire Bird", "Fire| Bird"},
        {"water", "Water"},
        {"fire", "Fire"},
        {"steam", "Steam"},
    };
    // Returned by the random service on each call, so it has to be set before a request is built.
    uint32_t pick = 0;
    void SetUp() override {
        SocialServices s;
        s.picturesBaseUrl = "https://pictures.example/base";
        s.shortGameId = "za";
        s.openGraphPageUrl = "https://og.example/release/assets/open_graph.php?";
        s.language = [] { return std::string("EN"); };
        // A key without an entry comes back unchanged, so an element missing from the table is
        // shown under its own name.
        s.text = [this](const std::string& key) {
            auto found = texts.find(key);
            return found != texts.end() ? found->second : key;
        };
        s.shareLink = [] { return std::string("https://page.example/?post_type=za_linux_paid"); };
        s.random = [this] { return pick; };
        setSocialServices(s);
    }
    // The services hold lambdas that capture this fixture, so they are replaced before it is
    // destroyed.
    void TearDown() override { setSocialServices(SocialServices()); }
};

}  // namespace

TEST_F(PostsTest, PictureAddressesUseTheLowerCaseNameWithUnderscores) {
    // Each space becomes its own underscore, so two spaces give two, and the language EN turns
    // into the folder en.
    const std::map<std::string, std::string> cases = {
        {"Fire Bird", "https://pictures.example/base/za/elements/en/fire_bird.png"},
        {"water", "https://pictures.example/base/za/elements/en/water.png"},
        {"Big  Old Tree", "https://pictures.example/base/za/elements/en/big__old_tree.png"},
    };
    for (const auto& [name, url] : cases) EXPECT_EQ(buildElementPictureUrl(name), url) << name;
}

TEST_F(PostsTest, TheSharedElementIsTheFirstNewResultElseTheFirst) {
    // Both y and z are new and the earlier one wins. With no new result x is taken for being
    // first, and with no results the name is empty.
    EXPECT_EQ(chooseShareElement(reaction({"a", "b"}, {{"x", false}, {"y", true}, {"z", true}})), "y");
    EXPECT_EQ(chooseShareElement(reaction({"a", "b"}, {{"x", false}, {"y", false}})), "x");
    EXPECT_EQ(chooseShareElement(reaction({"a", "b"}, {})), "");
}

TEST_F(PostsTest, EveryBuilderAsATable) {
    const auto one = reaction({"fire", "water"}, {{"steam", true}});
    const auto two = reaction({"fire", "water"}, {{"steam", false}, {"Fire Bird", true}});
    struct Case {
        std::string network;
        Game::ReactionInfo reaction;
        uint32_t pick;
        std::string message, picture, link;
    };
    const std::string steamPicture = "https://pictures.example/base/za/elements/en/steam.png";
    const std::string birdPicture = "https://pictures.example/base/za/elements/en/fire_bird.png";
    const std::string link = "https://page.example/?post_type=za_linux_paid";
    // With one result the template number is the random value modulo 4: 5 gives template 1 and 7
    // gives template 3. Two results take template 4 instead. The picture shows the new result,
    // Fire Bird, although steam was added first. Twitter and googleplus share the short text, and
    // ms_share carries no link.
    const std::vector<Case> cases = {
        {"facebook", one, 0, "A player mixed Fire and Water into Steam!", steamPicture, link},
        {"facebook", one, 5, "T1 Steam", steamPicture, link},
        {"facebook", one, 7, "T3 Steam", steamPicture, link},
        {"facebook", two, 0, "Many: Fire Bird, Steam from FireWater by A player", birdPicture, link},
        {"twitter", one, 0, "Fire + Water = Steam", steamPicture, link},
        {"googleplus", two, 0, "Fire + Water = Fire Bird, Steam", birdPicture, link},
        {"ms_share", one, 0, "A player mixed Fire and Water into Steam!", steamPicture, ""},
    };
    for (const Case& c : cases) {
        pick = c.pick;
        const SocialRequest request = buildReactionShare(c.network, c.reaction);
        EXPECT_EQ(request.network, c.network);
        EXPECT_EQ(request.action, "share");
        EXPECT_EQ(request.message, c.message) << c.network << " " << c.pick;
        EXPECT_EQ(request.picture, c.picture) << c.network;
        EXPECT_EQ(request.link, c.link) << c.network;
    }
    // A network without a builder gives a request with an empty network name, which is how callers
    // can tell that there is nothing to send.
    EXPECT_EQ(buildReactionShare("myspace", one).network, "");
}

TEST_F(PostsTest, ShortTextsNeedThreeValues) {
    // A reaction without sources gives one value only.
    const SocialRequest request = buildShortReactionShare("twitter", reaction({}, {{"steam", true}}));
    // The short text names two sources and the results. When the sources are missing the whole
    // request stays empty, so no half-filled text is posted.
    EXPECT_EQ(request.network, "");
    EXPECT_EQ(request.message, "");
}

TEST_F(PostsTest, TextsFromDataAreNeverReadAsFormats) {
    texts["fire"] = "100%s %n %d";
    texts["SOCIAL_TEMPLATE_0"] = "{1} {2} {3} {4} %s %x";
    pick = 0;
    const SocialRequest request = buildFacebookReactionShare(reaction({"fire", "water"}, {{"steam", true}}));
    // The %s inside the element's text stays, while the one in the template becomes the player's
    // name. {4} has no value and leaves nothing between its two spaces, and %x is kept as plain
    // text.
    EXPECT_EQ(request.message, "100%s %n %d Water Steam  A player %x");
}

TEST_F(PostsTest, LongTextsAreCutAtACharacterBoundary) {
    std::string name;
    for (int i = 0; i < 300; ++i) name += "\xC3\xA4";  // 600 bytes of two-byte characters
    texts["fire"] = "x" + name;  // makes the cut fall inside a character
    // One place takes just the first value, so the message consists of the long element text
    // alone.
    texts["SOCIAL_TWITTER_TEMPLATE"] = "%s";
    const SocialRequest request = buildShortReactionShare("twitter", reaction({"fire", "water"}, {{"steam", true}}));
    // 511 bytes are the x and 255 whole two-byte characters: 1 + 2 * 255.
    EXPECT_EQ(request.message.size(), 511u);
    EXPECT_EQ(request.message.substr(0, 3), "x\xC3\xA4");
    // 0xC3 is the first byte of the two-byte character; standing last it would mean that the
    // character was split.
    EXPECT_NE(static_cast<unsigned char>(request.message.back()), 0xC3);

    // The limit counts bytes. In the last case two three-byte characters meet a limit of 4: the
    // first fits, and the single byte left over is dropped instead of being kept as a broken
    // character.
    const std::vector<std::pair<std::string, size_t>> cuts = {{"abc", 3}, {"abcd", 3}, {"a\xC3\xA4", 2}, {"\xE2\x82\xAC\xE2\x82\xAC", 4}};
    const std::vector<std::string> expected = {"abc", "abc", "a", "\xE2\x82\xAC"};
    for (size_t i = 0; i < cuts.size(); ++i) EXPECT_EQ(cutText(cuts[i].first, cuts[i].second), expected[i]) << i;
}

TEST_F(PostsTest, NumberedPlacesTakeTheirValuesAndLeaveOtherBracesAlone) {
    const std::vector<std::string> values = {"A", "B"};
    // Places count from 1, and a number without a value, such as {3} or {0}, becomes empty. Braces
    // without a number or without a closing brace stay as they are. In {{1}} only the inner pair
    // is a place, which leaves {A}.
    const std::map<std::string, std::string> cases = {
        {"{1}-{2}-{1}", "A-B-A"}, {"{3}", ""}, {"{0}", ""}, {"{x} {} {1", "{x} {} {1"}, {"{{1}}", "{A}"},
    };
    for (const auto& [tmpl, out] : cases) EXPECT_EQ(fillNumberedPlaces(tmpl, values), out) << tmpl;
}

TEST_F(PostsTest, OpenGraphRequestsCarryTheActionAndOneParameter) {
    struct Case {
        SocialRequest request;
        std::string action, param, value;
    };
    const std::string base = "https://og.example/release/assets/open_graph.php?";
    const std::vector<Case> cases = {
        {buildOpenGraphRequest("zentri-alto:discover_elements", "element", base + "type=element&id=Fire_Bird"),
         "zentri-alto:discover_elements", "element", base + "type=element&id=Fire_Bird"},
        {buildOpenGraphRequest("achievements", "achievement", "a\"b"), "achievements", "achievement", "a\"b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.request.network, "facebook");
        EXPECT_EQ(c.request.action, "opengraph");
        // The request's message is JSON on a single line.
        EXPECT_EQ(c.request.message.find('\n'), std::string::npos);
        JsonDocument parsed(c.request.message);
        EXPECT_EQ(parsed.find("action").asString(), c.action);
        EXPECT_EQ(parsed.find("params").find(c.param).asString(), c.value);
    }
}

namespace {

// Reads each event's payload as its listeners do: every social event's text as a std::string.
struct PayloadReader : EventListener {
    std::vector<std::string> read;
    bool onEvent(Event* event) override {
        const auto* text = event->payloadAs<const std::string>();
        // A missing payload is written as (none), so it shows up as a failed comparison and not as
        // a null access.
        read.push_back(std::string(event->name) + ":" + (text != nullptr ? *text : "(none)"));
        return false;
    }
};

}  // namespace

TEST(SocialEvents, EachPayloadArrivesInTheFormItsListenersRead) {
    PayloadReader reader;
    // Registered through the constant but dispatched below by its literal text, so the test also
    // fails when the two differ.
    EventDispatcher::instance()->addListener(event_names::kEventCheckAchievement, &reader);
    EventDispatcher::instance()->addListener("event_social_net_connection_success", &reader);
    dispatchSocialEvent("event_check_achievement", "Follower");
    dispatchSocialEvent("event_social_net_connection_success", "facebook");
    // The dispatcher outlives this test while the reader is a local, so it must be unregistered
    // before the function ends.
    EventDispatcher::instance()->removeListenerFromAll(&reader);
    EXPECT_EQ(reader.read, (std::vector<std::string>{"event_check_achievement:Follower",
                                                     "event_social_net_connection_success:facebook"}));
}
