/*
 * Runs a minimal application: setup wires the configuration to its files and loads it, and the
 * first update creates the sound and music managers. Later updates save changed settings and
 * advance the music.
 */
#include "app/StandInApplication.h"

#include <GL/glew.h>

#include "kit/ofAppRunner.h"
#include "platform/Device.h"
#include "platform/DeviceConfigFiles.h"
#include "sound/MusicManager.h"
#include "sound/SoundManager.h"

// Constructor and destructor are defined here, where the classes held by unique_ptr are complete.
StandInApplication::StandInApplication() = default;

StandInApplication::~StandInApplication() = default;

void StandInApplication::setUserFolder(const std::string& folder) {
    // getUserFilePath adds its own "/", so trailing ones are dropped; a lone "/" stays.
    userFolder = folder;
    while (userFolder.size() > 1 && userFolder.back() == '/') userFolder.pop_back();
}

void StandInApplication::setup() {
    ofSetFrameRate(60.0f);
    if (gDevice) {
        files = std::make_unique<DeviceConfigFiles>(*gDevice);
        config.setFiles(files.get());
    }
    config.setPath(resourceRoot + "config.txt");
    config.setUserFilePath([this] { return getUserFilePath("config.txt"); });
    config.load();
}

void StandInApplication::update(double& dt) {
    if (config.isDirty()) config.save();
    // A null music marks the first frame.
    if (!music) {
        // The sound factory is installed after set-up, so the lists are read in the first frame.
        sounds = std::make_unique<SoundManager>();
        sounds->readConfig("/sounds/sounds.xml");
        music = std::make_unique<MusicManager>();
        music->readConfig("/sounds/music.xml");
        music->appState() = true;
        music->setPlayList("menu");
    }
    music->update(dt);
}

void StandInApplication::draw() {
    glClearColor(kClearRed / 255.0f, kClearGreen / 255.0f, kClearBlue / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void StandInApplication::onFocusLost() {
    if (config.isDirty()) config.save();
    // The focus can go before the first update has created the sounds.
    if (sounds) sounds->unloadSounds();
}
