/*
 * Turns the packed saves into an Atom entry and back, without sending anything itself. For an
 * upload the user id gives the keys, the keys give the address, and buildEntity joins the fields
 * and the Base64 chunks into one document. For a download readEntity collects the counts and
 * chunks, and decodeBase64 restores the archive's bytes. Both readers answer unusable input with
 * an empty optional.
 */
#include "online/CloudEntity.h"

#include <tinyxml.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "foundation/Base64.h"

namespace cloud {

namespace {

const std::string kDataNs = "http://schemas.microsoft.com/ado/2007/08/dataservices";
const std::string kMetaNs = "http://schemas.microsoft.com/ado/2007/08/dataservices/metadata";
const std::string kAtomNs = "http://www.w3.org/2005/Atom";

std::string blanks(size_t count) { return std::string(count, ' '); }

// Text as XML character data: "&", "<" and ">" as their references.
std::string escaped(const std::string& text) {
    // Quotes pass unchanged, so the result belongs between tags and not in an attribute value. The
    // input must be raw text: an "&" that already begins a reference is escaped once more.
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else out += c;
    }
    return out;
}

// Only the text is escaped; the name goes into both tags as it is and must be a valid XML name.
std::string element(const std::string& name, const std::string& text) {
    return "<" + name + ">" + escaped(text) + "</" + name + ">";
}

// A missing element and an empty one both give null, so callers need one test. The pointer belongs
// to the parsed document and must not outlive it.
const char* textOf(const TiXmlElement* parent, const std::string& name) {
    const TiXmlElement* child = parent->FirstChildElement(name.c_str());
    if (child == nullptr) return nullptr;
    const char* text = child->GetText();
    return text != nullptr && *text != '\0' ? text : nullptr;
}

// A decimal count of at most 2^31 - 1; nothing for any other text.
std::optional<int32_t> countOf(const char* text) {
    // strtoul would accept leading blanks and a sign, so the first character must be a digit: "-1"
    // and " 5" are refused here, "12a" and "2147483648" below.
    if (text == nullptr || *text < '0' || *text > '9') return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 10);
    if (errno != 0 || *end != '\0' || value > 0x7fffffffUL) return std::nullopt;
    return static_cast<int32_t>(value);
}

}  // namespace

std::string titleId(const std::string& gameId) {
    return gameId == "ZentriAltoPlanet" ? std::string("ZentriAlto") : gameId;
}

// "ZentriAltoPlanet" and "ZentriAlto" both give "ZentriAltoFacebookSaves".
std::string tableName(const std::string& gameId) { return titleId(gameId) + "FacebookSaves"; }

bool isNetworkUserId(const std::string& userId) {
    if (userId.empty() || userId.size() > kMaxUserIdLength) return false;
    for (char c : userId)
        if (c < '0' || c > '9') return false;
    return true;
}

Keys keysOf(const std::string& userId) {
    // "1234567" gives partition "7" and row "1234567". The empty id is handled apart because
    // size() - 1 would wrap and substr would throw.
    return Keys{userId.empty() ? std::string() : userId.substr(userId.size() - 1), userId};
}

std::string entityAddress(const std::string& table, const Keys& keys) {
    // The keys are neither quoted nor encoded, so they must come from an id that passed
    // isNetworkUserId; an apostrophe would end the key early.
    return "/" + table + "(PartitionKey='" + keys.partition + "',RowKey='" + keys.row + "')";
}

std::string saveChunks(const std::string& base64) {
    std::string properties;
    // 70000 characters give d:save and d:save1 with 30720 each and d:save2 with 8560. Empty text
    // gives no property at all, which readEntity later reports as hasSave false.
    for (size_t start = 0, n = 0; start < base64.size(); start += kChunkLength, ++n) {
        const std::string name = n == 0 ? std::string("d:save") : "d:save" + std::to_string(n);
        properties += element(name, base64.substr(start, kChunkLength));
    }
    return properties;
}

std::string buildEntity(const std::string& host, const std::string& address, const EntityFields& fields) {
    std::string properties = element("d:PartitionKey", fields.keys.partition) + element("d:RowKey", fields.keys.row) +
                             "<d:Timestamp m:type=\"Edm.DateTime\">0001-01-01T00:00:00</d:Timestamp>" +
                             element("d:version", fields.version) +
                             element("d:progress", std::to_string(fields.progress.main)) +
                             element("d:quests", std::to_string(fields.progress.quests)) +
                             element("d:puzzles", std::to_string(fields.progress.puzzles)) +
                             saveChunks(fields.base64Saves) + element("d:platform", fields.platform);
    // Only the id and the properties vary between uploads; the updated and Timestamp values are
    // constants and do not tell when a copy was made.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>" + blanks(17) + "<entry xmlns:d=\"" + kDataNs + "\"" +
           blanks(24) + "xmlns:m=\"" + kMetaNs + "\"" + blanks(24) + "xmlns=\"" + kAtomNs + "\">" + blanks(21) +
           "<title />" + blanks(21) + "<author><name /></author>" + blanks(21) +
           "<updated>2013-05-08T10:52:33.7618995Z</updated>" + blanks(21) + "<id>http://" + escaped(host) +
           escaped(address) + "</id>" + blanks(21) + "<content type=\"application/xml\">" + blanks(25) + "<m:properties>" +
           properties + "</m:properties>" + blanks(21) + "</content>" + blanks(17) + "</entry>";
}

std::string httpDate(std::time_t when) {
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm utc{};
    // A time whose year does not fit into tm gives an empty date.
    if (gmtime_r(&when, &utc) == nullptr) return {};
    char text[40];
    // tm counts years from 1900 and months from 0, so tm_year 114 with tm_mon 2 prints "Mar 2014".
    // The name tables avoid strftime, whose names follow the locale.
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[utc.tm_wday % 7], utc.tm_mday,
                  kMonths[utc.tm_mon % 12], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

std::map<std::string, std::string> buildHeaders(const std::string& host, size_t bodyLength, std::time_t now) {
    std::map<std::string, std::string> headers = {
        {"DataServiceVersion", "1.0;NetFx"},
        {"MaxDataServiceVersion", "2.0;NetFx"},
        {"x-ms-version", "2012-02-12"},
        {"x-ms-date", httpDate(now)},
        {"Accept", "application/atom+xml,application/xml"},
        {"Accept-Charset", "UTF-8"},
        {"Content-Type", "application/atom+xml"},
        {"Host", host},
        {"If-None-Match", ""},
    };
    // A request without a body, such as the download, carries no length header.
    if (bodyLength != 0) headers["Content-Length"] = std::to_string(bodyLength);
    return headers;
}

std::optional<DownloadedEntity> readEntity(const std::string& body) {
    // Parse gets a C string and would stop at the first zero byte, taking a cut document for the
    // whole answer.
    if (body.find('\0') != std::string::npos) return std::nullopt;
    TiXmlDocument document;
    // No row and column kept for each node: the answer is the same, the parse quicker.
    document.SetTabSize(0);
    document.Parse(body.c_str());
    const TiXmlElement* root = document.RootElement();
    if (document.Error() || root == nullptr) return std::nullopt;
    const TiXmlElement* content = root->FirstChildElement("content");
    const TiXmlElement* properties = content != nullptr ? content->FirstChildElement("m:properties") : nullptr;
    if (properties == nullptr) return std::nullopt;
    // The main count is required; a missing or malformed quest or puzzle count only becomes -1.
    const std::optional<int32_t> progress = countOf(textOf(properties, "d:progress"));
    if (!progress) return std::nullopt;
    DownloadedEntity entity;
    entity.progress = {*progress, countOf(textOf(properties, "d:quests")).value_or(-1),
                       countOf(textOf(properties, "d:puzzles")).value_or(-1)};
    // Presence is tested apart from the text: an empty d:save sets hasSave yet adds no chunk.
    entity.hasSave = properties->FirstChildElement("d:save") != nullptr;
    // Joins in number order, whatever the order in the document, and stops at the first gap: with
    // d:save, d:save1 and d:save3 only the first two are joined.
    for (size_t n = 0;; ++n) {
        const char* chunk = textOf(properties, n == 0 ? std::string("d:save") : "d:save" + std::to_string(n));
        if (chunk == nullptr) break;
        entity.base64Saves += chunk;
    }
    return entity;
}

std::optional<std::string> decodeBase64(const std::string& text) {
    if (text.size() % 4 != 0) return std::nullopt;
    static const std::array<bool, 256> kInAlphabet = [] {
        std::array<bool, 256> in{};
        for (const char c : std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"))
            in[static_cast<unsigned char>(c)] = true;
        return in;
    }();
    // At most two "=", and only at the end.
    size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
    // Everything before the padding must be in the alphabet, so line breaks and a "=" in the
    // middle are refused.
    const size_t letters = text.size() - padding;
    for (size_t i = 0; i < letters; ++i)
        if (!kInAlphabet[static_cast<unsigned char>(text[i])]) return std::nullopt;
    // Eight characters ending in "==" get a buffer of 7 bytes, cut afterwards to 6 - 2 = 4.
    std::string bytes(3 * text.size() / 4 + 1, '\0');
    base64DecodeInto(text, reinterpret_cast<uint8_t*>(bytes.data()));
    bytes.resize(3 * text.size() / 4 - padding);
    return bytes;
}

}  // namespace cloud
