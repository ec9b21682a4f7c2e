// Any bytes as the two files of the opened-element records: the records either read them or stay
// empty; what they write then reads back to the same records.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "foundation/Config.h"
#include "game/OpenedElementsManager.h"

#include "support/MemorySaveFiles.h"

namespace {

using fuzzsupport::MemoryFiles;
using fuzzsupport::wellFormedUtf8;

// Names of the main records, then "quest/name" of every quest record, then "quest/" of every quest.
std::set<std::string> contents(const OpenedElementsManager& manager) {
    std::set<std::string> names;
    for (const auto& [name, record] : manager.getMainElements()) {
        if (name.empty() || record == nullptr || record->name != name) __builtin_trap();
        names.insert(name);
    }
    for (const auto& [quest, records] : manager.getQuestElements()) {
        names.insert(quest + "/");
        for (const auto& [name, record] : records) {
            if (name.empty() || record == nullptr || record->name != name) __builtin_trap();
            names.insert(quest + "/" + name);
        }
    }
    return names;
}

void checkVisible(const OpenedElementsManager& manager, bool kidsSafe) {
    size_t adult = 0;
    for (const auto& [name, record] : manager.getMainElements()) adult += record->Adult ? 1 : 0;
    const size_t expected = manager.getMainElements().size() - (kidsSafe ? adult : 0);
    if (manager.getVisibleElements().size() != expected) __builtin_trap();
    for (const auto& [name, record] : manager.getVisibleElements()) {
        auto it = manager.getMainElements().find(name);
        if (it == manager.getMainElements().end() || it->second.get() != record) __builtin_trap();
        if (kidsSafe && record->Adult) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = std::freopen("/dev/null", "w", stdout) != nullptr;
    (void)quiet;
    static Config config;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // Before the first zero byte: the main file; after it: the quest file (both the same without one).
    const size_t zero = bytes.find('\0');
    const std::string mainText = zero == std::string::npos ? bytes : bytes.substr(0, zero);
    const std::string questText = zero == std::string::npos ? bytes : bytes.substr(zero + 1);
    const bool kidsSafe = size % 2 == 1;
    config.setBool("options_kids_safe", kidsSafe);

    MemoryFiles files;
    files.files[OpenedElementsManager::kMainFile] = mainText;
    files.files[OpenedElementsManager::kQuestFile] = questText;
    ProgressServices services;
    services.files = &files;
    services.config = &config;

    OpenedElementsManager manager;
    manager.setServices(services);
    manager.start();
    manager.stop();
    checkVisible(manager, kidsSafe);
    const std::set<std::string> first = contents(manager);

    MemoryFiles again;
    again.files[OpenedElementsManager::kMainFile] = manager.mainFileText();
    again.files[OpenedElementsManager::kQuestFile] = manager.questFileText();
    services.files = &again;
    OpenedElementsManager copy;
    copy.setServices(services);
    copy.start();
    copy.stop();
    checkVisible(copy, kidsSafe);
    // The XML reader takes bytes that are not UTF-8 apart differently on a second reading; only
    // well-formed texts must come back unchanged.
    if (wellFormedUtf8(bytes)) {
        if (contents(copy) != first) __builtin_trap();
        if (copy.mainFileText() != manager.mainFileText()) __builtin_trap();
        if (copy.questFileText() != manager.questFileText()) __builtin_trap();
    }
    copy.refreshVisible();
    checkVisible(copy, kidsSafe);
    return 0;
}
