// "statistics.xml" over any bytes: what reads back saves and reads again to the same records once
// it has been saved (the reader condenses white space, so a hand-made file may change at its first
// save, never after).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "online/StatisticsManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto loaded = StatisticsManager::fromXml(text);
    const auto records = StatisticsManager::fromXml(StatisticsManager::toXml(loaded));
    if (records.size() != loaded.size()) std::abort();
    const auto again = StatisticsManager::fromXml(StatisticsManager::toXml(records));
    if (again.size() != records.size()) std::abort();
    for (size_t i = 0; i < records.size(); ++i) {
        if (again[i].action != records[i].action || again[i].ids != records[i].ids ||
            again[i].values != records[i].values || again[i].method != records[i].method)
            std::abort();
    }
    return 0;
}
