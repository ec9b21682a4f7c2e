// The Application's step that converts the saves of older releases.
#include "app/Application.h"
#include "app/SaveConverter.h"
#include "foundation/Config.h"
#include "platform/Device.h"
#include "sound/MusicManager.h"
#include "sound/SoundManager.h"

namespace {

// Without a device the title's own id is answered, so needsSaveConversion still looks at the
// settings.
std::string runningGameId() {
    return gDevice != nullptr ? gDevice->getGameID() : std::string("ZentriAlto");
}

}  // namespace

// The game id is looked up at each call of the returned function, not when it is made, so a device
// created in between counts.
std::function<bool(const Config&)> saveConversionCheck() {
    return [](const Config& userOnly) { return needsSaveConversion(runningGameId(), userOnly); };
}

// Fills the context with the application's objects and hooks, then calls the free function of the
// same name; the leading "::" is needed because the plain name would find this member again.
void Application::convertSaves(bool restore) {
    SaveConversionContext context;
    context.config = getConfig();
    context.flow = &getGameFlowRef();
    context.goods = getGameFlowRef().getGoods();
    context.loadUserFile = [this](const std::string& name, std::string& text) {
        DeviceSaveFileStore files;
        return files.loadFile(getUserFilePath(name), text);
    };
    context.applySound = [this](bool sound, bool voice, bool music) {
        // The three switches are captured by value, since the task may run after applySound has
        // returned.
        auto apply = [this, sound, voice, music] {
            if (SoundManager* sounds = getSoundManager()) {
                sounds->soundOn = sound;
                sounds->voiceOn = voice;
            }
            if (MusicManager* musics = getMusicManager()) musics->appState() = music;
        };
        // The managers belong to the main thread once the start has made them.
        if (onMainThread()) {
            apply();
        } else {
            handToMainThread(apply);
        }
    };
    context.finishWrites = [] {
        if (gDevice != nullptr) gDevice->finishWrites();
    };
    context.finishWrites = [] {
        if (gDevice != nullptr) gDevice->finishWrites();
    };
    ::convertSaves(context, runningGameId(), restore);
}
