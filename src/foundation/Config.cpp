#include "foundation/Config.h"

#include <cstring>

#include "foundation/Aes.h"
#include "foundation/Base64.h"
#include "foundation/StringUtils.h"
#include "foundation/Utf8.h"
#include "kit/ofUtils.h"

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

// White space as the C library's test defines it in the C locale; bytes from 0x80 up are not.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A byte the reader takes for a control character (the tab among them).
bool isControl(char c) {
    const auto code = static_cast<unsigned char>(c);
    return code < 0x20 || code == 0x7F;
}

// Calls visit(number, line, begin, end) for each line of text that holds more than blanks: its
// number (blank lines counted), the line without carriage returns, and the bounds of its text
// without the blanks around it.
template <typename Visit>
void forEachLine(const std::string& text, Visit visit) {
    size_t number = 0;
    std::string line;
    for (size_t pos = 0; pos < text.size();) {
        size_t next = text.find('\n', pos);
        if (next == std::string::npos) next = text.size();
        ++number;
        line.clear();
        for (size_t i = pos; i < next; ++i) {
            if (text[i] != '\r') line.push_back(text[i]);
        }
        pos = next + 1;
        size_t begin = 0;
        while (begin < line.size() && isSpace(line[begin])) ++begin;
        size_t end = line.size();
        while (end > begin && isSpace(line[end - 1])) --end;
        if (begin < end) visit(number, line, begin, end);
    }
}

}  // namespace

Config::Config() {
    IReload::registerInstance(this);
}

Config::~Config() {
    IReload::unregisterInstance(this);
}

void Config::reload() {
    {
        Guard guard(lock);
        values.clear();
        load();
    }
    if (configRequest) configRequest();
}

void Config::setPath(const std::string& dataFilePath) {
    Guard guard(lock);
    path = dataFilePath;
}

std::string Config::getPath() const {
    Guard guard(lock);
    return path;
}

void Config::setUserFilePath(PathFunction function) {
    Guard guard(lock);
    userFilePath = std::move(function);
}

void Config::setFiles(ConfigFiles* fileAccess) {
    Guard guard(lock);
    files = fileAccess;
}

void Config::setConversionCheck(ConversionCheck check) {
    Guard guard(lock);
    conversionCheck = std::move(check);
}

void Config::setConfigRequest(ConfigRequest request) {
    Guard guard(lock);
    configRequest = std::move(request);
}

void Config::setAlwaysWritten(std::vector<std::string> keys) {
    Guard guard(lock);
    alwaysWritten = std::move(keys);
}

Config::UserFileRead Config::lastUserFileRead() const {
    Guard guard(lock);
    return userFileRead;
}

std::string Config::wellFormedLines(const std::string& text, const std::string& source, size_t& kept) {
    kept = 0;
    std::string result;
    forEachLine(text, [&](size_t number, const std::string& line, size_t begin, size_t end) {
        const std::string body = line.substr(begin, end - begin);
        const char* fault = nullptr;
        for (char c : body)
            if (c != '\t' && isControl(c)) fault = "it holds a control character";
        std::string checked = body;
        if (fault == nullptr && keepWellFormedUtf8(checked)) fault = "it is not UTF-8 text";
        // A key and a blank alone is how an empty value is written: a line of the form, read as nothing.
        bool separated = false;
        for (size_t i = begin; i < line.size() && !separated; ++i) separated = isSpace(line[i]);
        if (fault == nullptr && !separated) fault = "it has no blank between key and value";
        if (fault != nullptr) {
            ofLog(OF_LOG_WARNING, "Config: line %zu of %s is dropped: %s", number, source.c_str(), fault);
            return;
        }
        result += line;
        result += '\n';
        ++kept;
    });
    return result;
}

void Config::load() {
    Guard guard(lock);
    std::string dataText;
    if (files && !files->readFile(path, dataText)) dataText.clear();
    size_t kept = 0;
    parseInto(wellFormedLines(dataText, path, kept));

    std::string userText;
    const std::string userPath = userFilePath ? userFilePath() : std::string();
    userFileRead = {};
    // Kept for a person to look at, rather than overwritten by the next save.
    auto setAside = [&](const char* what, const char* then) {
        const std::string aside = files->setAside(userPath);
        ofLog(OF_LOG_ERROR, "Config: %s %s; %s, %s", userPath.c_str(), what,
              aside.empty() ? "it could not be moved aside" : ("kept as " + aside).c_str(), then);
        userFileRead.damaged = true;
    };
    bool cut = false;
    if (files && userFilePath) {
        if (files->loadFile(userPath, userText)) {
            // Every line the store writes ends with a line feed: a last line without one was cut.
            const bool lastLineCut = !alwaysWritten.empty() && !userText.empty() && userText.back() != '\n';
            if (lastLineCut) {
                const size_t lastEnd = userText.rfind('\n');
                userText.erase(lastEnd == std::string::npos ? 0 : lastEnd + 1);
            }
            userText = wellFormedLines(userText, userPath, kept);
            if (kept == 0)
                setAside("holds no setting that can be read", "the settings start afresh");
            else
                cut = lastLineCut;
        } else {
            userText.clear();
        }
    }
    Config fromUserFile;
    fromUserFile.readFile(userText, true);
    if (conversionCheck && conversionCheck(fromUserFile)) {
        pendingOldText = userText;
    } else {
        pendingOldText.clear();
        if (!userFileRead.damaged && !userText.empty())
            for (const std::string& key : alwaysWritten)
                if (fromUserFile.values.count(key) == 0) cut = true;
        if (cut) setAside("was cut short", "the settings it still held are kept");
        parseInto(userText);
    }
    for (const auto& [key, value] : fromUserFile.values) userFileRead.keys.push_back(key);
    dirty = false;
}

void Config::readFile(const std::string& text, bool /*lockStore*/) {
    // The lock is recursive, so it is taken whatever the caller asked: a parse never runs
    // beside another thread's access.
    Guard guard(lock);
    parseInto(text);
}

void Config::parseInto(const std::string& text) {
    forEachLine(text, [&](size_t, const std::string& line, size_t begin, size_t end) {
        size_t split = begin;
        while (split < end && !isSpace(line[split])) ++split;
        if (split == end) return;
        values[line.substr(begin, split - begin)] = trimString(line.substr(split, end - split));
    });
}

std::string Config::buildSaveText() const {
    Guard guard(lock);
    std::string text;
    for (const auto& [key, value] : values) {
        // A key that holds white space would read back as another key, one with another control
        // character or not UTF-8 would make the reader drop its line: it is not written.
        bool keyOk = !key.empty();
        for (char c : key) keyOk = keyOk && !isSpace(c) && !isControl(c);
        std::string checkedKey = key;
        if (!keyOk || keepWellFormedUtf8(checkedKey)) continue;
        text += key;
        text += ' ';
        // Line breaks inside a value would start lines of their own when read back, and the
        // reader drops a line with another control character: all are written as blanks, the tab
        // aside. Bytes that are not UTF-8 are written as U+FFFD.
        std::string written = value;
        keepWellFormedUtf8(written);
        for (char c : written) text += c != '\t' && isControl(c) ? ' ' : c;
        text += '\n';
    }
    return text;
}

bool Config::save() {
    Guard guard(lock);
    // A file of an older release is the conversion's input: nothing replaces it before its
    // settings have been converted. The values stay unsaved until then.
    if (!pendingOldText.empty()) {
        dirty = true;
        return false;
    }
    bool saved = false;
    if (files && userFilePath) {
        std::string target = userFilePath();
        std::string temporary = target + ".tmp";
        saved = files->saveFile(temporary, buildSaveText()) && files->renameFile(temporary, target);
    }
    dirty = !saved;
    return saved;
}

std::string Config::getString(const std::string& key) const {
    Guard guard(lock);
    auto found = values.find(key);
    if (found != values.end()) return found->second;
    found = defaults.find(key);
    if (found != defaults.end()) return found->second;
    return std::string();
}

void Config::setString(const std::string& key, const std::string& value) {
    Guard guard(lock);
    if (getString(key) == value) return;
    values[key] = value;
    dirty = true;
}

bool Config::hasKey(const std::string& key) const {
    if (key.empty()) return false;
    Guard guard(lock);
    return values.count(key) != 0 || defaults.count(key) != 0;
}

uint32_t Config::getUInt(const std::string& key) const {
    return readUInt(getString(key));
}

void Config::setUInt(const std::string& key, uint32_t value) {
    setString(key, std::to_string(value));
}

int32_t Config::getInt(const std::string& key) const {
    return readInt(getString(key));
}

void Config::setInt(const std::string& key, int32_t value) {
    setString(key, std::to_string(value));
}

bool Config::getBool(const std::string& key) const {
    return readBool(getString(key));
}

void Config::setBool(const std::string& key, bool value) {
    setString(key, value ? "1" : "0");
}

std::pair<int32_t, int32_t> Config::getIntPair(const std::string& key) const {
    return readIntPair(getString(key));
}

void Config::setDefaultString(const std::string& key, const std::string& value) {
    Guard guard(lock);
    defaults[key] = value;
}

void Config::setDefaultUInt(const std::string& key, uint32_t value) {
    setDefaultString(key, std::to_string(value));
}

void Config::setDefaultBool(const std::string& key, bool value) {
    setDefaultString(key, value ? "1" : "0");
}

void Config::setDefaultIntPair(const std::string& key, int32_t first, int32_t second) {
    setDefaultString(key, std::to_string(first) + " " + std::to_string(second));
}

void Config::listKeys(const std::string& prefix, std::vector<std::string>& keys) const {
    Guard guard(lock);
    auto a = values.lower_bound(prefix);
    auto b = defaults.lower_bound(prefix);
    auto matches = [&prefix](const std::string& key) { return key.compare(0, prefix.size(), prefix) == 0; };
    while (true) {
        bool aOk = a != values.end() && matches(a->first);
        bool bOk = b != defaults.end() && matches(b->first);
        if (!aOk && !bOk) break;
        if (aOk && (!bOk || a->first < b->first)) {
            keys.push_back((a++)->first);
        } else if (bOk && (!aOk || b->first < a->first)) {
            keys.push_back((b++)->first);
        } else {
            keys.push_back(a->first);
            ++a;
            ++b;
        }
    }
}

void Config::getShopBonuses(std::vector<std::string>& keys) const {
    static const std::string prefix = "shop_bonus_";
    std::vector<std::string> found;
    listKeys(prefix, found);
    std::map<uint32_t, std::string> slots;
    for (const std::string& key : found) {
        bool ok = false;
        uint32_t number = parseUInt(key.substr(prefix.size()), ok);
        if (ok) slots.emplace(number, key);
    }
    keys.clear();
    for (auto& [number, key] : slots) keys.push_back(key);
}

std::string Config::getEncryptedString(const std::string& key) const {
    std::string text = getString(key);
    std::string salt = getString(kSaltKey);
    AesKeySchedule schedule;
    if (salt.size() != 16 ||
        aesExpandKey(128, reinterpret_cast<const uint8_t*>(salt.data()), schedule) != 0) {
        return std::string();
    }
    size_t length = 3 * text.size() / 4;
    std::vector<uint8_t> buffer(length + 1, 0);
    base64DecodeInto(text, buffer.data());
    static const uint8_t zeroVector[16] = {};
    aesDecryptCbc(schedule, zeroVector, buffer.data(), buffer.data(), length);
    return std::string(reinterpret_cast<const char*>(buffer.data()),
                       strnlen(reinterpret_cast<const char*>(buffer.data()), buffer.size()));
}

std::unique_ptr<Config> Config::createFromFile() const {
    std::string text = getPendingOldText();
    if (text.empty()) return nullptr;
    auto store = std::make_unique<Config>();
    store->readFile(text, true);
    return store;
}

std::string Config::getPendingOldText() const {
    Guard guard(lock);
    return pendingOldText;
}

void Config::clearPendingOldText() {
    Guard guard(lock);
    pendingOldText.clear();
}

uint32_t Config::readUInt(const std::string& text) {
    bool ok = false;
    uint32_t value = parseUInt(text, ok);
    return ok ? value : 0;
}

int32_t Config::readInt(const std::string& text) {
    bool ok = false;
    int32_t value = parseInt(text, ok);
    return ok ? value : 0;
}

bool Config::readBool(const std::string& text) {
    return readUInt(text) != 0;
}

std::pair<int32_t, int32_t> Config::readIntPair(const std::string& text) {
    bool ok = false;
    std::pair<int32_t, int32_t> pair = parseIntPair(text, ok);
    return ok ? pair : std::make_pair(0, 0);
}
