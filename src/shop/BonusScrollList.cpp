/*
 * Lists the shop bonuses found in the configuration and carries out the one whose button is
 * pressed. refresh finds the widgets and calls rebuild, where collect filters the configured
 * bonuses into shown_ and fill places them in the slots "free0", "free1" and so on. fill also maps
 * each button to an index in shown_, so the two must be rebuilt together. A click is looked up in
 * that map, announced as an event and passed to press. A press that needs a network connection
 * sets waiting_ and is finished by onEvent. Outside actions go through the functions in
 * bonusListServices.
 */
#include "shop/BonusScrollList.h"

#include <cctype>
#include <ctime>

#include "foundation/Config.h"
#include "foundation/EventNames.h"
#include "foundation/JsonDocument.h"
#include "graphics/ImageManager.h"
#include "shop/BonusChecker.h"
#include "shop/BonusPack.h"
#include "shop/BonusPackWidgets.h"
#include "shop/Commodities.h"
#include "tinyxml.h"
#include "ui/UiHost.h"
#include "ui/dialogs/JMessageBox.h"
#include "ui/widgets/JImage.h"
#include "ui/widgets/Label.h"
#include "ui/widgets/ScrollView.h"

namespace e = event_names;

// One instance is shared by the whole program and handed out by reference, so its entries can be
// filled in from outside. The code here tests each entry before using it and skips the action when
// it is not set.
BonusListServices& bonusListServices() {
    static BonusListServices services;
    return services;
}

namespace {

std::string text(const JsonDocument& json, const char* name) {
    const JsonNode node = json.find(name);
    return node.isNull() ? std::string() : jsonValueToText(node, "");
}

std::string upper(std::string value) {
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // bytes above 127 would be where char is signed.
    for (char& c : value) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return value;
}

// Seconds since the epoch, unless a clock has been supplied in the services.
int64_t now() {
    const BonusListServices& services = bonusListServices();
    return services.clock ? services.clock() : static_cast<int64_t>(std::time(nullptr));
}

// A negative result means that a completed bonus never returns. A missing member gives -1, a
// fraction is cut off (90.5 becomes 90), and a value that is no number gives 0, which lets the
// bonus return at once.
int64_t timeoutOf(const JsonDocument& json) {
    const JsonNode node = json.find("timeout");
    if (node.isNull()) return -1;
    if (node.node()->kind == JsonKind::Int) return node.asInt();
    if (node.node()->kind == JsonKind::Float) return static_cast<int64_t>(node.getFloat(0.0f));
    return 0;
}

bool isNetwork(const std::string& name) { return name == "facebook" || name == "twitter" || name == "googleplus"; }

// This and networkOf are inverses and must change together: the tag travels with the error dialog
// and is turned back into a name in onDialogResult. Tag 3 also takes every other name, so callers
// should pass only names that isNetwork accepts.
DialogTag kTagOf(const std::string& network) {
    return network == "facebook" ? 1 : network == "twitter" ? 2 : 3;
}

const char* networkOf(DialogTag tag) { return tag == 1 ? "facebook" : tag == 2 ? "twitter" : "googleplus"; }

// Null when the parent or the child is missing, and also when the child is of another type.
template <class T>
T* child(Widget* parent, const std::string& name) {
    return parent != nullptr ? dynamic_cast<T*>(parent->findChild(name, true)) : nullptr;
}

}  // namespace

BonusScrollList::BonusScrollList() {
    for (const char* name : {e::kEventSocialNetConnectionSuccess, e::kEventSocialNetConnectionFail,
                             e::kEventShopBonusUpdateButtons})
        EventDispatcher::instance()->addListener(name, this);
}

BonusScrollList::~BonusScrollList() = default;

void BonusScrollList::load(const std::string& file, const TiXmlElement* element) {
    Widget::load(file, element);
    if (element == nullptr) return;
    // Only the names are stored here; refresh looks the widgets up.
    if (const char* name = element->Attribute("container")) containerName_ = name;
    if (const char* name = element->Attribute("show_btn")) showButtonName_ = name;
}

void BonusScrollList::refresh() {
    // A connection still being waited for is dropped: its result will no longer open anything.
    waiting_ = false;
    Widget::refresh();
    Widget* parent = getParent() != nullptr ? getParent() : this;
    // A named container is searched from the parent, so it may be a sibling of this widget and not
    // only a descendant.
    container_ = containerName_.empty() ? this : parent->findChild(containerName_, true);
    showButton_ = showButtonName_.empty() ? nullptr : child<JButton>(parent, showButtonName_);
    if (showButton_ != nullptr) showButton_->setDelegate(this);
    rebuild();
}

// Each entry of icons_ stands for one picture fetched by iconFor and is released once. The widget
// pointers are cleared as well, so an update event arriving afterwards still collects the bonuses
// but fills nothing.
void BonusScrollList::unloadResources() {
    if (ImageManager* images = uiHost().getImageManager())
        for (const auto& [property, name] : icons_) images->releaseImage(name);
    icons_.clear();
    shown_.clear();
    buttons_.clear();
    container_ = nullptr;
    showButton_ = nullptr;
    Widget::unloadResources();
}

std::vector<std::string> BonusScrollList::shownKeys() const {
    std::vector<std::string> keys;
    for (const Shown& bonus : shown_) keys.push_back(bonus.key);
    return keys;
}

void BonusScrollList::rebuild() {
    shown_.clear();
    // The map holds indexes into shown_, which mean nothing once that list has been cleared.
    buttons_.clear();
    collect();
    if (container_ != nullptr) fill();
}

void BonusScrollList::collect() {
    const BonusListServices& services = bonusListServices();
    Config* config = services.config;
    if (config == nullptr) return;
    std::vector<std::string> keys;
    config->getShopBonuses(keys);
    for (const std::string& key : keys) {
        auto json = std::make_unique<JsonDocument>(config->getString(key));
        // A key whose text gives no usable JSON is passed over, and the rest of the list still
        // appears.
        if (json->root() == nullptr || json->isEmpty()) continue;
        if (text(*json, "class") == "bonus_subscribe" && !(services.canSendMail && services.canSendMail())) continue;
        if (config->getString(key + "_state") == "completed") {
            const int64_t timeout = timeoutOf(*json);
            if (timeout < 0) continue;
            // With a last use of 1000 and a time-out of 3600 the bonus stays away until 4600. From
            // then on its state is set back to 0, so the following rebuilds take it as an ordinary
            // bonus.
            if (now() < static_cast<int64_t>(config->getUInt(key + "_last_use")) + timeout) continue;
            setShopBonusState(*config, key, 0, false, now());
        }
        shown_.push_back({std::move(json), key});
    }
}

// For the kind "RATE" the property "ICON_RATE" may name the picture; without it the name is "RATE"
// itself, and if that has no picture, kIconFallback is used.
std::string BonusScrollList::iconFor(const std::string& kind) {
    const std::string property = "ICON_" + kind;
    if (const auto cached = icons_.find(property); cached != icons_.end()) return cached->second;
    std::string name = findProperty(property);
    if (name.empty()) name = kind;
    ImageManager* images = uiHost().getImageManager();
    if (images == nullptr) return name;
    if (images->getImage(name) == nullptr) {
        name = kIconFallback;
        if (images->getImage(name) == nullptr) return name;
    }
    // Stored only after a successful fetch, because unloadResources releases one picture per
    // entry. Failed lookups are not remembered and are tried again next time.
    icons_[property] = name;
    return name;
}

void BonusScrollList::fill() {
    const BonusListServices& services = bonusListServices();
    // index counts the slots filled and i the bonuses, and they drift apart when a bonus is
    // skipped. If the second of three is unavailable, the third goes into "free1", and the button
    // there maps to 2.
    size_t index = 0;
    for (size_t i = 0; i < shown_.size(); ++i) {
        Widget* item = container_->findChild("free" + std::to_string(index), true);
        // With the slots used up, index stays put, so the remaining bonuses are passed over too.
        if (item == nullptr) continue;
        const JsonDocument& json = *shown_[i].json;
        const std::string kind = upper(text(json, "type"));
        const BonusPack* pack = nullptr;
        std::string price, desc, icon;
        // Declared outside the branch so that the handler lives until its pack has been drawn
        // below.
        std::unique_ptr<BonusHandler> handler;
        if (kind == "CUSTOM") {
            handler = createBonusHandler(text(json, "class"));
            if (handler == nullptr) continue;
            handler->init(json);
            if (!handler->isAvailable()) continue;
            pack = handler->getBonusPack();
            price = handler->getButtonKey();
            desc = handler->getDescriptionKey();
            icon = iconFor(upper(handler->getIconKind()));
        } else {
            // A pack that is not found stays null, and the box is then drawn as an empty frame.
            pack = services.goods != nullptr ? services.goods->findBonusPack(text(json, "id")) : nullptr;
            price = "SHOP_BONUS_BTN_" + kind;
            desc = "SHOP_BONUS_DESC_" + kind;
            icon = iconFor(kind);
        }
        item->setConditionVisible(true);
        if (Widget* box = item->findChild("box", true)) fillBonusPackWidget(box, pack, false);
        if (auto* label = child<Label>(item, "price")) label->setText(true, price);
        if (auto* label = child<Label>(item, "desc")) label->setText(true, desc);
        if (auto* button = child<JButton>(item, "btn")) {
            button->setDelegate(this);
            buttons_[button] = i;
        }
        if (auto* image = child<JImage>(item, "free_icon"); image != nullptr && image->getImageName() != icon) {
            // Once the image has loaded its picture (or found none to load), the icon is taken in
            // its place at once; before, its own load takes the icon.
            const bool loaded = !image->areResourcesPending();
            if (loaded) image->unloadOwnResources();
            image->setImageName(icon);
            if (loaded) image->loadOwnResources(false);
        }
        ++index;
    }
    if (Widget* stub = container_->findChild("stub_image", true)) stub->setVisible(index == 0);
    if (showButton_ != nullptr) showButton_->setVisible(index != 0);
    // Hides the slots left over, perhaps filled by an earlier, longer list. The walk stops at the
    // first missing number, so the layout must number its slots without gaps: with two of five in
    // use, "free2" to "free4" are hidden and "free5" ends the loop.
    for (size_t rest = index;; ++rest) {
        Widget* item = container_->findChild("free" + std::to_string(rest), true);
        if (item == nullptr) break;
        item->setConditionVisible(false);
    }
    // Comes last, when the slots have been filled and the spare ones hidden.
    container_->fitToContent(false);
}

void BonusScrollList::buttonClicked(JButton* button) {
    if (button != nullptr && button == showButton_) {
        if (auto* scroll = dynamic_cast<ScrollView*>(container_))
            if (Widget* first = scroll->findChild("free0", true)) scroll->scrollToWidget(first);
        return;
    }
    auto found = buttons_.find(button);
    // A button that is not in the map is ignored.
    if (found == buttons_.end() || found->second >= shown_.size()) return;
    const Shown& bonus = shown_[found->second];
    const std::string cls = text(*bonus.json, "class");
    const std::string uri = text(*bonus.json, "uri");
    // Kept in a member because the event carries only its address. A class "a" with the uri "b"
    // gives "a_b"; without a class it is the uri alone.
    offerText_ = cls.empty() ? uri : cls + "_" + uri;
    Event event(e::kEventInappOfferClick, this);
    event.setPayload(&offerText_);
    EventDispatcher::instance()->dispatch(&event);
    // Pressing may rebuild the list: run a copy.
    Shown copy{std::make_unique<JsonDocument>(bonus.json->text() != nullptr ? bonus.json->toString() : ""), bonus.key};
    press(copy);
}

void BonusScrollList::press(const Shown& bonus) {
    const BonusListServices& services = bonusListServices();
    const JsonDocument& json = *bonus.json;
    const std::string type = text(json, "type");
    const std::string action = text(json, "action");
    const std::string uri = text(json, "uri");
    auto open = [&services](const std::string& link) {
        if (services.openUri) services.openUri(link);
    };
    if (type == "custom") {
        // The handler used by fill is gone by now, so a new one is made and initialised from the
        // same JSON before it is activated with the key.
        if (std::unique_ptr<BonusHandler> handler = createBonusHandler(text(json, "class"))) {
            handler->init(json);
            handler->activate(bonus.key);
        }
        return;
    }
    Config* config = services.config;
    if (config == nullptr) return;
    if (action == "checked") {
        // A checked bonus is not completed by the press: it gets state 1, and the checker is
        // started once the link has been opened. If the uri is a network that is not connected,
        // both steps are left to onEvent.
        setShopBonusState(*config, bonus.key, 1, false, now());
        if (isNetwork(uri) && !(services.isConnected && services.isConnected(uri))) {
            if (services.connect) services.connect(uri);
            waiting_ = true;
            return;
        }
        open(uri);
        if (services.startChecker) services.startChecker();
        return;
    }
    // Every completed bonus that returns after its time-out has its last use stamped.
    const bool returns = timeoutOf(json) >= 0;
    const std::string kind = upper(type);
    // Other bonuses count as completed on the press, before the link opens. The stamp is what
    // collect later compares with the time-out; a bonus that is neither timed nor returning needs
    // none.
    setShopBonusState(*config, bonus.key, 2, action == "timed" || returns, now());
    open(uri);
    if (services.reopenLayout) services.reopenLayout();
    // Such a bonus ends here, with no pack and no message shown.
    if (action == "server") return;
    const BonusPack* found = services.goods != nullptr ? services.goods->findBonusPack(text(json, "id")) : nullptr;
    BonusPack pack;
    if (found != nullptr) {
        // Copied so that a default stat can be filled in without changing the pack in the
        // registry.
        pack = *found;
        if (pack.stat.empty()) pack.stat = action == "timed" ? "shop_bonus_timed" : "shop_bonus_onetime";
    }
    // The message is shown even without a pack. The pointer refers to a local copy, so the
    // receiver may use it only during the call.
    if (services.showBonus) services.showBonus(found != nullptr ? &pack : nullptr, "SHOP_BONUS_MESSAGEBOX_" + kind);
}

void BonusScrollList::showConnectError(const std::string& network) {
    const BonusListServices& services = bonusListServices();
    if (services.showConnectError)
        services.showConnectError("MESSAGEBOX_" + upper(network) + "_CONNECT_ERROR", this, kTagOf(network));
}

void BonusScrollList::onDialogResult(Dialog* dialog, DialogTag tag) {
    auto* box = dynamic_cast<JMessageBox*>(dialog);
    // Only result 1 starts another attempt; waiting_ is then set again so that onEvent takes up
    // its outcome.
    if (box == nullptr || box->getResult() != 1) return;
    const BonusListServices& services = bonusListServices();
    if (services.connect) services.connect(networkOf(tag));
    waiting_ = true;
}

bool BonusScrollList::onEvent(Event* event) {
    const std::string_view name = event->name;
    if (name == e::kEventShopBonusUpdateButtons) {
        // Handled before the payload is read, since this event needs none.
        rebuild();
        return false;
    }
    const auto* network = event->payloadAs<const std::string>();
    // Connection results that no press here is waiting for are ignored, as are those for unknown
    // networks.
    if (!waiting_ || network == nullptr || !isNetwork(*network)) return false;
    const std::string& payload = *network;
    const BonusListServices& services = bonusListServices();
    if (name == e::kEventSocialNetConnectionSuccess) {
        waiting_ = false;
        // press waits only when the uri is itself a network name, so the name in the payload takes
        // the place of the uri here.
        if (services.openUri) services.openUri(payload);
        if (services.startChecker) services.startChecker();
    } else if (name == e::kEventSocialNetConnectionFail) {
        // Cleared before the error is shown, because the answer to that dialog may set it again.
        waiting_ = false;
        showConnectError(payload);
    }
    return false;
}
