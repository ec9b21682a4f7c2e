// Request heads of any bytes reaching the login listener: only a GET of its path whose "state"
// field is the login's state is taken, and then its fields hold that state.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "online/social/LoginBrowser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string head(reinterpret_cast<const char*>(data), size);
    QueryFields query;
    const RedirectVerdict verdict = judgeRedirectRequest(head, "/cb", "0123456789abcdef", query);
    if (verdict == RedirectVerdict::Accepted) {
        if (head.rfind("GET /cb", 0) != 0) std::abort();
        auto state = query.find("state");
        if (state == query.end() || state->second != "0123456789abcdef") std::abort();
    } else if (!query.empty()) {
        std::abort();
    }
    // An empty expected state takes nothing.
    if (judgeRedirectRequest(head, "/cb", "", query) == RedirectVerdict::Accepted) std::abort();
    return 0;
}
