/*
 * Implements AES for 128, 192 and 256-bit keys, with CBC chaining over whole 16-byte blocks.
 * aesExpandKey has to come first: it fills a schedule with the round keys for both directions and
 * the round count, which the CBC functions use to pick a template instance. Each instance loads
 * blocks as big-endian words, runs the table-driven rounds and stores the result. The single-block
 * functions are CBC calls of one block. The only shared data are constant tables, so separate
 * calls share no changing state.
 */
#include "foundation/Aes.h"

#include <array>
#include <cstring>

namespace {

// --- tables -------------------------------------------------------------------------------------
// Built at compile time from the field arithmetic, so there is no first-use initialisation to race.

constexpr uint8_t xtime(uint8_t x) {
    return static_cast<uint8_t>((x << 1) ^ ((x & 0x80) ? 0x1b : 0));
}

// Adds up shifted copies of a, one for each set bit of b, where adding is XOR. For a = 0x57 and b
// = 3, r becomes 0x57, a becomes 0xae, and r ends as 0x57 ^ 0xae = 0xf9.
constexpr uint8_t gmul(uint8_t a, uint8_t b) {
    uint8_t r = 0;
    while (b) {
        if (b & 1) r ^= a;
        a = xtime(a);
        b >>= 1;
    }
    return r;
}

constexpr uint8_t rotl8(uint8_t x, int n) {
    // The operands are widened to int, so the cast has to drop the bits above the eighth: 0x81 by
    // 1 gives 0x103, then 0x03.
    return static_cast<uint8_t>((x << n) | (x >> (8 - n)));
}

// te and td join the byte substitution with the column mixing, so a round is table look-ups and
// XORs. Tables 1 to 3 are table 0 rotated by 8, 16 and 24 bits, one for each byte position in a
// word.
struct Tables {
    std::array<uint8_t, 256> sbox{};
    std::array<uint8_t, 256> invSbox{};
    std::array<uint32_t, 256> te[4]{};
    std::array<uint32_t, 256> td[4]{};
};

constexpr uint32_t rotr32(uint32_t x, int n) {
    // A rotation by 0 is kept apart because shifting a 32-bit value by 32 is undefined.
    return n == 0 ? x : (x >> n) | (x << (32 - n));
}

constexpr Tables makeTables() {
    Tables t;
    // Powers and logarithms of the generator 3 give the multiplicative inverses.
    std::array<uint8_t, 256> exp{};
    std::array<uint8_t, 256> log{};
    uint8_t x = 1;
    for (int i = 0; i < 255; ++i) {
        exp[i] = x;
        log[x] = static_cast<uint8_t>(i);
        // x ^ xtime(x) is x times 3. Its powers run through all 255 non-zero bytes before
        // repeating, so every log entry but log[0] is filled.
        x = static_cast<uint8_t>(x ^ xtime(x));
    }
    for (int i = 0; i < 256; ++i) {
        // The inverse of 3^n is 3^(255-n). The remainder is needed for i = 1, whose log is 0: it
        // turns index 255, which the loop never fills, into 0. Zero has no inverse and stands for
        // itself.
        uint8_t inv = i == 0 ? 0 : exp[(255 - log[i]) % 255];
        // For i = 0 this leaves 0x63. For i = 1 the inverse is 1, the rotations add up to 0x1f,
        // and 0x1f ^ 0x63 gives 0x7c.
        uint8_t s =
            static_cast<uint8_t>(inv ^ rotl8(inv, 1) ^ rotl8(inv, 2) ^ rotl8(inv, 3) ^ rotl8(inv, 4) ^ 0x63);
        t.sbox[i] = s;
        t.invSbox[s] = static_cast<uint8_t>(i);
    }
    for (int i = 0; i < 256; ++i) {
        uint8_t s = t.sbox[i];
        // One column of the mixing matrix times s, highest byte first. For i = 0, s is 0x63 and
        // the word is 0xc66363a5; te[1][0] is then 0xa5c66363.
        uint32_t e = (uint32_t{gmul(s, 2)} << 24) | (uint32_t{s} << 16) | (uint32_t{s} << 8) | gmul(s, 3);
        uint8_t v = t.invSbox[i];
        uint32_t d = (uint32_t{gmul(v, 14)} << 24) | (uint32_t{gmul(v, 9)} << 16) |
                     (uint32_t{gmul(v, 13)} << 8) | gmul(v, 11);
        for (int k = 0; k < 4; ++k) {
            t.te[k][i] = rotr32(e, 8 * k);
            t.td[k][i] = rotr32(d, 8 * k);
        }
    }
    return t;
}

constexpr Tables kTables = makeTables();
constexpr const auto& S = kTables.sbox;
constexpr const auto& IS = kTables.invSbox;
constexpr const auto& Te0 = kTables.te[0];
constexpr const auto& Te1 = kTables.te[1];
constexpr const auto& Te2 = kTables.te[2];
constexpr const auto& Te3 = kTables.te[3];
constexpr const auto& Td0 = kTables.td[0];
constexpr const auto& Td1 = kTables.td[1];
constexpr const auto& Td2 = kTables.td[2];
constexpr const auto& Td3 = kTables.td[3];

// Round constants sit in the top byte, where load32 puts the first byte of a word. Only a 128-bit
// key reaches the tenth.
constexpr uint32_t kRcon[10] = {0x01000000, 0x02000000, 0x04000000, 0x08000000, 0x10000000,
                                0x20000000, 0x40000000, 0x80000000, 0x1b000000, 0x36000000};

// Stops the build if a change to the arithmetic above breaks the tables.
static_assert(kTables.sbox[0x00] == 0x63 && kTables.sbox[0x53] == 0xed && kTables.invSbox[0x63] == 0x00);

// --- helpers ------------------------------------------------------------------------------------

inline uint32_t load32(const uint8_t* p) {
    // Shifts, not a memory copy, so the bytes 01 02 03 04 give 0x01020304 on any processor and p
    // needs no alignment.
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

inline void store32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
}

inline uint32_t subWord(uint32_t w) {
    return (uint32_t{S[w >> 24]} << 24) | (uint32_t{S[(w >> 16) & 0xff]} << 16) |
           (uint32_t{S[(w >> 8) & 0xff]} << 8) | uint32_t{S[w & 0xff]};
}

// Td holds the inverse substitution followed by the inverse mixing. Sending each byte through S
// first cancels the substitution and leaves the mixing alone.
inline uint32_t invMixColumn(uint32_t w) {
    return Td0[S[w >> 24]] ^ Td1[S[(w >> 16) & 0xff]] ^ Td2[S[(w >> 8) & 0xff]] ^ Td3[S[w & 0xff]];
}

// --- rounds -------------------------------------------------------------------------------------

template <int Rounds>
inline void encryptWords(const uint32_t* rk, uint32_t& s0, uint32_t& s1, uint32_t& s2, uint32_t& s3) {
    // The first round key goes in before any substitution; the loop then does Rounds - 1 full
    // rounds and the last one follows apart.
    s0 ^= rk[0];
    s1 ^= rk[1];
    s2 ^= rk[2];
    s3 ^= rk[3];
#pragma GCC unroll 16
    for (int r = 1; r < Rounds; ++r) {
        const uint32_t* k = rk + 4 * r;
        // Taking each byte from the next word along is the row shift. All four results are built
        // from the old words, so s0 to s3 may change only after t3 is done.
        uint32_t t0 = Te0[s0 >> 24] ^ Te1[(s1 >> 16) & 0xff] ^ Te2[(s2 >> 8) & 0xff] ^ Te3[s3 & 0xff] ^ k[0];
        uint32_t t1 = Te0[s1 >> 24] ^ Te1[(s2 >> 16) & 0xff] ^ Te2[(s3 >> 8) & 0xff] ^ Te3[s0 & 0xff] ^ k[1];
        uint32_t t2 = Te0[s2 >> 24] ^ Te1[(s3 >> 16) & 0xff] ^ Te2[(s0 >> 8) & 0xff] ^ Te3[s1 & 0xff] ^ k[2];
        uint32_t t3 = Te0[s3 >> 24] ^ Te1[(s0 >> 16) & 0xff] ^ Te2[(s1 >> 8) & 0xff] ^ Te3[s2 & 0xff] ^ k[3];
        s0 = t0;
        s1 = t1;
        s2 = t2;
        s3 = t3;
    }
    const uint32_t* k = rk + 4 * Rounds;
    // The last round has no column mixing, so it takes plain S bytes instead of the Te tables.
    auto last = [](uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        return (uint32_t{S[a >> 24]} << 24) | (uint32_t{S[(b >> 16) & 0xff]} << 16) |
               (uint32_t{S[(c >> 8) & 0xff]} << 8) | uint32_t{S[d & 0xff]};
    };
    uint32_t t0 = last(s0, s1, s2, s3) ^ k[0];
    uint32_t t1 = last(s1, s2, s3, s0) ^ k[1];
    uint32_t t2 = last(s2, s3, s0, s1) ^ k[2];
    uint32_t t3 = last(s3, s0, s1, s2) ^ k[3];
    s0 = t0;
    s1 = t1;
    s2 = t2;
    s3 = t3;
}

template <int Rounds>
inline void decryptWords(const uint32_t* rk, uint32_t& s0, uint32_t& s1, uint32_t& s2, uint32_t& s3) {
    s0 ^= rk[0];
    s1 ^= rk[1];
    s2 ^= rk[2];
    s3 ^= rk[3];
#pragma GCC unroll 16
    for (int r = 1; r < Rounds; ++r) {
        const uint32_t* k = rk + 4 * r;
        // The words are taken in the opposite direction to encryption, s0, s3, s2, s1, which
        // undoes the row shift. This round order works only with the keys that aesExpandKey
        // prepares in decryptKeys.
        uint32_t t0 = Td0[s0 >> 24] ^ Td1[(s3 >> 16) & 0xff] ^ Td2[(s2 >> 8) & 0xff] ^ Td3[s1 & 0xff] ^ k[0];
        uint32_t t1 = Td0[s1 >> 24] ^ Td1[(s0 >> 16) & 0xff] ^ Td2[(s3 >> 8) & 0xff] ^ Td3[s2 & 0xff] ^ k[1];
        uint32_t t2 = Td0[s2 >> 24] ^ Td1[(s1 >> 16) & 0xff] ^ Td2[(s0 >> 8) & 0xff] ^ Td3[s3 & 0xff] ^ k[2];
        uint32_t t3 = Td0[s3 >> 24] ^ Td1[(s2 >> 16) & 0xff] ^ Td2[(s1 >> 8) & 0xff] ^ Td3[s0 & 0xff] ^ k[3];
        s0 = t0;
        s1 = t1;
        s2 = t2;
        s3 = t3;
    }
    const uint32_t* k = rk + 4 * Rounds;
    auto last = [](uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        return (uint32_t{IS[a >> 24]} << 24) | (uint32_t{IS[(b >> 16) & 0xff]} << 16) |
               (uint32_t{IS[(c >> 8) & 0xff]} << 8) | uint32_t{IS[d & 0xff]};
    };
    uint32_t t0 = last(s0, s3, s2, s1) ^ k[0];
    uint32_t t1 = last(s1, s0, s3, s2) ^ k[1];
    uint32_t t2 = last(s2, s1, s0, s3) ^ k[2];
    uint32_t t3 = last(s3, s2, s1, s0) ^ k[3];
    s0 = t0;
    s1 = t1;
    s2 = t2;
    s3 = t3;
}

template <int Rounds>
void encryptCbc(const uint8_t* iv, const uint32_t* rk, const uint8_t* in, uint8_t* out, size_t blocks) {
    // c0 to c3 hold the chaining value: first the IV, then the ciphertext block just written. Each
    // block is read in full before it is stored, so out may be the same buffer as in.
    uint32_t c0 = load32(iv), c1 = load32(iv + 4), c2 = load32(iv + 8), c3 = load32(iv + 12);
    for (size_t b = 0; b < blocks; ++b, in += 16, out += 16) {
        c0 ^= load32(in);
        c1 ^= load32(in + 4);
        c2 ^= load32(in + 8);
        c3 ^= load32(in + 12);
        encryptWords<Rounds>(rk, c0, c1, c2, c3);
        store32(out, c0);
        store32(out + 4, c1);
        store32(out + 8, c2);
        store32(out + 12, c3);
    }
}

// Deciphers in place: buf already holds the ciphertext.
template <int Rounds>
void decryptCbc(const uint8_t* iv, const uint32_t* rk, uint8_t* buf, size_t blocks) {
    uint32_t p0 = load32(iv), p1 = load32(iv + 4), p2 = load32(iv + 8), p3 = load32(iv + 12);
    for (size_t b = 0; b < blocks; ++b, buf += 16) {
        // The ciphertext is kept in c0 to c3, because the store below overwrites it and the next
        // block still needs it for chaining.
        uint32_t c0 = load32(buf), c1 = load32(buf + 4), c2 = load32(buf + 8), c3 = load32(buf + 12);
        uint32_t s0 = c0, s1 = c1, s2 = c2, s3 = c3;
        decryptWords<Rounds>(rk, s0, s1, s2, s3);
        store32(buf, s0 ^ p0);
        store32(buf + 4, s1 ^ p1);
        store32(buf + 8, s2 ^ p2);
        store32(buf + 12, s3 ^ p3);
        p0 = c0;
        p1 = c1;
        p2 = c2;
        p3 = c3;
    }
}

}  // namespace

// Fills the schedule and returns 0, or returns 1 for another key size and leaves the schedule
// untouched. key must hold keyBits / 8 bytes.
int aesExpandKey(int keyBits, const uint8_t* key, AesKeySchedule& schedule) {
    int nk;
    int rounds;
    switch (keyBits) {
        case 128:
            nk = 4;
            rounds = 10;
            break;
        case 192:
            nk = 6;
            rounds = 12;
            break;
        case 256:
            nk = 8;
            rounds = 14;
            break;
        default:
            return 1;
    }
    uint32_t* w = schedule.encryptKeys;
    // One four-word key more than there are rounds: 44, 52 or 60 words.
    const int total = 4 * (rounds + 1);
    for (int i = 0; i < nk; ++i) w[i] = load32(key + 4 * i);
    for (int i = nk; i < total; ++i) {
        uint32_t temp = w[i - 1];
        // For a 128-bit key this first happens at i = 4, with kRcon[0], and last at i = 40, with
        // kRcon[9].
        if (i % nk == 0) {
            temp = subWord((temp << 8) | (temp >> 24)) ^ kRcon[i / nk - 1];
        } else if (nk > 6 && i % nk == 4) {
            temp = subWord(temp);
        }
        w[i] = w[i - nk] ^ temp;
    }
    // Clears the unused end, so nothing of a longer key expanded earlier stays in a reused
    // schedule.
    for (int i = total; i < 60; ++i) w[i] = 0;

    // Equivalent inverse cipher: round keys in reverse order, inner ones through InvMixColumns.
    uint32_t* d = schedule.decryptKeys;
    for (int r = 0; r <= rounds; ++r) {
        for (int j = 0; j < 4; ++j) {
            // Groups are reversed but the words inside a group keep their order: with 10 rounds,
            // d[0] to d[3] are w[40] to w[43].
            uint32_t k = w[4 * (rounds - r) + j];
            d[4 * r + j] = (r == 0 || r == rounds) ? k : invMixColumn(k);
        }
    }
    for (int i = total; i < 60; ++i) d[i] = 0;
    schedule.rounds = rounds;
    return 0;
}

// Enciphers whole blocks only. With a length of 20 the first 16 bytes are done, and the last 4 are
// neither read nor written to output.
void aesEncryptCbc(const uint8_t iv[16], const AesKeySchedule& schedule, const uint8_t* input,
                   uint8_t* output, size_t length) {
    const size_t blocks = length / 16;
    if (blocks == 0) return;
    // The round count becomes a template argument here, which gives the round loops a fixed
    // length.
    switch (schedule.rounds) {
        case 10:
            encryptCbc<10>(iv, schedule.encryptKeys, input, output, blocks);
            break;
        case 12:
            encryptCbc<12>(iv, schedule.encryptKeys, input, output, blocks);
            break;
        case 14:
            encryptCbc<14>(iv, schedule.encryptKeys, input, output, blocks);
            break;
        default:
            break;
    }
}

// The data is first moved to output and then deciphered there, so input and output may overlap.
// The IV is copied beforehand because it may lie in the memory that the move overwrites.
void aesDecryptCbc(const AesKeySchedule& schedule, const uint8_t iv[16], const uint8_t* input,
                   uint8_t* output, size_t length) {
    if (length == 0) return;
    // Local chaining value, taken before anything is written.
    uint8_t chain[16];
    std::memcpy(chain, iv, 16);
    if (input != output) std::memmove(output, input, length);
    const size_t blocks = length / 16;
    switch (schedule.rounds) {
        case 10:
            decryptCbc<10>(chain, schedule.decryptKeys, output, blocks);
            break;
        case 12:
            decryptCbc<12>(chain, schedule.decryptKeys, output, blocks);
            break;
        case 14:
            decryptCbc<14>(chain, schedule.decryptKeys, output, blocks);
            break;
        default:
            break;
    }
}

void aesEncryptBlock(uint8_t block[16], const AesKeySchedule& schedule) {
    // XOR with a zero IV changes nothing, so one CBC block is the bare cipher. It works in place.
    static const uint8_t zero[16] = {};
    aesEncryptCbc(zero, schedule, block, block, 16);
}

void aesDecryptBlock(const uint8_t input[16], const AesKeySchedule& schedule, uint8_t output[16]) {
    static const uint8_t zero[16] = {};
    aesDecryptCbc(schedule, zero, input, output, 16);
}
