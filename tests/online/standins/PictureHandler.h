#pragma once

#include <map>
#include <mutex>
#include <string>

#include "online/standins/StandInServer.h"

namespace standins {

// The picture server: answers a GET of a path it holds with its bytes as image/png, any other
// path with 404.
class PictureHandler {
  public:
    StandInServer::Handler handler();
    Answer answer(const RecordedRequest& request) const;
    void setPicture(const std::string& path, const std::string& bytes);

  private:
    mutable std::mutex lock_;
    std::map<std::string, std::string> pictures_;
};

}  // namespace standins
