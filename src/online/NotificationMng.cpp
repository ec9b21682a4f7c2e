/*
 * Keeps the notification log in memory and mirrors it to an XML save. The constructor loads the
 * save; adding a new entry, marking one shown and opening the log each write the whole text again,
 * and the destructor writes it a last time. Writing builds the text by hand while reading goes
 * through TinyXML, so the element names must stay the same on both sides. In memory a click target
 * is a screen name, but it is saved as its dictionary key where one is known, so a later load
 * follows the dictionary of that day.
 */
#include "online/NotificationMng.h"

#include <tinyxml.h>

#include <charconv>

#include "foundation/Utf8.h"
#include "foundation/XmlValues.h"
#include "kit/ofUtils.h"

namespace {

// Not owned. A log's destructor resets it only while it points to that log.
NotificationMng* currentLog = nullptr;

// Names of NotificationInfo::values by index, shared by writer and reader; a fourth value would
// not be saved.
constexpr const char* kValueNames[] = {"Val1", "Val2", "Val3"};

// After true, RootElement() may be used without a check.
bool readDictionary(const NotificationFileReader& read, TiXmlDocument& document) {
    std::string text;
    if (!read || !read(text)) return false;
    return parseXmlDocument(&document, text) && document.RootElement() != nullptr;
}

std::string childText(const TiXmlElement* element, const char* name) {
    return getXmlText(element->FirstChildElement(name));
}

// A whole signed decimal number; fallback for anything else.
int64_t parseInt64(const std::string& text, int64_t fallback) {
    // The whole text must be the number: "-12" gives -12, while "12a", " 12", "+12" and a value
    // beyond 64 bits give the fallback.
    int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && !text.empty() ? value : fallback;
}

}  // namespace

// Of two keys naming the same screen the first wins. With <a>shop</a><a>map</a><b>map</b>, "map"
// gives b: the second a is passed over, because looking up a would lead to shop.
std::string findLayoutKey(const NotificationFileReader& read, const std::string& layout) {
    if (layout.empty()) return {};
    TiXmlDocument document;
    if (!readDictionary(read, document)) return {};
    const TiXmlElement* root = document.RootElement();
    // A key given twice leads back to its first screen only: a later one is no key of this screen.
    for (const TiXmlElement* e = root->FirstChildElement(); e != nullptr; e = e->NextSiblingElement())
        if (getXmlText(e) == layout && root->FirstChildElement(e->Value()) == e) return e->Value();
    return {};
}

std::string findLayoutByKey(const NotificationFileReader& read, const std::string& key) {
    if (key.empty()) return {};
    TiXmlDocument document;
    if (!readDictionary(read, document)) return {};
    const TiXmlElement* e = document.RootElement()->FirstChildElement(key.c_str());
    return e != nullptr ? getXmlText(e) : std::string();
}

void appendNotificationXml(std::string& xml, const NotificationInfo& info) {
    const std::string name = info.getElementName();
    // An element holding its text on one line, or closed at once when the text is empty; two tabs
    // deep, as the XML printer lays out the children of the root's children.
    auto add = [&xml](const char* field, const std::string& text) {
        xml += "\t\t<";
        xml += field;
        if (text.empty()) {
            xml += " />\n";
            return;
        }
        xml += '>';
        // EncodeString appends to its output, so the text built so far stays.
        TiXmlBase::EncodeString(text, &xml);
        xml += "</";
        xml += field;
        xml += ">\n";
    };
    xml += "\t<";
    xml += name;
    xml += ">\n";
    for (size_t i = 0; i < info.values.size() && i < 3; ++i) add(kValueNames[i], info.values[i]);
    add("Msg", info.message);
    add("Icon", info.icon);
    add("Shown", info.shown ? "1" : "0");
    add("ClickCmd", info.clickCommand);
    // The key goes before the screen name, so that loading resolves it again: clickKey "k1" with
    // clickParam "ShopScreen" saves k1, and without a key ShopScreen is saved.
    if (!info.clickParam.empty()) add("ClickParam", info.clickKey.empty() ? info.clickParam : info.clickKey);
    if (!info.clickHandler.empty()) add("ClickHandler", info.clickHandler);
    // The whole 64-bit time; files with the 32-bit value read the same.
    add("Time", std::to_string(info.time));
    xml += "\t</";
    xml += name;
    xml += ">\n";
}

void loadNotification(NotificationInfo& info, const TiXmlElement* element, const NotificationFileReader& read,
                      int64_t now) {
    info.message = childText(element, "Msg");
    info.icon = childText(element, "Icon");
    info.shown = parseInt64(childText(element, "Shown"), 0) != 0;
    info.clickCommand = childText(element, "ClickCmd");
    const std::string param = childText(element, "ClickParam");
    info.clickParam = param;
    info.clickKey.clear();
    // The saved text may be a key or a plain screen name. Only when the dictionary knows it is it
    // replaced by the screen and kept as the key for the next save.
    if (!param.empty()) {
        const std::string layout = findLayoutByKey(read, param);
        if (!layout.empty()) {
            info.clickParam = layout;
            info.clickKey = param;
        }
    }
    info.clickHandler = childText(element, "ClickHandler");
    // A Time that is present but no whole number gives 0, not now.
    const TiXmlElement* time = element->FirstChildElement("Time");
    info.time = time != nullptr ? parseInt64(getXmlText(time), 0) : now;
}

NotificationMng::NotificationMng(NotificationMngServices services) : services_(std::move(services)) {
    load();
}

// Another log that has taken over either pointer stays registered. The last save writes the log as
// it stands, so entries removed by clear() leave the file here at the latest.
NotificationMng::~NotificationMng() {
    if (currentLog == this) currentLog = nullptr;
    if (notificationLog() == this) setNotificationLog(nullptr);
    save();
}

int64_t NotificationMng::now() const {
    return services_.clock ? services_.clock() : 0;
}

// Time and click key are filled in before the comparison, so sameRecord sees the copy as it would
// be stored. A duplicate changes neither the entries, the count nor the file.
void NotificationMng::addNotification(const NotificationInfo& info) {
    auto record = std::make_unique<NotificationInfo>(info);
    if (record->time == 0) record->time = now();
    if (record->clickKey.empty()) record->clickKey = findLayoutKey(services_.readDictionary, record->clickParam);
    for (const auto& entry : entries_)
        if (entry->sameRecord(*record)) return;
    entries_.push_back(std::move(record));
    ++newInLogCount_;
    // Runs with the new entry already in place, so an older one gives way to it, and before the
    // save, so the changed flags are stored too.
    limitUnshown();
    save();
}

std::vector<NotificationInfo> NotificationMng::getNotifications() const {
    std::vector<NotificationInfo> copy;
    copy.reserve(entries_.size());
    for (const auto& entry : entries_) copy.push_back(*entry);
    return copy;
}

// Resets the counter alone; the shown flags belong to the banner.
void NotificationMng::markLogSeen() {
    newInLogCount_ = 0;
    save();
}

// The count is taken from the file as it stands and may be negative, which reads as 0 here.
unsigned NotificationMng::newNotificationCount() const {
    return newInLogCount_ > 0 ? static_cast<unsigned>(newInLogCount_) : 0u;
}

// Counts from the newest entry back. With A, B, C and D unshown, oldest first, D, C and B stay and
// A is marked shown. It does not save; the caller does.
void NotificationMng::limitUnshown() {
    size_t unshown = 0;
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if ((*it)->shown) continue;
        if (unshown < kMaxUnshown) {
            ++unshown;
        } else {
            (*it)->shown = true;
        }
    }
}

// Each entry is a separate heap object, so the pointer stays good when the vector grows.
const NotificationInfo* NotificationMng::getFirstUnshown() const {
    for (const auto& entry : entries_)
        if (!entry->shown) return entry.get();
    return nullptr;
}

// Finds the entry by address without reading through info, so null matches nothing and causes no
// save.
void NotificationMng::markShown(const NotificationInfo* info) {
    for (const auto& entry : entries_) {
        if (entry.get() != info) continue;
        entry->shown = true;
        save();
        return;
    }
}

// Leaves the count and the saved file alone until the next save.
void NotificationMng::clear() {
    entries_.clear();
}

std::string NotificationMng::saveText() const {
    // The text the XML printer gives for the document, written out directly: at every change the
    // whole log is saved, and a document of a thousand entries took most of the time.
    std::string text =
        "<Notifications>\n\t<NewInLogCount>" + std::to_string(newInLogCount_) + "</NewInLogCount>\n";
    text.reserve(text.size() + entries_.size() * 256);
    for (const auto& entry : entries_) appendNotificationXml(text, *entry);
    text += "</Notifications>\n";
    if (keepWellFormedUtf8(text)) ofLog(OF_LOG_WARNING, "notifications: texts that are not UTF-8 were saved with replacement characters");
    return text;
}

void NotificationMng::save() const {
    if (services_.writeSave) services_.writeSave(saveText());
}

void NotificationMng::load() {
    entries_.clear();
    newInLogCount_ = 0;
    std::string text;
    // An unset or failing reader means an empty log without a warning; only text that was read but
    // does not parse is set aside as damaged.
    if (!services_.readSave || !services_.readSave(text)) return;
    // A stray byte would swallow the markup after it, and the entries behind it with it.
    keepWellFormedUtf8(text);
    TiXmlDocument document;
    if (!parseXmlDocument(&document, text) || document.RootElement() == nullptr) {
        // Kept aside rather than overwritten by the next save.
        const std::string aside = services_.setAsideSave ? services_.setAsideSave() : std::string();
        ofLog(OF_LOG_WARNING, "NotificationMng: the notification log is damaged; %s, it starts afresh",
              aside.empty() ? "it could not be moved aside" : ("kept as " + aside).c_str());
        return;
    }
    // Taken once, so all entries without a Time share one stamp.
    const int64_t stamp = now();
    for (const TiXmlElement* e = document.RootElement()->FirstChildElement(); e != nullptr; e = e->NextSiblingElement()) {
        const std::string name = e->Value();
        if (name == "NewInLogCount") {
            newInLogCount_ = static_cast<int32_t>(parseInt64(getXmlText(e), 0));
            continue;
        }
        // The digit in the name is one more than the number of values: Notification3 reads Val1
        // and Val2, plain Notification none. Other elements are skipped.
        size_t count = 0;
        if (name == "Notification2") count = 1;
        else if (name == "Notification3") count = 2;
        else if (name == "Notification4") count = 3;
        else if (name != "Notification") continue;
        auto record = std::make_unique<NotificationInfo>();
        for (size_t i = 0; i < count; ++i) record->values.push_back(childText(e, kValueNames[i]));
        loadNotification(*record, e, services_.readDictionary, stamp);
        entries_.push_back(std::move(record));
    }
}

NotificationMng* currentNotificationMng() {
    return currentLog;
}

void setCurrentNotificationMng(NotificationMng* log) {
    currentLog = log;
}
