/*
 * Brings the game up in two stages. setup() reads the settings, picks the screen shape and image
 * folders, and loads fonts and layouts; startGame() then makes the sounds, the games, the services
 * and their managers, and hands the heavier loading to push(). The stages share state: the chosen
 * shape sets the design size in ScreenScaler, which the image choice reads, and the text steps
 * fill characterSet_, from which rebuildGlyphs() makes the glyph map. Missing folders or layouts
 * do not stop set-up but leave their message in startProblem_.
 */
#include "app/Application.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "app/ResolutionChoice.h"
#include "app/SaveConverter.h"
#include "foundation/Config.h"
#include "foundation/EventNames.h"
#include "foundation/Localization.h"
#include "foundation/QuoteTable.h"
#include "foundation/StringUtils.h"
#include "foundation/Utf8.h"
#include "game/AchievementsMng.h"
#include "game/GameFlowServices.h"
#include "game/ProgressServices.h"
#include "game/SaveFolderRestore.h"
#include "graphics/FontManager.h"
#include "graphics/GlyphMap.h"
#include "graphics/ScreenScaler.h"
#include "kit/GlBackend.h"
#include "kit/ofAppRunner.h"
#include "kit/ofDirectory.h"
#include "kit/ofTexture.h"
#include "platform/Device.h"
#include "platform/DeviceConfigFiles.h"
#include "platform/DeviceLocalization.h"
#include "screens/achievements/AchievementsLayout.h"
#include "sound/MusicManager.h"
#include "sound/SoundManager.h"
#include "ui/layouts/LayoutManager.h"

namespace {

int64_t calendarNow() {
    return static_cast<int64_t>(std::time(nullptr));
}

// Splits a trimmed line at its last blank or tab; false when it has none.
bool splitAtLastBlank(const std::string& line, std::string& key, std::string& value) {
    // Cutting at the last blank lets the key hold blanks itself: "big tree 0.5" gives the key "big
    // tree" and the value "0.5".
    const size_t cut = line.find_last_of(" \t");
    if (cut == std::string::npos) return false;
    key = line.substr(0, cut);
    value = line.substr(cut + 1);
    return true;
}

// The characters every language gets glyphs for.
const char* const kBaseCharacters =
    " 0123456789~!@#$%^&*()_+|\\/?><'-=.,:;`abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
    "\xC2\xA3\xC2\xA5\xE2\x82\xAC\xD0\xB1\xD1\x80\xD1\x83";

}  // namespace

// --- set-up -------------------------------------------------------------------------------------

int64_t Application::calendarTime() const {
    // A clock set in calendarClock_ takes the place of the system's, in whole seconds.
    return calendarClock_ ? calendarClock_() : calendarNow();
}

// The order matters: the settings come before the screen planner that gets them, the image manager
// before chooseResolution() fills it, and the aspect before the resolution, which is matched
// against the design size the aspect sets.
void Application::setup() {
    currentTime_ = calendarTime();
    drawTime_ = currentTime_.load();
    ofResetDataPathRoot();
    ofDisableDataPath();
    ofSetFrameRate(60.0f);
    // A driver that does not take textures of every size gets them rounded up to powers of two.
    previousPowerOfTwo_ = ofGetTexturesPowerOfTwo();
    // When the extension is listed, find() gives a position, the comparison is false and rounding
    // stays off.
    const std::string extensions = ofGetGlBackend().getString(GL_EXTENSIONS);
    ofSetTexturesPowerOfTwo(extensions.find("GL_APPLE_texture_2D_limited_npot") == std::string::npos);
    createProfiles();
    createConfig();
    if (screenPlanner_) screenPlanner_(config_.get());
    createImageManager();
    chooseAspect();
    chooseResolution();
    loadShrinkList();
    loadFonts();
    loadLayouts();
    setupJustDone_ = true;
}

// Defaults, files, paths and the conversion check are all in place before load() reads. Config
// gets only a raw pointer to configFiles_, so that object has to live as long as the settings use
// it.
void Application::createConfig() {
    config_ = std::make_unique<Config>();
    if (gDevice != nullptr) {
        ConfigDeviceInfo info = configDeviceInfo(*gDevice);
        info.online = &onlineSettings_;
        Config::registerDefaults(*config_, info);
        configFiles_ = std::make_unique<DeviceConfigFiles>(*gDevice);
        config_->setFiles(configFiles_.get());
        // What every save of the settings holds once the game has started: a file without them was
        // cut short.
        config_->setAlwaysWritten({"notify_first_run_time", "version"});
    } else {
        Config::registerDefaults(*config_, ConfigDeviceInfo{{}, {}, &onlineSettings_});
    }
    config_->setPath(getResourcePath("data/config.txt"));
    // Handed over as a function, so the user's path is worked out when the settings ask for it,
    // not here.
    config_->setUserFilePath([this] { return getUserFilePath("config.txt"); });
    config_->setConversionCheck(saveConversionCheck());
    config_->load();
    countSocialSession();
    // Written only while empty, so later starts keep the time of the first one.
    if (config_->getString("notify_first_run_time").empty())
        config_->setUInt("notify_first_run_time", static_cast<uint32_t>(calendarTime()));
}

void Application::createImageManager() {
    imageManager_ = std::make_unique<ImageManager>(this);
}

// Without a fitting folder the scaler keeps its old design size and set-up goes on, with the
// reason in startProblem_.
void Application::chooseAspect() {
    ofDirectory listing;
    listing.listDir(getResourcePath("aspect"));
    ScreenScaler& scaler = ScreenScaler::instance();
    const AspectChoice choice = chooseAspectFolder(listing.getNames(), scaler.screenWidth, scaler.screenHeight);
    if (!choice.found) {
        ofLog(OF_LOG_FATAL_ERROR, "Cannot find proper aspect for current resolution; build fail");
        startProblem_ = "no screen shape folder (\"<width>x<height>\") in " + getResourcePath("aspect");
        return;
    }
    aspectFolder_ = choice.folder;
    // A choice without a size still names the folder, but a zero must not become the design size.
    if (choice.width == 0 || choice.height == 0) return;
    scaler.designWidth = choice.width;
    scaler.designHeight = choice.height;
    scaler.update();
    dialogLayer_.setRect(ofRectangle(0.0f, 0.0f, static_cast<float>(choice.width), static_cast<float>(choice.height)));
}

// Needs the design size from chooseAspect() and an existing imageManager_. The chosen folder
// becomes entry 0 at scale 1; the fallbacks follow from entry 1 in the order of fallback.xml.
void Application::chooseResolution() {
    ofDirectory listing;
    listing.listDir(getResourcePath("resolution"));
    ScreenScaler& scaler = ScreenScaler::instance();
    const ResolutionChoice choice = chooseResolutionFolder(listing.getNames(), scaler.designWidth, scaler.designHeight,
                                                           scaler.screenWidth, scaler.screenHeight);
    if (!choice.found) {
        ofLog(OF_LOG_FATAL_ERROR, "Cannot find proper images for current resolution; build fail");
        // An earlier message stays, since a missing aspect is the likelier cause of this failure
        // too.
        if (startProblem_.empty())
            startProblem_ = "no image set (\"<width>x<height>\") of the screen shape " +
                            std::to_string(scaler.designWidth) + "x" + std::to_string(scaler.designHeight) +
                            " in " + std::filesystem::absolute(getResourcePath("resolution")).string();
        return;
    }
    imageManager_->setResolutionInfo(0, ResolutionInfo{choice.folder, 1.0f});
    std::string text;
    readDataFile(getResolutionPath("fallback.xml", 0), text);
    const std::vector<ResolutionInfo> fallbacks = readFallbackList(text);
    for (size_t i = 0; i < fallbacks.size(); ++i) imageManager_->setResolutionInfo(static_cast<int>(i + 1), fallbacks[i]);
    if (scaler.contentScale != choice.contentScale || std::isnan(scaler.contentScale)) {
        scaler.contentScale = choice.contentScale;
        scaler.update();
    }
}

// Works in two lookups. The first file maps device descriptions to list files, where "PC
// small.txt" sends a run without a device to small.txt and the first matching line wins. The named
// file then gives one image name and scale per line. A missing file or an unlisted device means no
// shrinking rules.
void Application::loadShrinkList() {
    std::string text;
    if (!readDataFile(getResolutionPath("shrink_images_devices.txt", 0), text)) return;
    const std::string device = gDevice != nullptr ? gDevice->getDeviceDesc() : std::string("PC");
    std::string listFile;
    std::vector<std::string> lines;
    splitString(lines, text, "\n", false);
    for (const std::string& raw : lines) {
        std::string key, value;
        if (splitAtLastBlank(trimString(raw), key, value) && key == device) {
            listFile = value;
            break;
        }
    }
    if (listFile.empty()) return;
    if (!readDataFile(getResolutionPath(listFile, 0), text)) return;
    splitString(lines, text, "\n", false);
    for (const std::string& raw : lines) {
        std::string name, scale;
        if (!splitAtLastBlank(trimString(raw), name, scale)) continue;
        imageManager_->addShrinkRule(name, std::strtof(scale.c_str(), nullptr));
    }
}

void Application::loadFonts() {
    fontManager_ = std::make_unique<FontManager>(1.0f);
    fontManager_->setResourcePath([this](const std::string& name) { return getResourcePath(name); });
    const std::string fonts = getResolutionPath("fontconfig.xml", 0);
    fontManager_->readConfig(fonts);
    const FontManager::LanguageTable* table = fontManager_->getLanguageTable();
    // Unlike a missing aspect, this does not set startProblem_: the game goes on without texts.
    if (table == nullptr || table->empty()) {
        ofLog(OF_LOG_ERROR, "the font list %s cannot be read: texts will not show", fonts.c_str());
        std::fprintf(stderr, "Zentri Alto cannot read its font list %s; texts will not show.\n", fonts.c_str());
    }
    // Glyphs are drawn at the next whole scale up and never below 1: a fit of 1.3 gives 2, a fit
    // of 0.6 gives 1.
    const float fit = ScreenScaler::instance().fitScale;
    fontManager_->setRasterScale(std::max(1.0f, std::ceil(fit)));
}

void Application::loadLayouts() {
    layoutManager_ = std::make_unique<LayoutManager>();
    layoutManager_->loadLayoutsXml("layouts.xml");
    if (layoutManager_->getEntries().empty() && startProblem_.empty())
        startProblem_ = "the screen list " + getAspectPath("layouts.xml") + " is missing, unreadable or empty";
}

bool Application::isLandscapeLayoutSet() const {
    return layoutManager_ && layoutManager_->isLandscape();
}

// Tries the language of the settings, then EN, then the first one listed; with none listed, only
// the base characters remain. The set is cleared first so that characters of the previous language
// do not pile up.
void Application::loadLanguage() {
    if (!localization_) return;
    const std::string wanted = config_ ? config_->getString("options_language") : std::string();
    characterSet_.clear();
    Utf8CollectCharacters(characterSet_, kBaseCharacters);
    const std::vector<std::string> languages = localization_->listLanguages();
    // Codes are compared after resolving, because the list holds the resolved form.
    auto available = [&](const std::string& code) {
        const std::string resolved = localization_->resolveLanguage(code);
        return std::find(languages.begin(), languages.end(), resolved) != languages.end();
    };
    if (available(wanted)) {
        localization_->loadLanguage(characterSet_, wanted);
    } else if (available("EN")) {
        localization_->loadLanguage(characterSet_, "EN");
    } else if (!languages.empty()) {
        localization_->loadLanguage(characterSet_, languages.front());
    }
}

// Runs after loadLanguage(), whose choice decides the folder, and before rebuildGlyphs(), as the
// characters of these texts go into the same set. The table is emptied even when there is no
// localization, so no texts of an earlier language stay.
void Application::loadQuotesAndMessages() {
    if (!quoteTable_) quoteTable_ = std::make_unique<QuoteTable>();
    quoteTable_->clear();
    if (!localization_) return;
    const std::string folder = localization_->currentLanguageFolder();
    const std::string id = gDevice != nullptr ? gDevice->getGameID() : std::string("ZentriAlto");
    const FileTextReader read = [this](const std::string& path, std::string& text) { return readDataFile(path, text); };
    loadQuotesCsv(characterSet_, folder + "/quotes.txt", *quoteTable_, false, read);
    // The title's own files replace the lists of the keys they define.
    loadQuotesCsv(characterSet_, folder + "/" + id + "_quotes.txt", *quoteTable_, true, read);
    loadMessagesCsv(characterSet_, folder + "/messages.txt", *quoteTable_, false, read);
    loadMessagesCsv(characterSet_, folder + "/" + id + "_messages.txt", *quoteTable_, true, read);
}

void Application::rebuildGlyphs() {
    // The default map takes over the new map's reference and releases the one it held.
    GlyphMap::setDefault(GlyphMap::create(joinCharacterSet(characterSet_)));
    if (fontManager_ && localization_)
        fontManager_->loadFonts(localization_->resolveLanguage(localization_->getCurrentLanguage()), {"small"});
    // The texts on the screens were laid out in the old fonts and language.
    relayoutTexts();
}

// Without settings, sound, voice and music are all on. The saved music switch is applied before
// the play list is chosen.
void Application::setupSounds() {
    auto sounds = std::make_unique<SoundManager>();
    sounds->readConfig("sounds/sounds.xml");
    sounds->soundOn = config_ ? config_->getBool("options_sound") : true;
    sounds->voiceOn = config_ ? config_->getBool("options_voice") : true;
    auto music = std::make_unique<MusicManager>();
    music->readConfig("sounds/music.xml");
    music->appState() = config_ ? config_->getBool("options_music") : true;
    // The title's music plays from the start.
    music->setPlayList("menu");
    // The managers are filled as locals and moved into the members before the flag is stored. A
    // thread that reads the flag as true with acquire order therefore finds both complete.
    soundManager_ = std::move(sounds);
    musicManager_ = std::move(music);
    // Made on the splash's worker: the main thread sees them from here on, whole.
    soundsReady_.store(true, std::memory_order_release);
}

// Several steps lean on earlier ones: setup() must have made the settings, loadCommodities() comes
// before startGames() passes the shop's goods to the game flow, and recoverSaveFolder() comes
// before the game flow first reads the saves.
void Application::startGame() {
    requestStartPictures();
    loadFeaturedBanners();
    createRemoteNotifications();
    LocalizationHost host = gDevice != nullptr ? localizationHostFor(*gDevice) : LocalizationHost{};
    localization_ = std::make_unique<Localization>(getResourcePath("localization"), "EN", host);
    gLocalization = localization_.get();
    setupSounds();
    loadCommodities();
    // A replacement of the saves that a crash cut short is finished or undone first.
    recoverSaveFolder(getUserFolder());
    startGames();
    createNotificationMng();
    convertSaves(false);
    startOnlineServices();
    createStatistics();
    createArtifactMng();
    createAchievementsMng();
    createCloudManager();
    push(&Application::loadGroupImages);
    push(&Application::loadElementImages);
    if (services_.promo != nullptr) {
        services_.promo->loadUniverse();
        services_.promo->downloadUniverseImages();
    }
    // Keep these three in this order: the first starts the character set, the second adds to it
    // and the third turns it into glyphs.
    push(&Application::loadLanguage);
    push(&Application::loadQuotesAndMessages);
    push(&Application::rebuildGlyphs);
    push(&Application::emptyStep);
    createTitleController();
    createInAppManager();
    push(&Application::createLocalNotifications);
    push(&Application::preloadFirstScreen);
    setupBudget_ = kStartedSetupBudgetMs;
    // The clock is read again because the steps above took time since setup() set it.
    currentTime_ = calendarTime();
    drawTime_ = currentTime_.load();
    // Registered before the main menu appears, so the handler is in place when the first screen
    // sends a command.
    CommandDispatcher::instance()->handlerSlot("") = this;
    showMainMenu();
    loadVideoAds();
    if (services_.shop != nullptr) services_.shop->startOffers();
    finishGameStart();
}

// The services are complete and the view is set before load(), which reads the packages through
// them. Most are raw pointers to members of the Application, so these members must stay in place
// while the game flow runs. Without a shop the goods are null.
void Application::startGames() {
    gameSettings_ = std::make_unique<ConfigGameSettings>(*config_);
    GameFlowServices services;
    services.shell = flowShell_.get();
    services.config = config_.get();
    services.dataReader = [this](const std::string& path, std::string& text) { return readDataFile(path, text); };
    // The package list's conditions read what a layout's conditions read.
    services.resolver = &packageSymbols_;
    services.games.host = gameHost_.get();
    services.games.settings = gameSettings_.get();
    services.games.files = saveFiles_;
    services.goods = services_.shop != nullptr ? services_.shop->goods() : nullptr;
    gameFlow_.setServices(services);
    setGameFlowView(&gameFlow_.view());
    gameFlow_.load();  // the first reading of the packages, their games and their saves
}

// A second call keeps the existing manager, and with it the progress it holds. Saved progress goes
// through the user's paths, while readResource reads the game's own data.
void Application::createAchievementsMng() {
    if (achievements_) return;
    ProgressServices progress;
    progress.files = saveFiles_;
    progress.userFilePath = [this](const std::string& name) { return getUserFilePath(name); };
    progress.readResource = [this](const std::string& name, std::string& text) {
        return readDataFile(getResourcePath(name), text);
    };
    progress.config = config_.get();
    progress.scheduler = &timers_;
    progress.notifications = notificationLog();
    achievements_ = std::make_unique<AchievementsMng>(progress);
    setAchievementsKeeper(achievements_.get());
}

// The launch event goes out only if setupJustDone_ is still set, and gameStarted_ turns true after
// the dispatch has returned. The event lives on the stack, so a listener must not keep its
// pointer.
void Application::finishGameStart() {
    if (setupJustDone_.load()) {
        Event launch(event_names::kEventApplicationLaunch, this);
        EventDispatcher::instance()->dispatch(&launch);
    }
    gameStarted_ = true;
}
