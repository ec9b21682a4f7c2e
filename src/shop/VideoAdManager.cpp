/*
 * Keeps a table of video adverts read from a JSON file and a second table, built from the
 * settings, that ties element names to adverts. load() fills the adverts, then sets the setting
 * defaults, then builds the element table, which depends on both. From then on events drive it: a
 * play event starts a video and a configuration update rebuilds the element table. That table is
 * guarded by a lock and handed out as a copy. While videos cannot be shown, load() and onEvent()
 * return at once.
 */
#include "shop/VideoAdManager.h"

#include "foundation/Config.h"
#include "foundation/EventNames.h"
#include "foundation/JsonDocument.h"
#include "foundation/StringUtils.h"

namespace {

constexpr char kEnabled[] = "video_ad_enabled";
constexpr char kLastShow[] = "video_ad_last_show";
constexpr char kShowInterval[] = "video_ad_show_interval";
constexpr char kShowElements[] = "video_ad_show_elements";

// The null test comes first because node() is dereferenced right after it; a null node matches no
// kind.
bool isKind(const JsonNode& node, JsonKind kind) {
    return !node.isNull() && node.node()->kind == kind;
}

}  // namespace

VideoAdManager::VideoAdManager(VideoAdServices services) : services_(std::move(services)) {}

// The dispatcher was given a plain pointer to this object, so it must be taken off every event
// before the object goes.
VideoAdManager::~VideoAdManager() {
    EventDispatcher::instance()->removeListenerFromAll(this);
}

// Adverts named "Intro" and "INTRO" share the layout name videoad_intro_layout, although adverts_
// keeps them apart.
std::string VideoAdManager::videoAdLayoutName(const std::string& name) {
    return "videoad_" + toLower(name) + "_layout";
}

std::vector<VideoAd> VideoAdManager::parse(const std::string& path, const std::string& text) {
    std::vector<VideoAd> out;
    JsonDocument document(text);
    const JsonNode root = document.rootNode();
    if (!isKind(root, JsonKind::Object)) return out;
    for (JsonNodeData* child = root.node()->firstChild; child != nullptr; child = child->next) {
        const JsonNode member(child, &document);
        if (child->kind != JsonKind::Object) continue;
        VideoAd advert;
        advert.name = member.name();
        const JsonNode layout = member.find("layout");
        // A missing or non-text layout leaves the path empty; the advert still counts, and load()
        // then declares no layout for it.
        if (isKind(layout, JsonKind::String)) advert.layout = normalizePath(path, layout.asString());
        const JsonNode files = member.find("files");
        if (isKind(files, JsonKind::Array)) {
            for (JsonNodeData* file = files.node()->firstChild; file != nullptr; file = file->next)
                if (file->kind == JsonKind::String) advert.files.push_back(normalizePath(path, JsonNode(file, &document).asString()));
        }
        if (advert.files.empty()) continue;
        out.push_back(std::move(advert));
    }
    return out;
}

void VideoAdManager::load(const std::string& path) {
    if (!canShow()) return;
    EventDispatcher* bus = EventDispatcher::instance();
    // Removing before adding keeps a single registration when load() runs again.
    bus->removeListener(kPlayEvent, this);
    bus->addListener(kPlayEvent, this);
    adverts_.clear();
    std::string text;
    if (services_.readAspectFile && services_.readAspectFile(path, text)) {
        for (VideoAd& advert : parse(path, text)) {
            if (!advert.layout.empty() && services_.addLayout)
                services_.addLayout("Layout", videoAdLayoutName(advert.name), advert.layout);
            const std::string name = advert.name;
            // Of two adverts with the same name, the later one stays.
            adverts_[name] = std::move(advert);
        }
    }
    if (services_.config != nullptr) {
        services_.config->setDefaultBool(kEnabled, false);
        services_.config->setDefaultUInt(kLastShow, 0);
        services_.config->setDefaultUInt(kShowInterval, 3600);
        services_.config->setDefaultString(kShowElements, "");
    }
    rebuildShowElements();
    bus->removeListener(event_names::kEventConfigFileUpdate, this);
    bus->addListener(event_names::kEventConfigFileUpdate, this);
}

void VideoAdManager::rebuildShowElements() {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    // Cleared ahead of the early returns, so settings that are missing or not a JSON object leave
    // the table empty instead of stale.
    showElements_.clear();
    if (services_.config == nullptr) return;
    JsonDocument document(services_.config->getString(kShowElements));
    const JsonNode root = document.rootNode();
    if (!isKind(root, JsonKind::Object)) return;
    for (JsonNodeData* child = root.node()->firstChild; child != nullptr; child = child->next) {
        const JsonNode member(child, &document);
        const std::string advert = member.name();
        // Settings for an advert that load() did not keep are dropped, which is why adverts_ has
        // to be filled first.
        if (adverts_.count(advert) == 0) continue;
        // With {"Intro": ["shop", "map"]} both shop and map lead to Intro, while {"Intro": "shop"}
        // binds just one. An element bound twice keeps the last advert.
        auto bind = [this, &advert](const JsonNode& value) {
            const std::string element = value.asString();
            if (!element.empty()) showElements_[element] = advert;
        };
        if (child->kind == JsonKind::Array || child->kind == JsonKind::Object) {
            for (JsonNodeData* value = child->firstChild; value != nullptr; value = value->next)
                if (value->kind != JsonKind::Array && value->kind != JsonKind::Object) bind(JsonNode(value, &document));
        } else {
            bind(member);
        }
    }
}

std::map<std::string, std::string> VideoAdManager::showElements() const {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return showElements_;
}

bool VideoAdManager::onEvent(Event* event) {
    if (!canShow() || event == nullptr) return false;
    if (event->name == kPlayEvent) {
        // The payload is a list of texts whose first item is the video's path; without a payload
        // or an item nothing plays.
        const auto* texts = event->payloadAs<const std::vector<std::string>>();
        if (texts != nullptr && !texts->empty() && services_.play)
            services_.play(services_.resourcePath ? services_.resourcePath(texts->front()) : texts->front());
    } else if (event->name == event_names::kEventConfigFileUpdate) {
        rebuildShowElements();
    }
    return false;
}
