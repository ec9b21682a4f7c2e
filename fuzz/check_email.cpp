// The game server's "check_email" answer of any bytes: the result is 0, 1 or -1; only a grant
// completes the bonus, and the once-per-installation flag is set exactly when it completes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/Config.h"
#include "online/BonusHandlerSubscribe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int status = data[0] & 1 ? 200 : 500 + data[0] % 7;
    const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    for (bool granted : {false, true}) {
        Config config;
        config.setBool(BonusHandlerSubscribe::kGrantedKey, granted);
        config.setString("shop_bonus_1_state", "check");
        std::string text;
        const int32_t result = BonusHandlerSubscribe::judgeAnswer(status, body, config, "shop_bonus_1", 5, text);
        const std::string state = config.getString("shop_bonus_1_state");
        if (result != 0 && result != 1 && result != -1) std::abort();
        if (result == 1 && (state != "check" || config.getBool(BonusHandlerSubscribe::kGrantedKey) != granted))
            std::abort();
        if (result != 1 && (state != "completed" || !config.getBool(BonusHandlerSubscribe::kGrantedKey))) std::abort();
        if (result == 0 && granted) std::abort();
    }
    return 0;
}
