// What the program keeps on disk, read back the way a new start reads it: through the device.
#pragma once

#include <filesystem>
#include <set>
#include <string>

#include "foundation/JsonDocument.h"
#include "foundation/XmlValues.h"
#include "platform/linux/LinuxDevice.h"

#include <tinyxml.h>

// The opened elements of every game save under the folder, as "save file: element".
inline std::set<std::string> openedElements(const std::filesystem::path& folder) {
    std::set<std::string> opened;
    std::error_code ec;
    if (!std::filesystem::exists(folder, ec)) return opened;
    LinuxDevice device;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".xml" || name.find("_save") == std::string::npos) continue;
        std::string text;
        if (!device.loadFile(entry.path().string(), text)) continue;
        TiXmlDocument document;
        document.Parse(text.c_str());
        const TiXmlElement* root = document.RootElement();
        if (root == nullptr || std::string(root->Value()) != "Save") continue;
        const TiXmlElement* list = root->FirstChildElement("ElementList");
        for (const TiXmlElement* e = list != nullptr ? list->FirstChildElement("Element") : nullptr; e != nullptr;
             e = e->NextSiblingElement("Element"))
            if (getXmlInt(e, "count", 0) != 0) opened.insert(name + ": " + getXmlString(e, "name"));
    }
    return opened;
}

// Every file the program keeps reads back through the device and parses as what it is; the
// complaints, one a line.
inline std::string unreadableSaves(const std::filesystem::path& folder) {
    std::string complaints;
    LinuxDevice device;
    std::error_code ec;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec)) {
        if (!entry.is_regular_file()) continue;
        const std::filesystem::path& path = entry.path();
        std::string text;
        if (!device.loadFile(path.string(), text)) {
            complaints += path.string() + ": does not read back\n";
            continue;
        }
        if (path.extension() == ".xml") {
            TiXmlDocument document;
            document.Parse(text.c_str());
            if (document.Error() || document.RootElement() == nullptr)
                complaints += path.string() + ": " + document.ErrorDesc() + "\n";
        } else if (path.extension() == ".json") {
            JsonDocument document(text);
            if (document.root() == nullptr) complaints += path.string() + ": not JSON\n";
        }
    }
    return complaints;
}

// The per-user folder as a start whose player gave a name leaves it: the player list names that
// player, active, beside "default". Whether the list was written.
inline bool holdNamedPlayer(const std::filesystem::path& folder, const std::string& name) {
    std::error_code ec;
    std::filesystem::create_directories(folder / name, ec);
    LinuxDevice device;
    return device.saveFile(
        (folder / "profile.json").string(),
        "{ \"active\" : \"" + name + "\", \"users\" : [ \"default\", \"" + name + "\" ] }");
}
