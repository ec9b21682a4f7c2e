/*
 * Answers named text queries about the device and supplies the defaults and helpers that concrete
 * devices share. The constructor fills a table of closures; query() finds one by name and runs it,
 * so each answer is worked out at the moment of asking, mostly through virtual methods of the
 * derived device. Yes/no results become "true" or "false". The free functions translate edition
 * and title codes through constant tables, independent of any device.
 */
#include "platform/Device.h"

#include <cctype>

#include "foundation/PlistReader.h"
#include "kit/ofUtils.h"
#include "platform/FileAccess.h"

// Null until the program stores its device here, so code that runs earlier must not dereference
// it.
Device* gDevice = nullptr;

namespace {

const char* kRevision = "e349316";

std::string flagText(bool value) {
    return value ? "true" : "false";
}

std::string deviceTypeName(int code) {
    switch (code) {
        case 1:
            return "PC";
        case 2:
            return "TABLET";
        case 3:
            return "PHONE";
        default:
            return "UNKNOWN";
    }
}

struct GameTypeEntry {
    GameType code;
    const char* name;
    const char* word;
};

// Codes are matched whole, not bit by bit: 48 finds FREERONDO, while 3 finds nothing although FREE
// and LITE are bits 1 and 2. The null word keeps DEBUG out of the word search; parseGameType
// reaches it only as its fallback.
const GameTypeEntry kGameTypes[] = {
    {GAME_TYPE_DEBUG, "DEBUG", nullptr}, {GAME_TYPE_FREE, "FREE", "free"},
    {GAME_TYPE_LITE, "LITE", "lite"},    {GAME_TYPE_PAID, "PAID", "paid"},
    {GAME_TYPE_TRIAL, "TRIAL", "trial"}, {GAME_TYPE_F2P, "F2P", "f2p"},
    {GAME_TYPE_RONDO, "RONDO", "rondo"}, {GAME_TYPE_FREERONDO, "FREERONDO", "freerondo"},
};

// The position is the title index minus one, so the order must follow TitleIndex: "zl" (3) stands
// before "zc" (4).
const char* const kShortIds[] = {"za", "zb", "zl", "zc", "zm", "zv"};

}  // namespace

// The closures capture `this`, which stays valid because a device cannot be copied. None may run
// during this constructor: the derived part does not exist yet, and most of them call pure virtual
// methods. A name added twice would keep its first closure, as emplace does not overwrite.
Device::Device(const DeviceServices& services) : services(services) {
    auto add = [this](const char* name, std::function<std::string()> answer) {
        queries.emplace(name, std::move(answer));
    };
    add("getUDID", [this] { return getUDID(); });
    add("getVersion", [this] { return getVersion(); });
    add("getRevision", [] { return std::string(kRevision); });
    add("getRegion", [this] { return getRegion(); });
    add("getPlatform", [this] { return getPlatform(); });
    add("getStore", [this] { return getStore(); });
    add("getGameID", [this] { return getGameID(); });
    add("getShortGameID", [this] { return getShortGameID(); });
    add("getDeviceDesc", [this] { return getDeviceDesc(); });
    add("getDeviceResolution", [this] { return getDeviceResolution(); });
    // The numeric code is turned into a word: 3 gives "PHONE", and a code outside 1 to 3 gives
    // "UNKNOWN".
    add("getDeviceType", [this] { return deviceTypeName(getDeviceTypeCode()); });
    add("getGameType", [this] { return gameTypeName(getGameType()); });
    add("hasTwitterSupport", [this] { return flagText(hasTwitterSupport()); });
    add("hasFacebookSupport", [this] { return flagText(hasFacebookSupport()); });
    add("hasGooglePlusSupport", [this] { return flagText(hasGooglePlusSupport()); });
    // For gifts, the full market page and reviews, a non-empty link is what counts as support.
    add("hasGiftLink", [this] { return flagText(!getGiftLink().empty()); });
    add("hasLocalNotifications", [this] { return flagText(hasLocalNotifications()); });
    add("hasFullMarketLink", [this] { return flagText(!getFullMarketLink().empty()); });
    add("hasInApp", [this] { return flagText(hasInApp()); });
    add("canSendMail", [this] { return flagText(canSendMail()); });
    add("canSendHTMLMail", [this] { return flagText(canSendHTMLMail()); });
    add("hasLeaderboard", [this] { return flagText(hasLeaderboard()); });
    add("hasSocialNetwork", [this] { return flagText(hasSocialNetwork() != nullptr); });
    add("isFacebookConnected", [this] { return flagText(isConnected("facebook")); });
    add("isTwitterConnected", [this] { return flagText(isConnected("twitter")); });
    add("isGooglePlusConnected", [this] { return flagText(isConnected("googleplus")); });
    add("canReview", [this] { return flagText(!getReviewLink().empty()); });
    add("hasInAppSupport", [this] { return flagText(hasInAppSupport()); });
    add("hasFullscreenSupport", [this] { return flagText(hasFullscreenSupport()); });
    add("hasSystemAchievementsScreen", [this] { return flagText(hasSystemAchievementsScreen()); });
    add("hasSystemLeaderboardsScreen", [this] { return flagText(hasSystemLeaderboardsScreen()); });
    // Three answers: "none" without remote notifications, otherwise "true" or "false" for the
    // switch. The state is read only when the feature exists.
    add("remoteNotificationState", [this] {
        return hasRemoteNotifications() ? flagText(getRemoteNotificationState()) : std::string("none");
    });
    add("getMarketLink", [this] { return getMarketLink(); });
    add("getInviteImageUrl", [this] { return getInviteImageUrl(); });
    add("getAllHollinGamesLink", [this] { return getAllHollinGamesLink(); });
    add("getZALink", [this] { return getZALink(); });
    add("getZBLink", [this] { return getZBLink(); });
    add("getZCLink", [this] { return getZCLink(); });
    add("getZLLink", [this] { return getZLLink(); });
    add("getZMLink", [this] { return getZMLink(); });
    add("getZAFreeLink", [this] { return getZAFreeLink(); });
    add("getZBFreeLink", [this] { return getZBFreeLink(); });
    add("getZCFreeLink", [this] { return getZCFreeLink(); });
    add("getZLFreeLink", [this] { return getZLFreeLink(); });
    add("getZMFreeLink", [this] { return getZMFreeLink(); });
    // This answer and the next are constants and do not consult the device.
    add("isDebugMode", [] { return std::string("false"); });
    add("hasVideoAvail", [] { return std::string("true"); });
}

Device::~Device() {
    queries.clear();
}

// Pending saves must land first. One still queued could otherwise be written after the move and
// put a file back at the path.
std::string Device::setAsideSave(const std::string& path) {
    finishWrites();
    return fileaccess::setAside(path);
}

// Default for a device without byte reading: the buffer is emptied so that a caller never sees
// bytes from an earlier read.
bool Device::readFileBytes(const std::string&, std::vector<uint8_t>& bytes) {
    bytes.clear();
    return false;
}

bool Device::listFiles(const std::string&, std::vector<std::string>&) {
    return false;
}

void Device::finishPurchase(const std::string&, const std::string&) {}

// The web store is served first because it takes copies; after the moves below, the two parameters
// no longer hold usable callbacks. Either callback may be empty, and an empty one replaces what
// was set before.
void Device::setStoreAnswers(StoreAnswerCallback purchase, StoreAnswerCallback confirm) {
    if (services.webStore != nullptr) services.webStore->setAnswers(purchase, confirm);
    purchaseAnswerCallback = std::move(purchase);
    confirmAnswerCallback = std::move(confirm);
}

// A reader is built for each call and fetches text through this device's readFile, with the name
// first resolved against the data folder by ofToDataPath.
std::string Device::getLinkFromPlist(const std::string& keyPath) {
    PlistReader reader(
        [this](const std::string& name, std::string& text) { return readFile(ofToDataPath(name), text); });
    return reader.getValue("data/links.plist", keyPath);
}

// An unknown name and a closure that returns empty text look the same to the caller. The method is
// const, yet the closures call non-const device methods through their captured pointer.
std::string Device::query(const std::string& name) const {
    auto found = queries.find(name);
    return found == queries.end() ? std::string() : found->second();
}

bool Device::isConnected(const std::string& network) {
    return services.social != nullptr && services.social->isLoggedIn(network);
}

// Lower-cases the text and needs an exact match: "Paid" becomes "paid" and gives 4, while "paid "
// with a trailing space falls through to DEBUG.
GameType parseGameType(const std::string& text) {
    std::string word;
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII text.
    for (char c : text) word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const GameTypeEntry& entry : kGameTypes) {
        if (entry.word && word == entry.word) return entry.code;
    }
    return GAME_TYPE_DEBUG;
}

std::string gameTypeName(int gameType) {
    for (const GameTypeEntry& entry : kGameTypes) {
        if (entry.code == gameType) return entry.name;
    }
    return {};
}

// The range check guards the array access: 3 reads element 2, "zl", while 0 and 7 give empty text.
std::string shortGameIdOf(int titleIndex) {
    if (titleIndex < TITLE_ZA || titleIndex > TITLE_ZV) return {};
    return kShortIds[titleIndex - 1];
}

int titleIndexOf(const std::string& shortId) {
    if (shortId.size() != 2) return TITLE_NONE;
    for (int index = TITLE_ZA; index < TITLE_ZV; ++index) {
        if (shortId == kShortIds[index - 1]) return index;
    }
    return TITLE_NONE;
}

// Characters other than digits are skipped, so "1.2.3" gives 123 and "-5" gives 5. A number too
// large for an int stops at INT32_MAX.
int digitsToInt(const std::string& text) {
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') continue;
        const int digit = c - '0';
        // Tests before multiplying, since signed overflow is undefined. With value 214748364,
        // digit 7 passes and gives 2147483647; digit 8 lowers the bound to 214748363 and returns
        // the maximum.
        if (value > (INT32_MAX - digit) / 10) return INT32_MAX;
        value = value * 10 + digit;
    }
    return value;
}
