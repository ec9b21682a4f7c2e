#include "online/standins/TableStoreHandler.h"

#include <Poco/Checksum.h>
#include <Poco/URI.h>

#include <cstdint>

namespace standins {

namespace {

void put16(std::string& out, uint32_t value) {
    out += static_cast<char>(value & 0xff);
    out += static_cast<char>((value >> 8) & 0xff);
}

void put32(std::string& out, uint32_t value) {
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}

}  // namespace

StandInServer::Handler TableStoreHandler::handler() {
    return [this](const RecordedRequest& request) { return answer(request); };
}

Answer TableStoreHandler::answer(const RecordedRequest& request) {
    if (request.query != accessQuery_) return Answer{403, "access refused"};
    // The client may send the address's quotes, brackets and comma percent-encoded.
    std::string address;
    Poco::URI::decode(request.path, address);
    std::lock_guard<std::mutex> guard(lock_);
    if (request.method == "PUT") {
        entities_[address] = request.body;
        return Answer{204, ""};
    }
    const auto found = entities_.find(address);
    if (request.method != "GET" || found == entities_.end()) return Answer{404, "no such entity"};
    return Answer{200, found->second, "application/atom+xml"};
}

void TableStoreHandler::plant(const std::string& address, const std::string& document) {
    std::lock_guard<std::mutex> guard(lock_);
    entities_[address] = document;
}

std::string TableStoreHandler::stored(const std::string& address) const {
    std::lock_guard<std::mutex> guard(lock_);
    const auto found = entities_.find(address);
    return found == entities_.end() ? std::string() : found->second;
}

std::string TableStoreHandler::entityWith(const std::string& progress, const std::string& base64Saves) {
    std::string chunks;
    for (size_t start = 0, n = 0; start < base64Saves.size(); start += 30720, ++n) {
        const std::string name = n == 0 ? std::string("d:save") : "d:save" + std::to_string(n);
        chunks += "<" + name + ">" + base64Saves.substr(start, 30720) + "</" + name + ">";
    }
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><entry><content type=\"application/xml\"><m:properties>"
           "<d:PartitionKey>7</d:PartitionKey><d:progress>" +
           progress + "</d:progress><d:quests>2</d:quests><d:puzzles>3</d:puzzles>" + chunks +
           "</m:properties></content></entry>";
}

std::string TableStoreHandler::zipOf(const std::vector<ZipEntry>& entries) {
    std::string local;
    std::string central;
    for (const ZipEntry& entry : entries) {
        Poco::Checksum crc(Poco::Checksum::TYPE_CRC32);
        crc.update(entry.data.data(), static_cast<unsigned>(entry.data.size()));
        const uint32_t offset = static_cast<uint32_t>(local.size());
        const uint32_t size = static_cast<uint32_t>(entry.data.size());
        const uint32_t nameLength = static_cast<uint32_t>(entry.name.size());
        put32(local, 0x04034b50);
        put16(local, 10);  // version needed
        put16(local, 0);   // flags
        put16(local, 0);   // stored
        put16(local, 0);
        put16(local, 0x21);  // 1980-01-01
        put32(local, crc.checksum());
        put32(local, size);
        put32(local, size);
        put16(local, nameLength);
        put16(local, 0);
        local += entry.name + entry.data;

        put32(central, 0x02014b50);
        put16(central, 0x0314);  // made on unix
        put16(central, 10);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0x21);
        put32(central, crc.checksum());
        put32(central, size);
        put32(central, size);
        put16(central, nameLength);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        const bool folder = !entry.name.empty() && entry.name.back() == '/';
        const uint32_t mode = entry.link ? 0120777 : folder ? 040755 : 0100644;
        put32(central, (mode << 16) | (folder ? 0x10 : 0));
        put32(central, offset);
        central += entry.name;
    }
    std::string archive = local + central;
    put32(archive, 0x06054b50);
    put16(archive, 0);
    put16(archive, 0);
    put16(archive, static_cast<uint32_t>(entries.size()));
    put16(archive, static_cast<uint32_t>(entries.size()));
    put32(archive, static_cast<uint32_t>(central.size()));
    put32(archive, static_cast<uint32_t>(local.size()));
    put16(archive, 0);
    return archive;
}

}  // namespace standins
