/*
 * Builds the text pieces of an OAuth 1.0a request and sends nothing itself. A signature is the
 * base string run through HMAC-SHA1 under the key made from both secrets, while the header and the
 * nonce are separate helpers for the caller to combine. No state is kept between calls. Because
 * Params is a std::map, pairs come out sorted by raw key and a key can occur only once.
 */
#include "online/social/OAuth1.h"

#include <cstdint>
#include <random>

#include "foundation/Digest.h"
#include "foundation/StringUtils.h"

namespace oauth1 {

std::string baseString(const std::string& method, const std::string& url, const Params& params) {
    std::string joined;
    for (const auto& [key, value] : params) {
        if (!joined.empty()) joined += '&';
        // Encoded here and again as a whole at the return, so the joining "=" and "&" are escaped
        // too and only the two separators of the base string stay bare.
        joined += urlEncode(key) + "=" + urlEncode(value);
    }
    std::string upper = method;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper + "&" + urlEncode(url) + "&" + urlEncode(joined);
}

std::string signingKey(const std::string& consumerSecret, const std::string& tokenSecret) {
    // The "&" stays even with an empty token secret, as in the request made before a token exists.
    return urlEncode(consumerSecret) + "&" + urlEncode(tokenSecret);
}

std::string signature(const std::string& method, const std::string& url, const Params& params,
                      const std::string& consumerSecret, const std::string& tokenSecret) {
    return hmacSha1Base64(baseString(method, url, params), signingKey(consumerSecret, tokenSecret));
}

std::string headerValue(const Params& oauthParams) {
    std::string header = "OAuth ";
    bool first = true;
    for (const auto& [key, value] : oauthParams) {
        if (!first) header += ", ";
        first = false;
        header += urlEncode(key) + "=\"" + urlEncode(value) + "\"";
    }
    return header;
}

std::string makeNonce() {
    std::random_device source;
    static const char digits[] = "0123456789abcdef";
    std::string nonce;
    for (int word = 0; word < 4; ++word) {
        uint32_t bits = source();
        // Takes four bits at a time, lowest first: 0x12345678 adds "87654321".
        for (int i = 0; i < 8; ++i) {
            nonce += digits[bits & 0xF];
            bits >>= 4;
        }
    }
    return nonce;
}

}  // namespace oauth1
