/*
 * Checks MD5, SHA-1 and HMAC against published test vectors, and checks that the streaming
 * contexts do not depend on how their input is cut up. The small helpers run a context through
 * update, finish and read, in that order, and return hex text to compare with the vectors.
 * HMAC-MD5 is put together here from the MD5 context, so its vectors exercise that context with
 * binary input and chained digests. Further tests cover the Base64 form of HMAC-SHA1 and the reuse
 * of one HMAC object.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "CryptoTestSupport.h"
#include "foundation/Base64.h"
#include "foundation/Digest.h"

using namespace cryptotest;

namespace {

// The digest is read only after final(), which pads the text and processes the last block. It is
// 20 raw bytes, so the length is passed on explicitly.
std::string sha1Hex(const std::string& text) {
    Sha1Context c;
    c.update(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    c.final();
    return toHex(c.digest(), 20);
}

// Text comes before key, the same order as in HmacSha1::compute. Both are byte vectors, so the
// compiler would not notice a swap.
std::string hmacSha1Hex(const Bytes& text, const Bytes& key) {
    uint8_t digest[20];
    HmacSha1 h;
    h.compute(text.data(), text.size(), key.data(), key.size(), digest);
    return toHex(digest, 20);
}

// Hashes a followed by b as one stream, which is the concatenation that HMAC needs. The context
// hands out its digest as hex text, so it is turned back into 16 raw bytes for the next round.
Bytes md5Bytes(const Bytes& a, const Bytes& b) {
    Md5Context c;
    c.update(a.data(), a.size());
    c.update(b.data(), b.size());
    c.finalize();
    return fromHex(c.hexDigest());
}

// HMAC-MD5 assembled from the streaming MD5 context.
std::string hmacMd5Hex(const Bytes& text, Bytes key) {
    // HMAC replaces a key longer than one 64-byte block by its digest. An 80-byte key becomes 16
    // bytes here, and a key of exactly 64 bytes is used as it is.
    if (key.size() > 64) key = md5Bytes(key, {});
    // Zeros fill the key up to a full block. This has to follow the hashing above, as resizing
    // first would cut a long key short.
    key.resize(64, 0);
    Bytes inner(64), outer(64);
    for (int i = 0; i < 64; ++i) {
        // The two pad bytes that the HMAC standard sets for the inner and the outer hash.
        inner[i] = key[i] ^ 0x36;
        outer[i] = key[i] ^ 0x5c;
    }
    // The inner call gives MD5(inner + text), and the outer one hashes its 16 raw bytes after the
    // outer block.
    return toHex(md5Bytes(outer, md5Bytes(inner, text)));
}

Bytes bytesOf(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

}  // namespace

// RFC 1321 appendix A.5
TEST(Md5, Rfc1321TestSuite) {
    struct Case {
        const char* text;
        const char* digest;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
    };
    for (const auto& c : cases) EXPECT_EQ(md5Hex(c.text), c.digest) << '"' << c.text << '"';
    // Bytes are bytes: a zero byte inside the text counts.
    EXPECT_EQ(md5Hex(std::string("a\0b", 3)), "70350f6027bce3713f6b76473084309b");
}

TEST(Md5, ContextIsFinalisedOnce) {
    Md5Context c;
    c.update(reinterpret_cast<const uint8_t*>("abc"), 3);
    // Before finalize() there is no digest to read, and the context answers with an empty text
    // rather than a partial value.
    EXPECT_EQ(c.hexDigest(), "");
    c.finalize();
    EXPECT_EQ(c.hexDigest(), "900150983cd24fb0d6963f7d28e17f72");
    // A second finalize() must leave the digest alone. Padding the state again would change it.
    c.finalize();
    EXPECT_EQ(c.hexDigest(), "900150983cd24fb0d6963f7d28e17f72");

    // The constructor that takes a text delivers a finished digest without a call to finalize().
    EXPECT_EQ(Md5Context("abc").hexDigest(), "900150983cd24fb0d6963f7d28e17f72");
}

// Every split of a text that spans two blocks gives the one-shot digest.
TEST(Md5, FeedingInPiecesMatchesOneShot) {
    std::string text;
    // Runs through the 90 characters from '!' to 'z' and starts over. The 150 bytes fill two
    // blocks of 64 and leave 22 for a third, so the splits fall inside blocks and on their edges,
    // and the first and last split feed an empty piece.
    for (int i = 0; i < 150; ++i) text += static_cast<char>('!' + i % 90);
    const std::string expected = md5Hex(text);
    for (size_t split = 0; split <= text.size(); ++split) {
        Md5Context c;
        c.update(reinterpret_cast<const uint8_t*>(text.data()), split);
        c.update(reinterpret_cast<const uint8_t*>(text.data()) + split, text.size() - split);
        c.finalize();
        ASSERT_EQ(c.hexDigest(), expected) << split;
    }
}

// FIPS 180 examples
TEST(Sha1, Fips180Examples) {
    EXPECT_EQ(sha1Hex(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(sha1Hex("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(sha1Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "84983e441c3bd26ebaae4aa1f95129e5e54670f1");

    // One million "a", fed in uneven pieces.
    const std::string chunk(997, 'a');
    Sha1Context c;
    size_t left = 1000000;
    while (left > 0) {
        // 997 is no multiple of 64, so the block boundary moves through the chunks. 1003 full
        // chunks make 999991 bytes, and the last piece is the remaining 9.
        size_t n = std::min(left, chunk.size());
        c.update(reinterpret_cast<const uint8_t*>(chunk.data()), n);
        left -= n;
    }
    c.final();
    EXPECT_EQ(toHex(c.digest(), 20), "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
}

// RFC 2202 section 3
TEST(HmacSha1, Rfc2202TestCases) {
    struct Case {
        Bytes key;
        Bytes data;
        const char* digest;
    };
    Bytes key4;
    // The 25 key bytes 0x01 to 0x19.
    for (int i = 1; i <= 25; ++i) key4.push_back(static_cast<uint8_t>(i));
    const Case cases[] = {
        {Bytes(20, 0x0b), bytesOf("Hi There"), "b617318655057264e28bc0b6fb378c8ef146be00"},
        {bytesOf("Jefe"), bytesOf("what do ya want for nothing?"),
         "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
        {Bytes(20, 0xaa), Bytes(50, 0xdd), "125d7342b9ac11cd91a39af48aa17b4f63f175d3"},
        {key4, Bytes(50, 0xcd), "4c9007f4026250c6bc8414f9bf50c86c2d7235da"},
        {Bytes(20, 0x0c), bytesOf("Test With Truncation"), "4c1a03424b55e07fe7f27be1d58bb9324a9a5a04"},
        {Bytes(80, 0xaa), bytesOf("Test Using Larger Than Block-Size Key - Hash Key First"),
         "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
        {Bytes(80, 0xaa),
         bytesOf("Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data"),
         "e8e99d0f45237d786d6bbaa7965c7808bbff1a91"},
    };
    // Case numbers are printed from 1, as the RFC counts them.
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(hmacSha1Hex(cases[i].data, cases[i].key), cases[i].digest) << "case " << i + 1;
    }
}

// RFC 2202 section 2, through the streaming MD5 context.
TEST(Md5, Rfc2202HmacTestCases) {
    struct Case {
        Bytes key;
        Bytes data;
        const char* digest;
    };
    Bytes key4;
    for (int i = 1; i <= 25; ++i) key4.push_back(static_cast<uint8_t>(i));
    // The repeated-byte keys of cases 1, 3 and 5 are 16 bytes long, the MD5 digest size, where the
    // SHA-1 set uses 20. The 80-byte keys of the last two cases go through the key hashing in
    // hmacMd5Hex.
    const Case cases[] = {
        {Bytes(16, 0x0b), bytesOf("Hi There"), "9294727a3638bb1c13f48ef8158bfc9d"},
        {bytesOf("Jefe"), bytesOf("what do ya want for nothing?"), "750c783e6ab0b503eaa86e310a5db738"},
        {Bytes(16, 0xaa), Bytes(50, 0xdd), "56be34521d144c88dbb8c733f0e8b3f6"},
        {key4, Bytes(50, 0xcd), "697eaf0aca3a3aea3a75164746ffaa79"},
        {Bytes(16, 0x0c), bytesOf("Test With Truncation"), "56461ef2342edc00f9bab995690efd4c"},
        {Bytes(80, 0xaa), bytesOf("Test Using Larger Than Block-Size Key - Hash Key First"),
         "6b1ab7fe4bd7bf8f0b62e6ce61b9d0cd"},
        {Bytes(80, 0xaa),
         bytesOf("Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data"),
         "6f630fad67cda0ee1fb1f562db3aa53e"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(hmacMd5Hex(cases[i].data, cases[i].key), cases[i].digest) << "case " << i + 1;
    }
}

TEST(HmacSha1, Base64Signature) {
    // Case 2 of the RFC set in Base64: its digest starts with the bytes ef fc df, which encode as
    // "7/zf".
    EXPECT_EQ(hmacSha1Base64("what do ya want for nothing?", "Jefe"), "7/zfauXrL6LSdBbV8YTfnCWafHk=");
    EXPECT_EQ(hmacSha1Base64("The quick brown fox jumps over the lazy dog", "key"),
              "3nybhbi3iqa8ino29wqQcBydtNk=");
    // Always 28 characters with one "=", whatever the lengths.
    std::mt19937 rng(7);
    // 20 digest bytes are 6 groups of three and 2 bytes over, so 24 characters and a last group
    // with one "=". Finding the first "=" at 27 shows that it is the last character and the only
    // one.
    for (size_t n : {0, 1, 63, 64, 65, 200}) {
        const std::string key = asText(randomBytes(rng, n));
        const std::string text = asText(randomBytes(rng, n * 3));
        const std::string sig = hmacSha1Base64(text, key);
        EXPECT_EQ(sig.size(), 28u);
        EXPECT_EQ(sig.find('='), 27u);
    }
}

TEST(HmacSha1, ObjectCanBeReused) {
    HmacSha1 h;
    uint8_t first[20], second[20];
    // At 100 bytes the key is longer than a block and takes the path that hashes it first.
    // Anything left over from that run would spoil the second result, which is a known vector with
    // a short key.
    const Bytes longKey(100, 0x11);
    h.compute(reinterpret_cast<const uint8_t*>("x"), 1, longKey.data(), longKey.size(), first);
    // The temporary key vector lives until the end of the full statement, so its pointer holds for
    // the whole call.
    h.compute(reinterpret_cast<const uint8_t*>("Hi There"), 8, Bytes(20, 0x0b).data(), 20, second);
    EXPECT_EQ(toHex(second, 20), "b617318655057264e28bc0b6fb378c8ef146be00");
}
