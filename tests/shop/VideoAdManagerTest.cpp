/*
 * Runs the video advert manager against a recorded device instead of a real one. AdvertWorld
 * supplies the services as callbacks and notes each file read, layout registered and video played.
 * The tests load the list first, then send play or configuration events through the shared
 * dispatcher and compare the notes with what they expect. The last test loads the bundled lists
 * from disk, to check that they fit the same rules.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/Config.h"
#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"
#include "shop/VideoAdManager.h"

namespace {

// One advert for each rule: relative paths with a layout, a list without videos, and a path from
// the root without a layout.
const char kAdverts[] = R"({
  "SpringSale": {"layout": "spring.xml", "files": ["clips/spring.ogv", "../shared/spring_short.ogv"]},
  "Empty": {"layout": "empty.xml", "files": []},
  "NoLayout": {"files": ["/clips/plain.ogv"]}
})";

// A device that can (or cannot) show videos, with the advert file, the layouts and the videos it was
// asked for.
struct AdvertWorld {
    explicit AdvertWorld(bool canShow, std::string file = kAdverts) : file(std::move(file)) {
        VideoAdServices services;
        services.config = &config;
        // Captured by value, as the parameter ends with the constructor while the callback lives
        // on.
        services.canShow = [canShow] { return canShow; };
        // This callback and others hold the address of the world, so an AdvertWorld must stay
        // where it was built.
        services.play = [this](const std::string& path) { played.push_back(path); };
        services.readAspectFile = [this](const std::string& path, std::string& text) {
            read.push_back(path);
            // Names the member; the constructor's parameter of the same name has been moved from.
            text = this->file;
            return true;
        };
        services.addLayout = [this](const std::string& kind, const std::string& name, const std::string& path) {
            layouts.push_back(kind + " " + name + " " + path);
        };
        services.resourcePath = [](const std::string& name) { return "/data/" + name; };
        manager = std::make_unique<VideoAdManager>(services);
    }
    void play(std::vector<std::string> payload) {
        // The handler gets a pointer to the local payload, which is valid only during the call.
        EventDispatcher::instance()->post(VideoAdManager::kPlayEvent, nullptr, &payload);
    }

    Config config;
    std::string file;
    std::vector<std::string> read;
    std::vector<std::string> layouts;
    std::vector<std::string> played;
    // Declared last and so destroyed first, while the configuration and the notes its callbacks
    // use still exist.
    std::unique_ptr<VideoAdManager> manager;
};

}  // namespace

// Without videos, load stops before reading the list or writing defaults, and a play request
// reaches nothing.
TEST(VideoAds, DeviceWithoutVideosLeavesEverythingUntouched) {
    AdvertWorld world(false);
    world.manager->load("videoads/videoads.json");
    EXPECT_TRUE(world.read.empty());
    EXPECT_TRUE(world.manager->adverts().empty());
    EXPECT_TRUE(world.layouts.empty());
    EXPECT_FALSE(world.config.hasKey("video_ad_show_interval"));
    world.play({"clips/spring.ogv"});
    EXPECT_TRUE(world.played.empty());
}

// "Empty" is dropped for having no videos. Paths count from the list's own folder: "spring.xml"
// becomes videoads/spring.xml, "../shared" climbs out of videoads, and a leading slash starts at
// the root.
TEST(VideoAds, AdvertsWithFilesAreKeptAndTheirLayoutsRegistered) {
    AdvertWorld world(true);
    world.manager->load("videoads/videoads.json");
    const auto& adverts = world.manager->adverts();
    ASSERT_EQ(adverts.size(), 2u);
    const VideoAd& spring = adverts.at("SpringSale");
    EXPECT_EQ(spring.layout, "videoads/spring.xml");
    EXPECT_EQ(spring.files, (std::vector<std::string>{"videoads/clips/spring.ogv", "shared/spring_short.ogv"}));
    EXPECT_EQ(adverts.at("NoLayout").files, std::vector<std::string>{"clips/plain.ogv"});
    // The registered name contains the advert's name in lower case; an advert without a layout
    // registers nothing.
    EXPECT_EQ(world.layouts, std::vector<std::string>{"Layout videoad_springsale_layout videoads/spring.xml"});
    EXPECT_EQ(world.config.getUInt("video_ad_show_interval"), 3600u);
    EXPECT_EQ(world.config.getUInt("video_ad_last_show"), 0u);
    EXPECT_FALSE(world.config.getBool("video_ad_enabled"));
}

// The path need not belong to a known advert. It goes through resourcePath, which puts /data/ in
// front, and an empty payload plays nothing.
TEST(VideoAds, PlayAsksTheDeviceForTheFirstTextOnly) {
    AdvertWorld world(true);
    world.manager->load("videoads/videoads.json");
    world.play({"clips/unknown.ogv", "second"});
    world.play({});
    EXPECT_EQ(world.played, std::vector<std::string>{"/data/clips/unknown.ogv"});
}

// The configuration lists elements by advert, and the manager turns this round. Empty names and
// unknown adverts are skipped, and "ash", claimed twice, goes to NoLayout, the later one in the
// text.
TEST(VideoAds, ShowElementsFollowTheConfiguration) {
    AdvertWorld world(true);
    world.manager->load("videoads/videoads.json");
    EXPECT_TRUE(world.manager->showElements().empty());
    world.config.setString("video_ad_show_elements",
                           R"({"SpringSale": ["steam", "", "ash"], "Unknown": ["lava"], "NoLayout": ["ash"]})");
    EventDispatcher::instance()->sendEvent(event_names::kEventConfigFileUpdate, nullptr, nullptr);
    EXPECT_EQ(world.manager->showElements(),
              (std::map<std::string, std::string>{{"steam", "SpringSale"}, {"ash", "NoLayout"}}));
    // A text that cannot be parsed clears the former elements instead of keeping them.
    world.config.setString("video_ad_show_elements", "not json");
    EventDispatcher::instance()->sendEvent(event_names::kEventConfigFileUpdate, nullptr, nullptr);
    EXPECT_TRUE(world.manager->showElements().empty());
}

// Covers an empty text, a list at the top, an advert that is no object, files that are no list,
// and broken JSON.
TEST(VideoAds, BrokenFilesGiveNoAdverts) {
    for (const char* text : {"", "[1,2]", "{\"a\": 3}", "{\"a\": {\"files\": \"x\"}}", "{bad"}) {
        SCOPED_TRACE(text);
        AdvertWorld world(true, text);
        world.manager->load("videoads/videoads.json");
        EXPECT_TRUE(world.manager->adverts().empty());
        EXPECT_TRUE(world.layouts.empty());
    }
}

// The bundled lists of every window shape load, and each advert's layout is a file of its shape.
TEST(VideoAds, BundledListsLoadInEveryShape) {
    const std::filesystem::path data = ZENTRI_DATA_DIR;
    size_t shapes = 0;
    for (const auto& aspect : std::filesystem::directory_iterator(data / "aspect")) {
        SCOPED_TRACE(aspect.path().string());
        // Each entry of the aspect folder must have its own list, or the test stops here.
        std::ifstream in(aspect.path() / "videoads" / "videoads.json");
        ASSERT_TRUE(in.good());
        std::stringstream text;
        text << in.rdbuf();
        AdvertWorld world(true, text.str());
        world.manager->load("videoads/videoads.json");
        EXPECT_FALSE(world.manager->adverts().empty());
        for (const auto& [name, advert] : world.manager->adverts())
            if (!advert.layout.empty()) {
                EXPECT_TRUE(std::filesystem::exists(aspect.path() / advert.layout)) << name;
            }
        ++shapes;
    }
    // An empty folder would skip the loop and pass, hence the minimum.
    EXPECT_GE(shapes, 3u);
}
