// What the program keeps on disk, read back the way a new start reads it: through the device.
#pragma once

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "foundation/JsonDocument.h"
#include "foundation/XmlValues.h"
#include "game/AchievementRules.h"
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

// The saves of a player's folder: its files that end in ".xml", ".json" or ".txt" (what is being
// written has another ending until it is renamed into place).
inline bool isSaveFile(const std::filesystem::path& path) {
    const std::string ending = path.extension().string();
    return ending == ".xml" || ending == ".json" || ending == ".txt";
}

// Everything in the saves under the folder that a player's progress never takes back, one text
// each: every save file ("file: name"), every opened element ("save file: element"), every done
// achievement that is not made again and again, every tutorial finished and every artifact
// assembled.
inline std::set<std::string> progressFacts(const std::filesystem::path& folder) {
    std::set<std::string> facts = openedElements(folder);
    std::error_code ec;
    if (!std::filesystem::exists(folder, ec)) return facts;
    LinuxDevice device;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec)) {
        if (!entry.is_regular_file() || !isSaveFile(entry.path())) continue;
        const std::string name = std::filesystem::relative(entry.path(), folder, ec).string();
        facts.insert("file: " + name);
        std::string text;
        if (!device.loadFile(entry.path().string(), text)) continue;
        const std::string file = entry.path().filename().string();
        if (file == "artifacts_save.txt") {
            std::istringstream lines(text);
            std::string id, state;
            for (std::string line; std::getline(lines, line);) {
                std::istringstream words(line);
                if (words >> id >> state && state == "opened") facts.insert(file + ": assembled " + id);
            }
            continue;
        }
        if (file != "achievements_save.xml" && file != "tutorials_save.xml") continue;
        TiXmlDocument document;
        document.Parse(text.c_str());
        const TiXmlElement* root = document.RootElement();
        for (const TiXmlElement* e = root != nullptr ? root->FirstChildElement() : nullptr; e != nullptr;
             e = e->NextSiblingElement()) {
            if (file == "tutorials_save.xml") {
                if (getXmlInt(e, "complete", 0) != 0)
                    facts.insert(file + ": finished " + getXmlString(e, "id"));
                continue;
            }
            const std::string id = getXmlString(e, "openfeintid");
            const auto& again = achievement_rules::kRepeatable;
            if (getXmlInt(e, "done", 0) != 0 && std::find(again.begin(), again.end(), id) == again.end())
                facts.insert(file + ": done " + id);
        }
    }
    return facts;
}

// The save files lying in the folder itself, beside the players' folders, one a line: every
// save belongs in the active player's folder.
inline std::string looseSaves(const std::filesystem::path& folder) {
    std::string loose;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file() && isSaveFile(entry.path()) && entry.path().filename() != "profile.json")
            loose += entry.path().filename().string() + "\n";
    return loose;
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
