// The featured banners: the list read from the start answer, its file, and the pictures fetched
// through the transport from a stand-in picture server into a folder under digest names.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "foundation/Digest.h"
#include "menus/FeaturedManager.h"
#include "online/OnlineServices.h"
#include "online/standins/PictureHandler.h"

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;

// Binary mode keeps every byte as stored, which matters because a PNG signature holds a CR LF
// pair. A path that cannot be opened gives an empty string rather than an error, so a lost picture
// shows up as a failed comparison.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The error code overload turns a folder that does not exist into an empty list instead of an
// exception. Directory order is unspecified, so the names are sorted to make comparisons stable.
std::vector<std::string> filesIn(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(FeaturedBanners, PictureNamesComeFromTheAddressDigestAndNeverLeaveTheirFolder) {
    // The last address carries its length, 29, because it holds a NUL after 22 characters; built
    // from the bare literal it would end there and the digest would cover less.
    const std::string addresses[] = {
        "http://127.0.0.1:1/pictures/a.png",
        "https://example.invalid/../../../etc/passwd",
        "http://127.0.0.1:1/x/%2e%2e%2f%2e%2e%2fconfig.txt",
        "https://example.invalid/b.JPEG?size=2",
        "https://example.invalid/c.jpg/../d",
        std::string("http://127.0.0.1:1/nul\0/e.png", 29),
    };
    for (const std::string& url : addresses) {
        const std::string name = FeaturedManager::pictureName(url);
        EXPECT_TRUE(FeaturedManager::isPictureName(name)) << name;
        // The digest takes in the whole address, so dots, slashes and escapes in it can only turn
        // into 32 hex digits.
        EXPECT_EQ(name.substr(0, 32), md5Hex(url));
        // The name equals its own last path component only when it holds no separator.
        EXPECT_EQ(fs::path(name).filename().string(), name);
    }
    // "b.JPEG?size=2" gives ".jpg": the query is left out, case does not count and both spellings
    // share one ending. "c.jpg/../d" gives ".png", since its last segment, "d", has no ending to
    // go by.
    EXPECT_EQ(FeaturedManager::pictureName(addresses[3]).substr(32), ".jpg");
    EXPECT_EQ(FeaturedManager::pictureName(addresses[4]).substr(32), ".png");
    // Each name breaks one rule: a parent folder in front, upper case digits, an ending that is no
    // picture's, a slash as the 32nd character, and nothing at all.
    for (const char* bad : {"../0123456789abcdef0123456789abcdef.png", "0123456789ABCDEF0123456789abcdef.png",
                            "0123456789abcdef0123456789abcdef.exe", "0123456789abcdef0123456789abcde/.png", ""})
        EXPECT_FALSE(FeaturedManager::isPictureName(bad)) << bad;
}

TEST(FeaturedBanners, TheListKeepsBannersWithAnIdAndAWebPictureAndItsFileReadsBackTheSame) {
    struct Case {
        const char* label;
        std::string text;
        bool parses;
        std::vector<std::string> ids;
    };
    // 70 entries, six more than the list may keep. This case is checked by its size below, so its
    // ids stay empty in the table.
    std::string many = "<Banners>";
    for (int i = 0; i < 70; ++i) many += "<Banner id=\"b" + std::to_string(i) + "\" image=\"https://h/p.png\"/>";
    many += "</Banners>";
    const std::vector<Case> cases = {
        {"kept and dropped",
         R"(<Banners><Banner id="a" image="http://127.0.0.1/a.png" link="quest_2"/><Banner image="http://h/n.png"/>
            <Banner id="f" image="file:///etc/passwd"/><Banner id="j" image="javascript:x"/>
            <Banner id="b" image="https://h/b.jpg"/><Other id="o" image="https://h/o.png"/></Banners>)",
         true, {"a", "b"}},
        {"empty list", "<Banners/>", true, {}},
        {"a stray byte swallows nothing after it",
         "<Banners><Banner id=\"a\" image=\"https://h/\xe8\" link=\"x\"/><Banner id=\"b\" image=\"https://h/b.png\"/></Banners>",
         true, {"a", "b"}},
        {"not a list", "<Feature><Banner id=\"a\" image=\"https://h/a.png\"/></Feature>", false, {}},
        {"not XML", "\x01\x02<Banners", false, {}},
        {"at most 64", many, true, {}},
    };
    for (const Case& c : cases) {
        std::vector<FeaturedBanner> banners;
        EXPECT_EQ(FeaturedManager::readList(c.text, banners), c.parses) << c.label;
        // The label is wrapped in a string because comparing two char pointers would compare
        // addresses, not text.
        if (std::string(c.label) == "at most 64") {
            EXPECT_EQ(banners.size(), FeaturedManager::kMostBanners);
            continue;
        }
        std::vector<std::string> ids;
        for (const FeaturedBanner& b : banners) ids.push_back(b.id);
        EXPECT_EQ(ids, c.ids) << c.label;
    }

    // The map plays the disk for both managers, so what one saves the other can load. The
    // callbacks hold it by reference, so it is declared before them.
    std::map<std::string, std::string> files;
    FeaturedServices services;
    services.readFile = [&](const std::string& path, std::string& text) {
        const auto found = files.find(path);
        if (found == files.end()) return false;
        text = found->second;
        return true;
    };
    // The comma stores the text first and then returns true, the sign of a successful write.
    services.writeFile = [&](const std::string& path, const std::string& text) { return files[path] = text, true; };
    FeaturedManager saved(services);
    saved.parseBanners(R"(<Banners><Banner id="a&amp;1" image="https://h/a.png?x=&quot;1&quot;" link="l &lt;"/></Banners>)");
    // A text that does not parse must leave the earlier banner in place; otherwise the save below
    // would write an empty list.
    saved.parseBanners("garbage keeps the table");
    saved.setBannerFile("feature.xml");
    saved.saveBanners();
    FeaturedManager loaded(services);
    loaded.setBannerFile("feature.xml");
    loaded.loadBanners();
    ASSERT_EQ(loaded.bannerCount(), 1);
    // The ampersand, the quotes and the angle bracket come back as plain characters, so saving has
    // to escape them again.
    EXPECT_EQ(loaded.banners()[0].id, "a&1");
    EXPECT_EQ(loaded.banners()[0].image, "https://h/a.png?x=\"1\"");
    EXPECT_EQ(loaded.banners()[0].link, "l <");
}

TEST(FeaturedBanners, PicturesAreFetchedOnceThroughTheTransportAndOnlyWholeAllowedOnesAreStored) {
    standins::PictureHandler pictures;
    // 311 bytes in all: 8 of signature, 300 NULs and 3 letters. The NULs would cut the picture
    // short wherever it was handled as a C string.
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(300, '\0') + "end";
    pictures.setPicture("/p/good.png", png);
    pictures.setPicture("/p/big.png", std::string(5000, 'x'));
    standins::StandInServer server{pictures.handler()};
    // The process id keeps runs going on at the same time apart, and the removal clears what an
    // earlier run with that id left behind.
    const fs::path folder = fs::temp_directory_path() / ("zentri-featured-" + std::to_string(getpid()));
    fs::remove_all(folder);

    HttpSettings settings;
    settings.queueTimeout = 2000ms;
    ofxHttpUtils http(settings);
    PictureDownloads downloads(http);
    FeaturedServices services;
    services.pictureFolder = (folder / "featured").string();
    // Lies between the two pictures: 311 bytes fit, 5000 do not.
    services.pictureLimit = 4096;
    services.download = [&](const std::string& url, PictureDownloads::Done done) { downloads.download(url, std::move(done)); };
    FeaturedManager banners(services);
    const std::string base = server.baseUrl();
    banners.parseBanners("<Banners><Banner id=\"g\" image=\"" + base + "/p/good.png\"/><Banner id=\"b\" image=\"" + base +
                         "/p/big.png\"/><Banner id=\"m\" image=\"" + base + "/p/missing.png\"/></Banners>");
    // Asked again while they are on their way: nothing is fetched twice.
    banners.downloadImages();
    ASSERT_TRUE(http.waitIdle(20s));
    // One request each for the good, the oversized and the missing picture.
    EXPECT_EQ(server.requestCount(), 3u);
    const std::string good = FeaturedManager::pictureName(base + "/p/good.png");
    // Listing the whole folder also shows that the two failures left no partial file behind.
    EXPECT_EQ(filesIn(folder / "featured"), std::vector<std::string>{good});
    EXPECT_EQ(readBytes(folder / "featured" / good), png);
    EXPECT_EQ(banners.picturePath(base + "/p/good.png"), (folder / "featured" / good).string());

    // Stored pictures are not fetched again; the others are asked once more.
    banners.downloadImages();
    ASSERT_TRUE(http.waitIdle(20s));
    // The 3 from before plus 2, for the oversized and the missing picture.
    EXPECT_EQ(server.requestCount(), 5u);
    // The client stops before the folder goes, so no download can still be writing into it.
    http.stop();
    fs::remove_all(folder);
}
