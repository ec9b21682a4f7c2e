/*
 * Splits a number of seconds by division and remainder, fetches the unit texts through the lookup
 * and picks one of five layouts from the largest non-zero part and the withSeconds flag.
 */
#include "foundation/DurationText.h"

#include "kit/ofUtils.h"

std::string formatDuration(uint32_t colour, int64_t seconds, bool withSeconds, const TextLookup& lookup) {
    auto unit = [&lookup](const char* key) { return lookup ? lookup(key) : std::string(key); };
    // 93784 gives 1 day, 2 hours, 3 minutes and 4 seconds; the day layout then shows just the
    // first two.
    const long long days = seconds / 86400;
    const long long hours = seconds % 86400 / 3600;
    const long long minutes = seconds % 3600 / 60;
    const long long secs = seconds % 60;
    // The top byte of colour is dropped and replaced by an alpha from the parity of the total:
    // 0x00FF8800 becomes 0xFFFF8800 at 3725 seconds and stays 0x00FF8800 at 3724.
    const uint32_t colon = (colour & 0x00FFFFFFu) | (seconds % 2 != 0 ? 0xFF000000u : 0u);

    const std::string day = unit("FORMAT_TIME_DAY");
    const std::string hour = unit("FORMAT_TIME_HOUR");
    const std::string minute = unit("FORMAT_TIME_MINUTE");
    const std::string second = unit("FORMAT_TIME_SECOND");
    if (days != 0) return stringFormat("%lld%s %lld%s", days, day.c_str(), hours, hour.c_str());
    if (hours == 0 && minutes != 0) {
        return stringFormat("%lld%s %lld%s", minutes, minute.c_str(), secs, second.c_str());
    }
    if (hours == 0) return stringFormat("%lld%s", secs, second.c_str());
    // 3725 seconds give 1, 02 and 05 here; the colon layout below leaves the minutes unpadded, as
    // 1 and 2.
    if (withSeconds) {
        return stringFormat("%lld%s %02lld%s %02lld%s", hours, hour.c_str(), minutes, minute.c_str(), secs,
                            second.c_str());
    }
    return stringFormat("%lld%s{{color=%08x}}:{{/color}}%lld%s", hours, hour.c_str(), colon, minutes,
                        minute.c_str());
}
