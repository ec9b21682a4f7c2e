/*
 * Connects a localization to the device: file reads and language lists are asked for at each call,
 * while game id and platform are copied once.
 */
#include "platform/DeviceLocalization.h"

#include "platform/Device.h"

LocalizationHost localizationHostFor(Device& device) {
    LocalizationHost host;
    Device* source = &device;
    host.readFile = [source](const std::string& path, std::string& text) {
        return source->readFile(path, text);
    };
    host.preferredLanguages = [source] { return source->getPreferredLanguages(); };
    host.gameId = device.getGameID();
    host.platform = device.getPlatform();
    return host;
}
