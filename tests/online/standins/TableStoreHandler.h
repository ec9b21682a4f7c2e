#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "online/standins/StandInServer.h"

namespace standins {

// The cloud table store: a GET of an entity address answers the document last PUT there (404 for
// one it never got), a PUT stores its body and answers 204. A request whose query is not the
// access text is answered 403.
class TableStoreHandler {
  public:
    explicit TableStoreHandler(std::string accessQuery) : accessQuery_(std::move(accessQuery)) {}
    StandInServer::Handler handler();
    Answer answer(const RecordedRequest& request);
    void plant(const std::string& address, const std::string& document);
    // The stored document; empty when there is none.
    std::string stored(const std::string& address) const;

    // An entity document whose properties hold the progress counts and the Base64 text, cut in
    // chunks of at most 30,720 characters.
    static std::string entityWith(const std::string& progress, const std::string& base64Saves);
    struct ZipEntry {
        std::string name;
        std::string data;
        bool link = false;  // marked as a symbolic link to the path in data
    };
    // A zip archive of the entries as given, stored without compression.
    static std::string zipOf(const std::vector<ZipEntry>& entries);

  private:
    std::string accessQuery_;
    mutable std::mutex lock_;
    std::map<std::string, std::string> entities_;
};

}  // namespace standins
