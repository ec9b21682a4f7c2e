// Cross-checks against OpenSSL's libcrypto on seeded random inputs.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstring>
#include <memory>

#include "CryptoTestSupport.h"
#include "foundation/Aes.h"
#include "foundation/Base64.h"
#include "foundation/Digest.h"

using namespace cryptotest;

namespace {

// Picks the cipher by key size in bits. Any value other than 128 or 192 falls through to AES-256,
// so a caller must pass one of 128, 192 or 256 with a key of bits / 8 bytes. OpenSSL owns the
// returned object, which is not to be freed.
const EVP_CIPHER* cbcCipher(int bits) {
    return bits == 128 ? EVP_aes_128_cbc() : bits == 192 ? EVP_aes_192_cbc() : EVP_aes_256_cbc();
}

// OpenSSL CBC without padding over whole blocks.
Bytes opensslCbc(bool encrypt, int bits, const Bytes& key, const Bytes& iv, const Bytes& in) {
    // The free function is the deleter, so the context is released however the function is left.
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        EVP_CIPHER_CTX_free);
    EXPECT_EQ(EVP_CipherInit_ex(ctx.get(), cbcCipher(bits), nullptr, key.data(), iv.data(), encrypt ? 1 : 0),
              1);
    // Padding is on by default. Left on, enciphering would append a 17th to 32nd byte to a 16-byte
    // input, and deciphering random noise would mostly fail on its last block.
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    // One spare block beyond the input. It also keeps out.data() + n a valid address when the
    // input is empty.
    Bytes out(in.size() + 16);
    int n = 0, tail = 0;
    EXPECT_EQ(EVP_CipherUpdate(ctx.get(), out.data(), &n, in.data(), static_cast<int>(in.size())), 1);
    // With padding off this writes nothing and fails when the total is not a multiple of 16, so
    // callers must cut their input to whole blocks first.
    EXPECT_EQ(EVP_CipherFinal_ex(ctx.get(), out.data() + n, &tail), 1);
    out.resize(n + tail);
    return out;
}

// OpenSSL sets n to the digest's real length, 16 for MD5 and 20 for SHA-1, so one buffer of the
// largest size serves both.
std::string opensslDigest(const EVP_MD* md, const Bytes& in) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EXPECT_EQ(EVP_Digest(in.data(), in.size(), out, &n, md, nullptr), 1);
    return toHex(out, n);
}

// Lengths around every block boundary, and a few large ones.
std::vector<size_t> lengths() {
    // 0 to 200 takes in the multiples of 16 for AES and of 64 for the digests, and also 55/56 and
    // 119/120, where digest padding spills into one more block. 65536 + 7 is beyond a 16-bit count
    // and leaves a partial block.
    std::vector<size_t> v;
    for (size_t n = 0; n <= 200; ++n) v.push_back(n);
    for (size_t n : {255, 256, 257, 1000, 4095, 4096, 4097, 65536 + 7}) v.push_back(n);
    return v;
}

}  // namespace

TEST(CryptoOpenSsl, AesCbcMatchesForRandomKeysAndLengths) {
    // The generator's sequence is fixed by the C++ standard, so a failure comes back with the same
    // data on each run. Adding or reordering draws changes all later inputs.
    std::mt19937 rng(20240501);
    for (int bits : {128, 192, 256}) {
        for (size_t n : lengths()) {
            const Bytes key = randomBytes(rng, bits / 8);
            const Bytes iv = randomBytes(rng, 16);
            const Bytes plain = randomBytes(rng, n);
            // The part CBC can process: n = 37 gives 32, which leaves 5 tail bytes.
            const size_t whole = n / 16 * 16;
            AesKeySchedule s;
            ASSERT_EQ(aesExpandKey(bits, key.data(), s), 0);

            // OpenSSL gets only the whole blocks, since its final step would fail on a partial
            // one.
            const Bytes prefix(plain.begin(), plain.begin() + whole);
            const Bytes expected = opensslCbc(true, bits, key, iv, prefix);
            Bytes buf = plain;
            // Enciphers in place and passes the full n, not the rounded length, so the function
            // itself has to deal with the partial block.
            aesEncryptCbc(iv.data(), s, buf.data(), buf.data(), n);
            ASSERT_EQ(Bytes(buf.begin(), buf.begin() + whole), expected)
                << bits << " bits, " << n << " bytes";
            // The tail after the last whole block must stay as it was in the plain text.
            ASSERT_EQ(Bytes(buf.begin() + whole, buf.end()), Bytes(plain.begin() + whole, plain.end()));

            // Deciphering random bytes agrees too (not only our own ciphertext).
            const Bytes noise = randomBytes(rng, whole);
            // Source and destination are separate buffers here, while the round trip below uses
            // one buffer for both.
            Bytes out(whole);
            aesDecryptCbc(s, iv.data(), noise.data(), out.data(), whole);
            ASSERT_EQ(out, opensslCbc(false, bits, key, iv, noise)) << bits << " bits, " << n << " bytes";

            // Deciphering in place overwrites ciphertext that CBC still needs for the next block,
            // so this fails if the previous block is not kept aside. Comparing with the whole of
            // plain covers the untouched tail too.
            aesDecryptCbc(s, iv.data(), buf.data(), buf.data(), n);
            ASSERT_EQ(buf, plain);
        }
    }
}

TEST(CryptoOpenSsl, DigestsMatchForRandomInputsFedInPieces) {
    std::mt19937 rng(1321);
    for (size_t n : lengths()) {
        const Bytes data = randomBytes(rng, n);
        Md5Context md5;
        Sha1Context sha1;
        // Pieces are 0 to 149 bytes long, so they start and end anywhere within a 64-byte block. A
        // draw of 0 feeds an empty piece, which must change nothing, and the loop draws again.
        // With n = 0 no update happens at all.
        for (size_t at = 0; at < n;) {
            const size_t piece = std::min<size_t>(n - at, rng() % 150);
            md5.update(data.data() + at, piece);
            sha1.update(data.data() + at, piece);
            at += piece;
        }
        md5.finalize();
        sha1.final();
        ASSERT_EQ(md5.hexDigest(), opensslDigest(EVP_md5(), data)) << n;
        ASSERT_EQ(toHex(sha1.digest(), 20), opensslDigest(EVP_sha1(), data)) << n;
        // The one-shot function must agree with the streaming context, also for text that holds
        // zero bytes.
        ASSERT_EQ(md5Hex(asText(data)), opensslDigest(EVP_md5(), data)) << n;
    }
}

TEST(CryptoOpenSsl, HmacSha1MatchesForRandomKeysAndTexts) {
    std::mt19937 rng(2104);
    // Keys longer than the 64-byte block are hashed before use, so 63, 64 and 65 sit on both sides
    // of that switch.
    for (size_t keyLength : {0, 1, 20, 63, 64, 65, 100, 200}) {
        for (size_t n : {0, 1, 55, 56, 63, 64, 65, 119, 120, 1000}) {
            const Bytes key = randomBytes(rng, keyLength);
            const Bytes text = randomBytes(rng, n);
            uint8_t ours[20];
            HmacSha1 h;
            h.compute(text.data(), n, key.data(), keyLength, ours);
            unsigned char theirs[EVP_MAX_MD_SIZE];
            unsigned int len = 0;
            // The data() of an empty vector may be null, so OpenSSL is given the address of a real
            // byte together with length 0.
            const uint8_t dummy = 0;
            ASSERT_NE(HMAC(EVP_sha1(), keyLength ? key.data() : &dummy, static_cast<int>(keyLength),
                           n ? text.data() : &dummy, n, theirs, &len),
                      nullptr);
            ASSERT_EQ(toHex(ours, 20), toHex(theirs, len)) << keyLength << "-byte key, " << n << " bytes";
            // 20 bytes make 7 groups of 4 characters, hence 28. The encoder also writes a closing
            // zero, which lands on the string's own terminator.
            std::string b64(28, '\0');
            EVP_EncodeBlock(reinterpret_cast<unsigned char*>(b64.data()), theirs, 20);
            ASSERT_EQ(hmacSha1Base64(asText(text), asText(key)), b64);
        }
    }
}

TEST(CryptoOpenSsl, Base64MatchesForRandomBytes) {
    std::mt19937 rng(4648);
    for (size_t n : lengths()) {
        const Bytes data = randomBytes(rng, n);
        // The extra character takes the encoder's closing zero, and the resize below drops it
        // again. For n = 4 the buffer holds 9 characters and len is 8.
        std::string theirs(4 * ((n + 2) / 3) + 1, '\0');
        const int len = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(theirs.data()), data.data(),
                                        static_cast<int>(n));
        theirs.resize(len);
        const std::string ours = base64Encode(data.data(), n);
        ASSERT_EQ(ours, theirs) << n;

        // OpenSSL's block decoder gives whole groups (padding as zero bytes); ours drops them.
        Bytes decoded(3 * ours.size() / 4 + 1);
        // Each group of 4 characters counts as 3 bytes here, padded or not: n = 4 gives 8
        // characters and dlen 6, the last two bytes being zeros that the resize to n cuts off.
        const int dlen = EVP_DecodeBlock(decoded.data(), reinterpret_cast<const unsigned char*>(ours.data()),
                                         static_cast<int>(ours.size()));
        ASSERT_EQ(dlen, static_cast<int>(3 * ours.size() / 4));
        decoded.resize(n);
        ASSERT_EQ(decoded, data);
        ASSERT_EQ(base64Decode(ours).substr(0, n), asText(decoded)) << n;
    }
}
