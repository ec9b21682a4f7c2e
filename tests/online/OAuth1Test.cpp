/*
 * Checks OAuth 1.0 request signing against results obtained in other ways: the worked example of
 * RFC 5849, the openssl program and the separate signer in standins::MicroblogHandler. Further
 * tests fix the base string, the form of the nonce and the Authorization header, whose signature
 * is computed again from the parameters it has to cover. The comparison with openssl runs a shell
 * command, so it needs openssl, base64 and a temporary directory it can write to.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>

#include "online/social/OAuth1.h"
#include "online/social/TwitterHandler.h"
#include "online/standins/SocialHandlers.h"

namespace {

// Base64 of the HMAC-SHA1 as the openssl program computes it.
std::string opensslHmacSha1(const std::string& text, const std::string& key) {
    // The process id in the name keeps test processes running side by side from overwriting each
    // other's input.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("zentri-hmac-" + std::to_string(::getpid()) + ".txt"))
                                 .string();
    // The stream is a temporary, closed at the end of this statement, so the whole text is in the
    // file before openssl opens it.
    std::ofstream(path, std::ios::binary) << text;
    // The signing key contains the ampersand that joins the two secrets, which the shell would
    // take for an operator. In hex the key is digits and letters only; the ampersand becomes 26.
    std::string keyHex;
    static const char hex[] = "0123456789abcdef";
    // The bytes are taken as unsigned so that one above 127 does not shift to a negative index
    // into the digits.
    for (unsigned char c : key) {
        keyHex += hex[c >> 4];
        keyHex += hex[c & 15];
    }
    const std::string command =
        "openssl dgst -sha1 -mac HMAC -macopt hexkey:" + keyHex + " -binary " + path + " | base64 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    char buffer[128] = {};
    std::string out;
    if (pipe != nullptr) {
        // One line is enough: the 20 bytes of an HMAC-SHA1 make 28 base64 characters. If the
        // command yields nothing, the result stays empty and the caller's comparison fails.
        if (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out = buffer;
        ::pclose(pipe);
    }
    std::filesystem::remove(path);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

}  // namespace

// The worked example of RFC 5849, section 1.2.
TEST(OAuth1, SignsTheWorkedExampleOfTheRfc) {
    const oauth1::Params params = {
        {"file", "vacation.jpg"},           {"size", "original"},
        {"oauth_consumer_key", "dpx95u4j0o4d8s18"}, {"oauth_token", "nnpp935s01sl7vtp"},
        {"oauth_signature_method", "HMAC-SHA1"},    {"oauth_timestamp", "1191242096"},
        {"oauth_nonce", "kllo9940pd9333jh"},        {"oauth_version", "1.0"},
    };
    // The parameters are sorted by name, so size, given second above, comes last. Their own
    // separators are encoded once more, = as %3D and the ampersand as %26, which leaves bare
    // ampersands only between method, address and parameters.
    EXPECT_EQ(oauth1::baseString("GET", "http://photos.example.net/photos", params),
              "GET&http%3A%2F%2Fphotos.example.net%2Fphotos&file%3Dvacation.jpg%26oauth_consumer_key%3Ddpx95u4j0o4d8s18"
              "%26oauth_nonce%3Dkllo9940pd9333jh%26oauth_signature_method%3DHMAC-SHA1%26oauth_timestamp%3D1191242096"
              "%26oauth_token%3Dnnpp935s01sl7vtp%26oauth_version%3D1.0%26size%3Doriginal");
    EXPECT_EQ(oauth1::signature("GET", "http://photos.example.net/photos", params, "kd94hf93k423kf44",
                                "pfkkdhi9sl3r4s00"),
              "tR3+Ty81lMeYAr/Fid0kMTYa/WM=");
}

TEST(OAuth1, SignaturesMatchOpensslOnRandomBaseStrings) {
    // The fixed seed makes the engine deliver the same numbers on each run, so a failing round can
    // be repeated.
    std::mt19937 random(51);
    // Zero is left out, but any other byte may turn up, including sequences that are not valid
    // UTF-8. The encoding has to work on bytes, not on characters.
    std::uniform_int_distribution<int> byte(1, 255);
    std::uniform_int_distribution<int> length(0, 200);
    for (int round = 0; round < 12; ++round) {
        oauth1::Params params;
        std::string value;
        for (int i = length(random); i > 0; --i) value += static_cast<char>(byte(random));
        params["v"] = value;
        params["oauth_nonce"] = std::to_string(round);
        std::string consumer, token;
        // The secrets grow with the round, the consumer's from 1 to 12 bytes and the token's from
        // 0 to 77. Round 0 thus covers an empty token secret. From round 8 on the key has at least
        // 9 + 1 + 56 = 66 bytes, more than the 64-byte block of SHA-1, and HMAC then hashes the
        // key before using it.
        for (int i = 1 + round; i > 0; --i) consumer += static_cast<char>(byte(random));
        for (int i = round * 7; i > 0; --i) token += static_cast<char>(byte(random));
        const std::string base = oauth1::baseString("POST", "http://127.0.0.1:8080/p", params);
        EXPECT_EQ(oauth1::signature("POST", "http://127.0.0.1:8080/p", params, consumer, token),
                  opensslHmacSha1(base, oauth1::signingKey(consumer, token)))
            << round;
    }
}

// The stand-in's own signer is written from the RFC apart from the client's: both agree.
TEST(OAuth1, TheStandInAgreesWithTheClient) {
    const oauth1::Params params = {{"status", "a b&c=d/é"}, {"oauth_nonce", "n"}, {"oauth_timestamp", "1"}};
    // The other signer takes a multimap, where a name may occur more than once. No name repeats
    // here, so both signers work on the same pairs.
    std::multimap<std::string, std::string> multi(params.begin(), params.end());
    EXPECT_EQ(oauth1::signature("POST", "http://127.0.0.1:5000/1.1/statuses/update.json", params, "cs", "ts"),
              standins::MicroblogHandler::signature("POST", "http://127.0.0.1:5000/1.1/statuses/update.json", multi,
                                                    "cs", "ts"));
}

TEST(OAuth1, TheBaseStringKeepsThePortOfTheHost) {
    // The method is given in lower case and has to come out as POST. With no parameters the base
    // string still ends in its second ampersand, with nothing behind it.
    const std::string base = oauth1::baseString("post", "http://127.0.0.1:4711/oauth/request_token", {});
    EXPECT_EQ(base, "POST&http%3A%2F%2F127.0.0.1%3A4711%2Foauth%2Frequest_token&");
}

TEST(OAuth1, NoncesAre128RandomBits) {
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        const std::string nonce = oauth1::makeNonce();
        // 32 hexadecimal digits of 4 bits each make the 128 bits.
        EXPECT_EQ(nonce.size(), 32u);
        EXPECT_EQ(nonce.find_first_not_of("0123456789abcdef"), std::string::npos);
        seen.insert(nonce);
    }
    // The set drops repeats, so 50 members mean that no two nonces were equal.
    EXPECT_EQ(seen.size(), 50u);
}

TEST(OAuth1, TheHeaderListsItsFieldsInKeyOrderQuotedAndEncoded) {
    const std::string header = TwitterHandler::buildAuthorizationHeader(
        "POST", "http://127.0.0.1:1/1.1/statuses/update.json", {{"status", "hello world"}}, "key key", "secret",
        "tok", "toksecret", "", "abc", 1700000000);
    const auto fields = standins::MicroblogHandler::parseHeader(header);
    // The header is checked in two pieces around the signature's value, which is compared further
    // down. By name oauth_signature sorts just before oauth_signature_method, hence its place in
    // the middle.
    EXPECT_EQ(header.rfind("OAuth oauth_consumer_key=\"key%20key\", oauth_nonce=\"abc\", oauth_signature=\"", 0), 0u)
        << header;
    EXPECT_NE(header.find("\", oauth_signature_method=\"HMAC-SHA1\", oauth_timestamp=\"1700000000\", "
                          "oauth_token=\"tok\", oauth_version=\"1.0\""),
              std::string::npos)
        << header;
    // The signature covers the status of the request along with the oauth_ fields, but not itself.
    // The values go in unencoded: key key here, key%20key in the header.
    const oauth1::Params signedParams = {
        {"status", "hello world"},      {"oauth_consumer_key", "key key"}, {"oauth_nonce", "abc"},
        {"oauth_signature_method", "HMAC-SHA1"}, {"oauth_timestamp", "1700000000"}, {"oauth_token", "tok"},
        {"oauth_version", "1.0"}};
    EXPECT_EQ(fields.at("oauth_signature"),
              oauth1::signature("POST", "http://127.0.0.1:1/1.1/statuses/update.json", signedParams, "secret",
                                "toksecret"));
}

// The token x is a single character and is treated as no token: its field is missing from the
// header, and the secret y that came with it stays out of the signing key.
TEST(OAuth1, AOneCharacterTokenCountsAsNone) {
    const std::string header = TwitterHandler::buildAuthorizationHeader(
        "POST", "http://127.0.0.1:1/oauth/request_token", {}, "k", "secret", "x", "y", "http://127.0.0.1:2/cb?state=s",
        "n", 5);
    EXPECT_EQ(header.find("oauth_token="), std::string::npos);
    const auto fields = standins::MicroblogHandler::parseHeader(header);
    EXPECT_EQ(fields.at("oauth_callback"), "http://127.0.0.1:2/cb?state=s");
    // The callback is signed like the other fields, in its raw form. There is no oauth_token among
    // them, and the token secret passed below is empty.
    const oauth1::Params signedParams = {{"oauth_callback", "http://127.0.0.1:2/cb?state=s"},
                                         {"oauth_consumer_key", "k"},
                                         {"oauth_nonce", "n"},
                                         {"oauth_signature_method", "HMAC-SHA1"},
                                         {"oauth_timestamp", "5"},
                                         {"oauth_version", "1.0"}};
    EXPECT_EQ(fields.at("oauth_signature"),
              oauth1::signature("POST", "http://127.0.0.1:1/oauth/request_token", signedParams, "secret", ""));
}

// A text without a slash gives an empty name, not the text itself, and so does an address that
// ends in its last slash.
TEST(OAuth1, AccountNamesAreTheTextAfterTheLastSlash) {
    const std::map<std::string, std::string> cases = {
        {"https://twitter.com/ZentriAltoGame", "ZentriAltoGame"}, {"ZentriAltoGame", ""}, {"https://x/", ""}};
    for (const auto& [address, name] : cases) EXPECT_EQ(TwitterHandler::getAccountName(address), name) << address;
}
