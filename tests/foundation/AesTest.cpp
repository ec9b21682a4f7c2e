/*
 * Checks AES key expansion, single blocks and CBC mode against published vectors, and then the
 * edges those vectors do not reach. Each test expands a key into an AesKeySchedule, which
 * encryption and decryption then both read. CBC runs with separate buffers and in place, and with
 * lengths that are no multiple of 16, where the bytes after the last whole block are not
 * encrypted. The last test shares one schedule between threads.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "CryptoTestSupport.h"
#include "foundation/Aes.h"
#include "foundation/Base64.h"

using namespace cryptotest;

namespace {

// Takes the key size from the byte count, so 24 bytes ask for 192 bits. A refused size is reported
// as a failure but the schedule is still returned, since the ASSERT macros cannot be used in a
// function that returns a value.
AesKeySchedule expand(const Bytes& key) {
    AesKeySchedule s;
    EXPECT_EQ(aesExpandKey(static_cast<int>(key.size() * 8), key.data(), s), 0);
    return s;
}

// XOR with zeros changes nothing, so under this vector the first CBC block equals the plain block
// encryption of the same bytes.
const uint8_t kZeroIv[16] = {};

}  // namespace

TEST(AesKeyExpansion, AcceptsOnlyTheThreeKeySizes) {
    const Bytes key(32, 0x5a);
    for (int bits : {0, 64, 160, 127, 129, 224, 512, -128}) {
        AesKeySchedule s;
        // The fill pattern shows whether a refused call wrote anything: each byte of the schedule
        // must still be 0xab afterwards.
        std::memset(&s, 0xab, sizeof s);
        EXPECT_EQ(aesExpandKey(bits, key.data(), s), 1) << bits;
        const auto* raw = reinterpret_cast<const uint8_t*>(&s);
        for (size_t i = 0; i < sizeof s; ++i) ASSERT_EQ(raw[i], 0xab) << bits << " touched byte " << i;
    }
    struct Case {
        int bits;
        int rounds;
    };
    // The round count is the key length in 32-bit words plus 6, so 192 bits give 6 + 6 = 12.
    for (Case c : {Case{128, 10}, Case{192, 12}, Case{256, 14}}) {
        AesKeySchedule s;
        EXPECT_EQ(aesExpandKey(c.bits, key.data(), s), 0);
        EXPECT_EQ(s.rounds, c.rounds);
    }
}

// FIPS-197 appendix A: the last word of each expanded key.
TEST(AesKeyExpansion, MatchesPublishedExpansions) {
    struct Case {
        const char* key;
        int lastIndex;
        uint32_t last;
    };
    // Every round uses four words and one more set comes before the first round, so the last index
    // is 4 * (rounds + 1) - 1: 43 for 10 rounds, 59 for 14.
    const Case cases[] = {
        {"2b7e151628aed2a6abf7158809cf4f3c", 43, 0xb6630ca6},
        {"8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b", 51, 0x01002202},
        {"603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4", 59, 0x706c631e},
    };
    for (const auto& c : cases) {
        AesKeySchedule s = expand(fromHex(c.key));
        EXPECT_EQ(s.encryptKeys[c.lastIndex], c.last) << c.key;
        // The inverse cipher starts with the last round key and ends with the first.
        for (int j = 0; j < 4; ++j) {
            // With a 128-bit key, decryption words 0 to 3 must equal encryption words 40 to 43, in
            // the same order within the round key.
            EXPECT_EQ(s.decryptKeys[j], s.encryptKeys[4 * s.rounds + j]);
            EXPECT_EQ(s.decryptKeys[4 * s.rounds + j], s.encryptKeys[j]);
        }
    }
    EXPECT_EQ(expand(fromHex(cases[0].key)).encryptKeys[0], 0x2b7e1516u);  // key read big-endian
}

// FIPS-197 appendix C, as single blocks and as one-block CBC with a zero vector.
TEST(AesBlock, FipsExampleVectors) {
    const Bytes plain = fromHex("00112233445566778899aabbccddeeff");
    struct Case {
        const char* key;
        const char* cipher;
    };
    const Case cases[] = {
        {"000102030405060708090a0b0c0d0e0f", "69c4e0d86a7b0430d8cdb78070b4c55a"},
        {"000102030405060708090a0b0c0d0e0f1011121314151617", "dda97ca4864cdfe06eaf70a0ec0d7191"},
        {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
         "8ea2b7ca516745bfeafc49904b496089"},
    };
    for (const auto& c : cases) {
        AesKeySchedule s = expand(fromHex(c.key));
        // aesEncryptBlock overwrites its input, so it gets a copy and the plain text stays
        // available for the comparison.
        Bytes block = plain;
        aesEncryptBlock(block.data(), s);
        EXPECT_EQ(toHex(block), c.cipher);
        Bytes back(16);
        aesDecryptBlock(block.data(), s, back.data());
        EXPECT_EQ(back, plain);

        Bytes cbc(16);
        aesEncryptCbc(kZeroIv, s, plain.data(), cbc.data(), 16);
        EXPECT_EQ(toHex(cbc), c.cipher);
        // Input and output are the same buffer here. The schedule comes first when decrypting,
        // while encrypting takes the vector first.
        aesDecryptCbc(s, kZeroIv, cbc.data(), cbc.data(), 16);
        EXPECT_EQ(cbc, plain);
    }
}

// NIST SP 800-38A F.2: four chained blocks per key size, separate buffers and in place.
TEST(AesCbc, Sp80038aVectors) {
    const Bytes iv = fromHex("000102030405060708090a0b0c0d0e0f");
    const Bytes plain = fromHex(
        "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
        "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
    struct Case {
        const char* key;
        const char* cipher;
    };
    const Case cases[] = {
        {"2b7e151628aed2a6abf7158809cf4f3c",
         "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
         "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7"},
        {"8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b",
         "4f021db243bc633d7178183a9fa071e8b4d9ada9ad7dedf4e5e738763f69145a"
         "571b242012fb7ae07fa9baac3df102e008b0e27988598881d920a9e64f5615cd"},
        {"603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
         "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
         "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b"},
    };
    for (const auto& c : cases) {
        AesKeySchedule s = expand(fromHex(c.key));
        Bytes out(plain.size());
        aesEncryptCbc(iv.data(), s, plain.data(), out.data(), out.size());
        EXPECT_EQ(toHex(out), c.cipher);
        Bytes back(plain.size());
        aesDecryptCbc(s, iv.data(), out.data(), back.data(), back.size());
        EXPECT_EQ(back, plain);

        // In place, decryption overwrites cipher blocks that the following block still needs for
        // its XOR, so a lost block would show from the second block on.
        Bytes buf = plain;
        aesEncryptCbc(iv.data(), s, buf.data(), buf.data(), buf.size());
        EXPECT_EQ(toHex(buf), c.cipher);
        aesDecryptCbc(s, iv.data(), buf.data(), buf.data(), buf.size());
        EXPECT_EQ(buf, plain);
        EXPECT_EQ(iv, fromHex("000102030405060708090a0b0c0d0e0f"));  // the caller's vector stays
    }
}

// openssl enc -aes-192-cbc (PKCS#7 padding applied here, since the cipher pads nothing).
TEST(AesCbc, MatchesOpensslCommandLine) {
    const Bytes key = fromHex("000102030405060708090a0b0c0d0e0f1011121314151617");
    const Bytes iv = fromHex("0f0e0d0c0b0a09080706050403020100");
    std::string text = "hello aes-192-cbc";
    Bytes buf(text.begin(), text.end());
    // The text has 17 characters, so 32 - 17 = 15 bytes are added, each with the value 15, as
    // PKCS#7 asks.
    buf.resize(32, 32 - text.size());
    AesKeySchedule s = expand(key);
    aesEncryptCbc(iv.data(), s, buf.data(), buf.data(), buf.size());
    EXPECT_EQ(base64Encode(buf.data(), buf.size()), "e7WNBfFAAQalYFop0IJhd0zHOSlUL/RgcDTTHRgSGI8=");
}

TEST(AesCbc, TailShorterThanABlockStaysAsStored) {
    const Bytes key = fromHex("000102030405060708090a0b0c0d0e0f1011121314151617");
    AesKeySchedule s = expand(key);
    const Bytes plain = fromHex(
        "00112233445566778899aabbccddeeff"
        "c0ffee42");

    Bytes buf = plain;
    aesEncryptCbc(kZeroIv, s, buf.data(), buf.data(), buf.size());
    // Key and first block are those of the 192-bit single block vector above, so the same cipher
    // text is expected.
    EXPECT_EQ(toHex(buf.data(), 16), "dda97ca4864cdfe06eaf70a0ec0d7191");
    EXPECT_EQ(toHex(buf.data() + 16, 4), "c0ffee42");
    aesDecryptCbc(s, kZeroIv, buf.data(), buf.data(), buf.size());
    EXPECT_EQ(buf, plain);

    // Separate buffers: encryption leaves the output's tail alone, decryption copies it over.
    Bytes out(plain.size(), 0xee);
    aesEncryptCbc(kZeroIv, s, plain.data(), out.data(), out.size());
    EXPECT_EQ(toHex(out.data() + 16, 4), "eeeeeeee");
    Bytes cipher = out;
    // Encryption left 0xee in the tail of the output, so the plain tail is put there by hand for
    // decryption to copy.
    std::memcpy(cipher.data() + 16, plain.data() + 16, 4);
    Bytes back(plain.size(), 0xee);
    aesDecryptCbc(s, kZeroIv, cipher.data(), back.data(), back.size());
    EXPECT_EQ(back, plain);
}

TEST(AesCbc, LengthBelowOneBlock) {
    AesKeySchedule s = expand(Bytes(16, 7));
    for (size_t n : {0, 1, 15}) {
        const Bytes in(n, 0x42);
        // The buffer is longer than the input, so a write past n bytes would show. Encryption must
        // leave it untouched, which also gives decryption a fresh buffer to start from.
        Bytes out(16, 0xee);
        aesEncryptCbc(kZeroIv, s, in.data(), out.data(), n);
        EXPECT_EQ(out, Bytes(16, 0xee)) << n;
        aesDecryptCbc(s, kZeroIv, in.data(), out.data(), n);
        Bytes expected(16, 0xee);
        std::fill_n(expected.begin(), n, 0x42);
        EXPECT_EQ(out, expected) << n;
    }
}

TEST(AesCbc, InPlaceRoundTripOfAnyLength) {
    // The fixed seed makes each run test the same bytes, so a failure can be repeated.
    std::mt19937 rng(1234);
    for (int bits : {128, 192, 256}) {
        const Bytes key = randomBytes(rng, bits / 8);
        const Bytes iv = randomBytes(rng, 16);
        AesKeySchedule s;
        ASSERT_EQ(aesExpandKey(bits, key.data(), s), 0);
        // Up to 70 bytes covers zero to four whole blocks with every tail length from 0 to 15.
        for (size_t n = 0; n <= 70; ++n) {
            const Bytes plain = randomBytes(rng, n);
            Bytes buf = plain;
            aesEncryptCbc(iv.data(), s, buf.data(), buf.data(), n);
            // Below 16 bytes nothing is encrypted and the buffer equals the plain text, so a
            // difference can only be asked for from one whole block on.
            if (n >= 16) {
                EXPECT_NE(Bytes(buf.begin(), buf.begin() + 16), Bytes(plain.begin(), plain.begin() + 16));
            }
            aesDecryptCbc(s, iv.data(), buf.data(), buf.data(), n);
            ASSERT_EQ(buf, plain) << bits << " bits, " << n << " bytes";
        }
    }
}

// One schedule shared by several threads.
TEST(AesConcurrency, SharedScheduleGivesTheSameResultOnEveryThread) {
    std::mt19937 rng(99);
    const Bytes key = randomBytes(rng, 24);
    const Bytes plain = randomBytes(rng, 4096);
    AesKeySchedule s = expand(key);
    Bytes expected(plain.size());
    aesEncryptCbc(kZeroIv, s, plain.data(), expected.data(), plain.size());

    // Each thread writes its own int. A vector of bool packs its elements into shared bytes, so
    // writes to neighbours would race.
    std::vector<int> ok(4, 0);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < ok.size(); ++t) {
        // The index is copied because the loop goes on changing it. The rest is captured by
        // reference and outlives the threads, which are joined below.
        threads.emplace_back([&, t] {
            bool good = true;
            for (int i = 0; i < 20; ++i) {
                Bytes buf = plain;
                aesEncryptCbc(kZeroIv, s, buf.data(), buf.data(), buf.size());
                good = good && buf == expected;
                aesDecryptCbc(s, kZeroIv, buf.data(), buf.data(), buf.size());
                good = good && buf == plain;
            }
            ok[t] = good ? 1 : 0;
        });
    }
    // The results may be read only after every thread has been joined.
    for (auto& th : threads) th.join();
    EXPECT_EQ(ok, std::vector<int>(ok.size(), 1));
}
