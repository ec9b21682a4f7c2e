/*
 * Plays a list of timed pictures and starts the game's loading on a second thread at the first
 * update. The constructor reads the pictures, refresh moves them into a widget tree and begins the
 * show, and update steps through it. After the last picture, update waits for the worker, the
 * time-out and the set-up queue, then hides the screen. The worker tells the main thread that it
 * is done through one atomic flag.
 */
#include "app/WinSplash.h"

#include <tinyxml.h>

#include "app/Application.h"
#include "foundation/ObjectFactory.h"
#include "foundation/XmlValues.h"
#include "graphics/ScreenScaler.h"
#include "kit/ofGraphics.h"
#include "ui/UiHost.h"
#include "ui/widgets/JImage.h"

namespace {

const ObjectFactory::Registration registration("WinSplash", &ObjectFactory::make<WinSplash>);

// The Application as the splash sees it.
class ApplicationSplashHost : public WinSplash::Host {
  public:
    void startGame() override {
        if (gApplication != nullptr) gApplication->startGame();
    }
    // Without an Application the queue counts as empty, so it cannot hold the splash open.
    bool isSetupQueueEmpty() override { return gApplication == nullptr || gApplication->isEmpty(); }
    void onStartFinished() override {
        if (gApplication != nullptr) gApplication->setFinished(false);
    }
};

ApplicationSplashHost g_applicationHost;

}  // namespace

WinSplash::WinSplash() {
    readPictures();
}

WinSplash::~WinSplash() {
    // The worker calls host() and writes startFinished_, so it must end before the members are
    // destroyed.
    waitForThread(false);
    // Until refresh hands them to the widget tree the pictures belong to this object; afterwards
    // they are left to the tree.
    if (!picturesAdopted_) {
        for (auto& picture : pictures_) delete picture.first;
    }
}

WinSplash::Host* WinSplash::host() const {
    return host_ != nullptr ? host_ : &g_applicationHost;
}

void WinSplash::readPictures() {
    const UiHost& ui = uiHost();
    std::string text;
    ui.readDataFile(ui.getResourcePath("data/splash.xml"), text);
    TiXmlDocument document;
    // With no readable list there are no pictures: refresh leaves playing_ false and update goes
    // straight to waiting for the start.
    if (!parseXmlDocument(&document, text)) return;
    const TiXmlElement* root = document.RootElement();
    if (root == nullptr) return;
    for (const TiXmlElement* entry = root->FirstChildElement("Splash"); entry != nullptr;
         entry = entry->NextSiblingElement("Splash")) {
        // Seconds become milliseconds: "2.5" gives 2500, a missing attribute 1000.
        const double duration = static_cast<double>(getXmlFloat(entry, "time", 1.0f)) * 1000.0;
        const std::string path = getXmlString(entry, "path");
        if (path.empty()) continue;
        TiXmlElement description("Image");
        description.SetAttribute("name", "splash");
        description.SetAttribute("image", "/" + path);
        auto* picture = new JImage();
        picture->load("", &description);
        pictures_.emplace_back(picture, duration);
    }
}

void WinSplash::load(const std::string& file, const TiXmlElement* element) {
    Layout::load(file, element);
    // The present value, turned back into seconds, is the default, so an element without "timeout"
    // keeps 5000.
    if (element != nullptr) timeout_ = static_cast<double>(getXmlFloat(element, "timeout", static_cast<float>(timeout_ / 1000.0))) * 1000.0;
}

void WinSplash::showPicture(size_t index, bool visible) {
    // update passes an index one past the end when the last picture goes; the check makes that a
    // no-op.
    if (index < pictures_.size()) pictures_[index].first->setVisible(visible);
}

void WinSplash::refresh() {
    Layout::refresh();
    if (findChild("root", false) == nullptr && !pictures_.empty() && !picturesAdopted_) {
        auto* root = new Widget("root");
        root->setOwned(true);
        for (auto& picture : pictures_) {
            picture.first->setOwned(true);
            root->addChild(picture.first, 0, false);
            picture.first->setVisible(false);
        }
        picturesAdopted_ = true;
        root->refresh();
        root->activate();
        addChild(root, 65535, true);
        playing_ = true;
        current_ = 0;
        showPicture(0, true);
    } else {
        playing_ = false;
    }
}

WinSplash::State WinSplash::getState() const {
    if (playing_) return kPlaying;
    if (!workerStarted_) return kPicturesDone;
    return startFinished_.load() ? kStarted : kStarting;
}

void WinSplash::update(double& dt) {
    Layout::update(dt);
    elapsed_ += dt;
    // The start loads while the pictures show.
    if (!workerStarted_) {
        // Set once and never cleared, so later updates cannot start a second worker.
        workerStarted_ = true;
        startThread(true, true);
    }
    if (playing_) {
        if (current_ >= pictures_.size()) {
            playing_ = false;
        } else if (pictures_[current_].second <= elapsed_) {
            // Each picture is timed from zero. With times of 2 s and 3 s the first goes at 2000
            // and the second 3000 later; the time-out then counts from that last reset.
            elapsed_ = 0.0;
            showPicture(current_, false);
            ++current_;
            showPicture(current_, true);
        }
        return;
    }
    if (startFinished_.load() && timeout_ <= elapsed_ && host()->isSetupQueueEmpty()) setVisible(false);
}

void WinSplash::draw() {
    ofSetColorARGB(0xFFFFFFFFu);
    ofPushMatrix();
    const ScreenScaler& scaler = ScreenScaler::instance();
    // Moving before scaling keeps the offsets in window units, not multiplied by fitScale.
    ofTranslate(static_cast<float>(scaler.offsetX), static_cast<float>(scaler.offsetY), 0.0f);
    ofScale(scaler.fitScale, scaler.fitScale, 1.0f);
    Layout::draw();
    ofPopMatrix();
}

void WinSplash::threadedFunction() {
    host()->startGame();
    finishLoading();
    // Raised last, so a main thread that reads true also sees what startGame and onStartFinished
    // wrote.
    startFinished_ = true;
}

void WinSplash::finishLoading() {
    host()->onStartFinished();
    stopThread();
}
