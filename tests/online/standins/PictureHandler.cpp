/*
 * Serves pictures from a map keyed by the exact request path; setPicture and answer take the same
 * mutex, so a picture can be replaced while requests are being answered.
 */
#include "online/standins/PictureHandler.h"

namespace standins {

StandInServer::Handler PictureHandler::handler() {
    return [this](const RecordedRequest& request) { return answer(request); };
}

Answer PictureHandler::answer(const RecordedRequest& request) const {
    std::lock_guard<std::mutex> lock(lock_);
    const auto found = pictures_.find(request.path);
    // A held path asked with another method gets 404 too.
    if (request.method != "GET" || found == pictures_.end()) return Answer{404, "no such picture"};
    return Answer{200, found->second, "image/png"};
}

void PictureHandler::setPicture(const std::string& path, const std::string& bytes) {
    std::lock_guard<std::mutex> lock(lock_);
    pictures_[path] = bytes;
}

}  // namespace standins
