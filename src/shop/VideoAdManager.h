#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/EventDispatcher.h"

class Config;

// One advert of "videoads/videoads.json": its layout and video files, as paths under the data folder.
struct VideoAd {
    std::string name;
    std::string layout;
    std::vector<std::string> files;
};

// What the advert list takes of the running program.
struct VideoAdServices {
    Config* config = nullptr;
    // Whether the device can show video adverts at all.
    std::function<bool()> canShow;
    // Plays the video at a resource path.
    std::function<void(const std::string&)> play;
    // Reads a file of the aspect folder; false when it cannot be read.
    std::function<bool(const std::string&, std::string&)> readAspectFile;
    // Declares a layout (class, name, file).
    std::function<void(const std::string&, const std::string&, const std::string&)> addLayout;
    // The resource path of a data file.
    std::function<std::string(const std::string&)> resourcePath;
};

// The video adverts the game may show, a layout for each, and the settings that govern them. On a
// device that cannot show videos (the desktop) it stays empty and inactive.
class VideoAdManager : public EventListener {
  public:
    static constexpr char kPlayEvent[] = "play_video_ad";

    explicit VideoAdManager(VideoAdServices services);
    ~VideoAdManager() override;

    void load(const std::string& path);
    void rebuildShowElements();
    bool onEvent(Event* event) override;

    const std::map<std::string, VideoAd>& adverts() const { return adverts_; }
    std::map<std::string, std::string> showElements() const;

    // "videoad_" + the name in lower case + "_layout".
    static std::string videoAdLayoutName(const std::string& name);
    // The adverts of the file's text, paths resolved against the file's folder; adverts without a
    // file left out.
    static std::vector<VideoAd> parse(const std::string& path, const std::string& text);

  private:
    bool canShow() const { return services_.canShow && services_.canShow(); }

    VideoAdServices services_;
    std::map<std::string, VideoAd> adverts_;
    mutable std::recursive_mutex lock_;
    std::map<std::string, std::string> showElements_;
};
