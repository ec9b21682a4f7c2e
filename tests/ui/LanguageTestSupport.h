// Languages made for a test from a few string entries; each is the current language while it lives.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "foundation/Localization.h"

using TextEntries = std::map<std::string, std::string>;

// A string file holding the entries.
inline std::string stringFileOf(const TextEntries& entries) {
    std::string xml = "<Localization>";
    for (const auto& [name, value] : entries) xml += "<String name=\"" + name + "\">" + value + "</String>";
    xml += "</Localization>";
    return xml;
}

// A language loaded through the host; while it lives it is the current one, then the one before is.
class CurrentLanguage {
  public:
    CurrentLanguage(const std::string& root, const std::string& language, LocalizationHost host)
        : localization_(root, language, std::move(host)), previous_(gLocalization) {
        CharacterSet glyphs;
        localization_.loadLanguage(glyphs, language);
        gLocalization = &localization_;
    }
    ~CurrentLanguage() { gLocalization = previous_; }
    CurrentLanguage(const CurrentLanguage&) = delete;
    CurrentLanguage& operator=(const CurrentLanguage&) = delete;

    Localization& get() { return localization_; }

  private:
    Localization localization_;
    Localization* previous_;
};

// "EN" of the memory fixture, whose interface strings are the entries; it has no other file.
class InterfaceTexts : public CurrentLanguage {
  public:
    explicit InterfaceTexts(const TextEntries& entries)
        : CurrentLanguage(std::string(ZENTRI_FIXTURES_DIR) + "/localization/memory", "EN", hostFor(entries)) {}

  private:
    static LocalizationHost hostFor(const TextEntries& entries) {
        LocalizationHost host;
        host.readFile = [xml = stringFileOf(entries)](const std::string& path, std::string& text) {
            if (path.find("interface.xml") == std::string::npos) return false;
            text = xml;
            return true;
        };
        return host;
    }
};

// A language of the bundled data with its own alphabet, every string file of it holding the entries.
class AlphabetTexts : public CurrentLanguage {
  public:
    AlphabetTexts(const std::string& language, const TextEntries& entries)
        : CurrentLanguage(std::string(ZENTRI_DATA_DIR) + "/localization", language, hostFor(entries)) {}

  private:
    static LocalizationHost hostFor(const TextEntries& entries) {
        LocalizationHost host;
        host.readFile = [xml = stringFileOf(entries)](const std::string& path, std::string& text) {
            if (path.find("alphabet.xml") != std::string::npos) return readLocalTextFile(path, text);
            text = xml;
            return true;
        };
        return host;
    }
};
