#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Gives the localized text of a key.
using TextLookup = std::function<std::string(const std::string& key)>;

// A remaining time as a short text for timers: days and hours, or hours and minutes (with seconds
// when asked; without them the colon carries colour markup with the given RGB colour, opaque on odd
// seconds and transparent on even ones), or minutes and seconds, or seconds. The unit texts are
// "FORMAT_TIME_DAY", "FORMAT_TIME_HOUR", "FORMAT_TIME_MINUTE" and "FORMAT_TIME_SECOND" through
// lookup; the keys themselves when lookup is empty.
std::string formatDuration(uint32_t colour, int64_t seconds, bool withSeconds, const TextLookup& lookup = {});
