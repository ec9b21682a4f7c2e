/*
 * Checks base64Encode, base64Decode and base64DecodeInto with fixed vectors, broken texts and
 * random round trips. base64Decode is expected to return more than the decoded bytes, so its
 * results are compared through padded, which derives the zero tail from the length of the encoded
 * text. base64DecodeInto is checked with a prefilled buffer instead, where each byte it leaves
 * alone stays visible.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "CryptoTestSupport.h"
#include "foundation/Base64.h"

using namespace cryptotest;

namespace {

std::string encode(const std::string& s) {
    return base64Encode(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

// Expected result of base64Decode: the bytes, then zeros up to 3n/4 + 1.
std::string padded(const std::string& bytes, size_t textLength) {
    std::string out = bytes;
    // For "Zg==" the size is 3 * 4 / 4 + 1 = 4: "f" and three zeros. Multiplying first matters for
    // odd lengths: 5 gives 15 / 4 + 1 = 4.
    out.resize(3 * textLength / 4 + 1, '\0');
    return out;
}

}  // namespace

// RFC 4648 section 10
TEST(Base64, Rfc4648TestVectors) {
    struct Case {
        const char* plain;
        const char* encoded;
    };
    const Case cases[] = {{"", ""},
                          {"f", "Zg=="},
                          {"fo", "Zm8="},
                          {"foo", "Zm9v"},
                          {"foob", "Zm9vYg=="},
                          {"fooba", "Zm9vYmE="},
                          {"foobar", "Zm9vYmFy"}};
    for (const auto& c : cases) {
        EXPECT_EQ(encode(c.plain), c.encoded);
        EXPECT_EQ(base64Decode(c.encoded), padded(c.plain, std::strlen(c.encoded))) << c.encoded;
    }
}

TEST(Base64, EncodesWholeAlphabetWithoutLineBreaks) {
    Bytes all(256);
    for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
    const std::string text = base64Encode(all.data(), all.size());
    // 256 bytes are 85 groups of three and one byte over, so 86 groups of four characters: 344.
    EXPECT_EQ(text.size(), 344u);
    EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    EXPECT_EQ(text.substr(0, 8), "AAECAwQF");
    // The first four characters hold 0xfc, 0xfd and 0xfe; the lone last byte 0xff needs two
    // characters and two "=".
    EXPECT_EQ(text.substr(text.size() - 8), "/P3+/w==");
    // In six-bit pieces these bytes are 62, 63, 62, 63, the two alphabet entries that are neither
    // letters nor digits.
    const Bytes high = {0xfb, 0xff, 0xbf};
    EXPECT_EQ(base64Encode(high.data(), high.size()), "+/+/");
}

TEST(Base64, DecodeStopsAtTheFirstCharacterOutsideTheAlphabet) {
    struct Case {
        // A std::string rather than a pointer, so that the case with a zero byte keeps what
        // follows it.
        std::string text;
        std::string bytes;
    };
    const Case cases[] = {
        {"Zm9v\nYmFy", "foo"},    // line feed
        {"Zm9v\r\nYmFy", "foo"},  // CR LF
        {"Zm9v YmFy", "foo"},     // space
        {"Zg==Zm9v", "f"},        // after "=", even valid text is ignored
        {"Zm8=YmFy", "fo"},
        {"=Zm9v", ""},
        {"Zm9vYmFy-_", "foobar"},     // URL-safe alphabet is not ours
        {"Zm9v\xc3\xa9YmFy", "foo"},  // bytes above 0x7f
        {"Zm9v\xffYmFy", "foo"},
        {std::string("Zm9v\0YmFy", 9), "foo"},
        {"Zm9vY", "foo"},    // a single trailing character gives nothing
        {"Zm9vYm", "foob"},  // two give one byte
        {"Zm9vYmF",
         "foob"
         "a"},  // three give two
        {"Z", ""},
    };
    for (const auto& c : cases) {
        // The size counts the ignored characters too: "Zm9v\nYmFy" has 9, so "foo" is followed by
        // zeros up to 27 / 4 + 1 = 7 bytes.
        EXPECT_EQ(base64Decode(c.text), padded(c.bytes, c.text.size())) << c.text;
    }
}

TEST(Base64, DecodeLengthIsThreeQuartersPlusOne) {
    EXPECT_EQ(base64Decode(""), std::string(1, '\0'));
    EXPECT_EQ(base64Decode("Zm8="), std::string("fo\0\0", 4));
    for (size_t n = 0; n < 20; ++n) EXPECT_EQ(base64Decode(std::string(n, 'A')).size(), 3 * n / 4 + 1);
}

// The decoder writes only the decoded bytes, never past 3n/4.
TEST(Base64, DecodeIntoWritesOnlyTheDecodedBytes) {
    struct Case {
        std::string text;
        std::string bytes;
    };
    const Case cases[] = {{"Zm9vYmFy", "foobar"},
                          {"Zm8=", "fo"},
                          {"Zm9vYmF", "fooba"},
                          {"Zm9vY", "foo"},
                          {"Zg", "f"},
                          {"Z", ""},
                          {"", ""},
                          {"Zm9v\nYmFy", "foo"}};
    for (const auto& c : cases) {
        const size_t cap = 3 * c.text.size() / 4;
        // Eight spare bytes past the allowed end catch a write that goes too far while it is still
        // inside the vector.
        std::vector<uint8_t> buf(cap + 8, 0xee);
        base64DecodeInto(c.text, buf.data());
        EXPECT_EQ(std::string(buf.begin(), buf.begin() + c.bytes.size()), c.bytes) << c.text;
        for (size_t i = c.bytes.size(); i < buf.size(); ++i)
            ASSERT_EQ(buf[i], 0xee) << c.text << " byte " << i;
    }
}

TEST(Base64, RoundTripOfEveryLength) {
    // The fixed seed gives the same generator sequence on each run, so a failing length can be
    // repeated.
    std::mt19937 rng(4648);
    for (size_t n = 0; n <= 300; ++n) {
        const Bytes data = randomBytes(rng, n);
        const std::string text = base64Encode(data.data(), n);
        ASSERT_EQ(text.size(), (n + 2) / 3 * 4);
        // The difference is one more than the number of "=": n = 4 gives two of them, so 3. For n
        // = 0 the search returns npos, and 0 - npos wraps around to 1, which fits as well.
        ASSERT_EQ(text.size() - text.find_last_not_of('='), 1 + (3 - n % 3) % 3) << n;
        EXPECT_EQ(base64Decode(text), padded(asText(data), text.size())) << n;
    }
}
