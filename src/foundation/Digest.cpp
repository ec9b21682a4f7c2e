/*
 * Computes MD5, SHA-1 and, on top of SHA-1, HMAC-SHA1 over data that may arrive in pieces. Both
 * contexts work alike: update counts the bits with addLength and passes the bytes to feed, which
 * hands 64-byte blocks to transform, and transform folds them into the state. Finishing sends the
 * padding and the message length through the same update, then writes the state out as the digest.
 * MD5 reads and writes its words with the low byte first, SHA-1 with the high byte first, so their
 * load and store helpers must not be mixed. A Sha1Context serves one message; HmacSha1 assigns a
 * fresh one before each hash.
 */
#include "foundation/Digest.h"

#include <cstring>

#include "foundation/Base64.h"

namespace {

// n must lie between 1 and 31, since a shift by 32 is undefined for a 32-bit value; the callers
// here pass constants from 1 to 30. Example: rotl(0x80000001, 1) is 0x00000003.
inline uint32_t rotl(uint32_t x, int n) {
    return (x << n) | (x >> (32 - n));
}

// Built from single bytes, so the result depends neither on the host's byte order nor on the
// pointer's alignment: 01 02 03 04 gives 0x04030201.
inline uint32_t load32le(const uint8_t* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

// The same bytes 01 02 03 04 give 0x01020304 here.
inline uint32_t load32be(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

inline void store32le(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

inline void store32be(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
}

// Adds length bytes to a bit count kept as two 32-bit words (modulo 2^64, with carry); returns the
// byte offset into the current block before the addition.
inline size_t addLength(uint32_t count[2], size_t length) {
    // Bits to bytes, then modulo 64: after 70 bytes the count is 560 and the offset 6. The low
    // word is enough, because 2^32 bits are a whole number of blocks.
    const size_t used = (count[0] >> 3) & 63;
    // Widened before the shift, so that the bits of a length of 2^29 bytes or more reach the high
    // word instead of being lost.
    const uint64_t bits = static_cast<uint64_t>(length) << 3;
    const uint32_t low = count[0] + static_cast<uint32_t>(bits);
    // An unsigned sum smaller than its first operand has wrapped: 0xfffffff8 plus the 8 bits of
    // one byte gives 0 and carries 1. The old low word is needed for this test, so it is
    // overwritten afterwards.
    count[1] += static_cast<uint32_t>(bits >> 32) + (low < count[0] ? 1 : 0);
    count[0] = low;
    return used;
}

// Feeds bytes through a 64-byte buffer, calling transform on every full block.
template <typename Transform>
void feed(uint8_t buffer[64], size_t used, const uint8_t* bytes, size_t length, Transform transform) {
    // Tops up a block begun by an earlier call. With used 60 and length 70, 4 bytes complete the
    // buffer, 64 are transformed straight from the input and the last 2 go to the buffer's start.
    if (used > 0) {
        const size_t take = 64 - used;
        // Strictly less: when the bytes fill the buffer exactly it is transformed at once. The
        // buffer is therefore never left full, which agrees with an offset of 0 from addLength on
        // the next call.
        if (length < take) {
            std::memcpy(buffer + used, bytes, length);
            return;
        }
        std::memcpy(buffer + used, bytes, take);
        transform(buffer);
        bytes += take;
        length -= take;
    }
    for (; length >= 64; bytes += 64, length -= 64) transform(bytes);
    if (length > 0) std::memcpy(buffer, bytes, length);
}

const char kHexDigits[] = "0123456789abcdef";

}  // namespace

// --- MD5 ----------------------------------------------------------------------------------------

Md5Context::Md5Context() : state_{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476} {}

// The object is final once built, so hexDigest can be called on it directly.
Md5Context::Md5Context(const std::string& text) : Md5Context() {
    update(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    finalize();
}

// The early return lets a null pointer come with length 0. addLength runs before feed and returns
// the offset from before the addition, which is where the new bytes belong in the buffer.
void Md5Context::update(const uint8_t* bytes, size_t length) {
    if (length == 0) return;
    const size_t used = addLength(count_, length);
    feed(buffer_, used, bytes, length, [this](const uint8_t* block) { transform(block); });
}

void Md5Context::finalize() {
    if (final_) return;
    uint8_t bits[8];
    // The length is saved before the padding goes in, because update counts the padding as well.
    // The low word comes first, as MD5 requires.
    store32le(bits, count_[0]);
    store32le(bits + 4, count_[1]);
    static const uint8_t padding[64] = {0x80};
    const size_t used = (count_[0] >> 3) & 63;
    // Pads to 56 bytes modulo 64, leaving room for the 8 length bytes. With 3 bytes used it adds
    // 53 (3 + 53 + 8 = 64); with 60 used it adds 60 and fills two blocks. The amount runs from 1,
    // at 55 used, to 64, at 56 used, so the 0x80 mark always goes in and the array suffices.
    update(padding, used < 56 ? 56 - used : 120 - used);
    // Completes the last block exactly, so transform has seen the whole message before the state
    // is read.
    update(bits, 8);
    for (int i = 0; i < 4; ++i) store32le(digest_ + 4 * i, state_[i]);
    std::memset(buffer_, 0, sizeof buffer_);
    count_[0] = count_[1] = 0;
    final_ = true;
}

std::string Md5Context::hexDigest() const {
    if (!final_) return std::string();
    std::string hex(32, '0');
    for (int i = 0; i < 16; ++i) {
        // The high half of the byte comes first: 0x4f becomes "4f".
        hex[2 * i] = kHexDigits[digest_[i] >> 4];
        hex[2 * i + 1] = kHexDigits[digest_[i] & 15];
    }
    return hex;
}

// Takes the bits of y where x is 1 and those of z where x is 0, without needing a complement.
#define MD5_F(x, y, z) ((z) ^ ((x) & ((y) ^ (z))))
// The same choice with z as the selector: x where z is 1, y where it is 0.
#define MD5_G(x, y, z) ((y) ^ ((z) & ((x) ^ (y))))
#define MD5_H(x, y, z) ((x) ^ (y) ^ (z))
#define MD5_I(x, y, z) ((y) ^ ((x) | ~(z)))
// Changes only its first argument, which must be a plain variable because it is assigned twice.
// The calls rotate the order of the four names instead of moving the values between them.
#define MD5_STEP(f, a, b, c, d, xk, t, s) \
    a += MD5_##f(b, c, d) + (xk) + (t);   \
    a = rotl(a, s) + (b);

// Runs 64 steps on copies of the state, in four rounds of sixteen. In each round the shifts repeat
// every four steps, and the round's word order uses each of the 16 message words once.
void Md5Context::transform(const uint8_t block[64]) {
    uint32_t x[16];
    for (int i = 0; i < 16; ++i) x[i] = load32le(block + 4 * i);
    uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
    MD5_STEP(F, a, b, c, d, x[0], 0xd76aa478, 7);
    MD5_STEP(F, d, a, b, c, x[1], 0xe8c7b756, 12);
    MD5_STEP(F, c, d, a, b, x[2], 0x242070db, 17);
    MD5_STEP(F, b, c, d, a, x[3], 0xc1bdceee, 22);
    MD5_STEP(F, a, b, c, d, x[4], 0xf57c0faf, 7);
    MD5_STEP(F, d, a, b, c, x[5], 0x4787c62a, 12);
    MD5_STEP(F, c, d, a, b, x[6], 0xa8304613, 17);
    MD5_STEP(F, b, c, d, a, x[7], 0xfd469501, 22);
    MD5_STEP(F, a, b, c, d, x[8], 0x698098d8, 7);
    MD5_STEP(F, d, a, b, c, x[9], 0x8b44f7af, 12);
    MD5_STEP(F, c, d, a, b, x[10], 0xffff5bb1, 17);
    MD5_STEP(F, b, c, d, a, x[11], 0x895cd7be, 22);
    MD5_STEP(F, a, b, c, d, x[12], 0x6b901122, 7);
    MD5_STEP(F, d, a, b, c, x[13], 0xfd987193, 12);
    MD5_STEP(F, c, d, a, b, x[14], 0xa679438e, 17);
    MD5_STEP(F, b, c, d, a, x[15], 0x49b40821, 22);
    // Second round: the word index starts at 1 and advances by 5 modulo 16, giving 1, 6, 11, 0 and
    // so on.
    MD5_STEP(G, a, b, c, d, x[1], 0xf61e2562, 5);
    MD5_STEP(G, d, a, b, c, x[6], 0xc040b340, 9);
    MD5_STEP(G, c, d, a, b, x[11], 0x265e5a51, 14);
    MD5_STEP(G, b, c, d, a, x[0], 0xe9b6c7aa, 20);
    MD5_STEP(G, a, b, c, d, x[5], 0xd62f105d, 5);
    MD5_STEP(G, d, a, b, c, x[10], 0x02441453, 9);
    MD5_STEP(G, c, d, a, b, x[15], 0xd8a1e681, 14);
    MD5_STEP(G, b, c, d, a, x[4], 0xe7d3fbc8, 20);
    MD5_STEP(G, a, b, c, d, x[9], 0x21e1cde6, 5);
    MD5_STEP(G, d, a, b, c, x[14], 0xc33707d6, 9);
    MD5_STEP(G, c, d, a, b, x[3], 0xf4d50d87, 14);
    MD5_STEP(G, b, c, d, a, x[8], 0x455a14ed, 20);
    MD5_STEP(G, a, b, c, d, x[13], 0xa9e3e905, 5);
    MD5_STEP(G, d, a, b, c, x[2], 0xfcefa3f8, 9);
    MD5_STEP(G, c, d, a, b, x[7], 0x676f02d9, 14);
    MD5_STEP(G, b, c, d, a, x[12], 0x8d2a4c8a, 20);
    // Third round: from 5, advancing by 3 modulo 16.
    MD5_STEP(H, a, b, c, d, x[5], 0xfffa3942, 4);
    MD5_STEP(H, d, a, b, c, x[8], 0x8771f681, 11);
    MD5_STEP(H, c, d, a, b, x[11], 0x6d9d6122, 16);
    MD5_STEP(H, b, c, d, a, x[14], 0xfde5380c, 23);
    MD5_STEP(H, a, b, c, d, x[1], 0xa4beea44, 4);
    MD5_STEP(H, d, a, b, c, x[4], 0x4bdecfa9, 11);
    MD5_STEP(H, c, d, a, b, x[7], 0xf6bb4b60, 16);
    MD5_STEP(H, b, c, d, a, x[10], 0xbebfbc70, 23);
    MD5_STEP(H, a, b, c, d, x[13], 0x289b7ec6, 4);
    MD5_STEP(H, d, a, b, c, x[0], 0xeaa127fa, 11);
    MD5_STEP(H, c, d, a, b, x[3], 0xd4ef3085, 16);
    MD5_STEP(H, b, c, d, a, x[6], 0x04881d05, 23);
    MD5_STEP(H, a, b, c, d, x[9], 0xd9d4d039, 4);
    MD5_STEP(H, d, a, b, c, x[12], 0xe6db99e5, 11);
    MD5_STEP(H, c, d, a, b, x[15], 0x1fa27cf8, 16);
    MD5_STEP(H, b, c, d, a, x[2], 0xc4ac5665, 23);
    // Fourth round: from 0, advancing by 7 modulo 16.
    MD5_STEP(I, a, b, c, d, x[0], 0xf4292244, 6);
    MD5_STEP(I, d, a, b, c, x[7], 0x432aff97, 10);
    MD5_STEP(I, c, d, a, b, x[14], 0xab9423a7, 15);
    MD5_STEP(I, b, c, d, a, x[5], 0xfc93a039, 21);
    MD5_STEP(I, a, b, c, d, x[12], 0x655b59c3, 6);
    MD5_STEP(I, d, a, b, c, x[3], 0x8f0ccc92, 10);
    MD5_STEP(I, c, d, a, b, x[10], 0xffeff47d, 15);
    MD5_STEP(I, b, c, d, a, x[1], 0x85845dd1, 21);
    MD5_STEP(I, a, b, c, d, x[8], 0x6fa87e4f, 6);
    MD5_STEP(I, d, a, b, c, x[15], 0xfe2ce6e0, 10);
    MD5_STEP(I, c, d, a, b, x[6], 0xa3014314, 15);
    MD5_STEP(I, b, c, d, a, x[13], 0x4e0811a1, 21);
    MD5_STEP(I, a, b, c, d, x[4], 0xf7537e82, 6);
    MD5_STEP(I, d, a, b, c, x[11], 0xbd3af235, 10);
    MD5_STEP(I, c, d, a, b, x[2], 0x2ad7d2bb, 15);
    MD5_STEP(I, b, c, d, a, x[9], 0xeb86d391, 21);
    // The block's result is added to the earlier state, not stored over it; this chains the blocks
    // and makes their order count. 64 is a multiple of 4, so the names are back in their first
    // roles.
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
}

#undef MD5_F
#undef MD5_G
#undef MD5_H
#undef MD5_I
#undef MD5_STEP

// The text constructor finalises, so the result has 32 digits even for an empty text.
std::string md5Hex(const std::string& text) {
    return Md5Context(text).hexDigest();
}

// --- SHA-1 --------------------------------------------------------------------------------------

Sha1Context::Sha1Context() : state_{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476, 0xc3d2e1f0} {}

void Sha1Context::update(const uint8_t* bytes, size_t length) {
    if (length == 0) return;
    const size_t used = addLength(count_, length);
    feed(buffer_, used, bytes, length, [this](const uint8_t* block) { transform(block); });
}

// Call it once per context: the state is left at zero, not at its starting values, so another
// message needs a new Sha1Context. digest_ is not wiped and stays readable.
void Sha1Context::final() {
    uint8_t bits[8];
    // Saved before the padding changes the count, and with the high word first, the reverse of
    // MD5.
    store32be(bits, count_[1]);
    store32be(bits + 4, count_[0]);
    static const uint8_t padding[64] = {0x80};
    const size_t used = (count_[0] >> 3) & 63;
    update(padding, used < 56 ? 56 - used : 120 - used);
    update(bits, 8);
    for (int i = 0; i < 5; ++i) store32be(digest_ + 4 * i, state_[i]);
    std::memset(state_, 0, sizeof state_);
    count_[0] = count_[1] = 0;
    std::memset(buffer_, 0, sizeof buffer_);
}

#define SHA1_F0(b, c, d) ((d) ^ ((b) & ((c) ^ (d))))
#define SHA1_F1(b, c, d) ((b) ^ (c) ^ (d))
// The majority of the three bits: b = 1, c = 0, d = 1 gives 1.
#define SHA1_F2(b, c, d) (((b) & (c)) | ((d) & ((b) | (c))))
// The same function as SHA1_F1; those two rounds differ in their constant.
#define SHA1_F3(b, c, d) ((b) ^ (c) ^ (d))
// Extends the 16 message words to 80 within a ring of 16. Slot i & 15 still holds word i - 16 when
// it is replaced: for i = 16 the sources are slots 13, 8, 2 and 0. It assigns, so each index must
// be evaluated exactly once and in rising order.
#define SHA1_W(i) (w[(i)&15] = rotl(w[((i)-3) & 15] ^ w[((i)-8) & 15] ^ w[((i)-14) & 15] ^ w[(i)&15], 1))
// Names wi once, as SHA1_W needs. b is rotated last, after the round function has used its old
// value.
#define SHA1_STEP(a, b, c, d, e, f, k, wi)     \
    e += rotl(a, 5) + f(b, c, d) + (k) + (wi); \
    b = rotl(b, 30);

// Runs 80 steps in four rounds of twenty; the names shift by one place per step and, 80 being a
// multiple of 5, end in their first roles.
void Sha1Context::transform(const uint8_t block[64]) {
    uint32_t w[16];
    for (int i = 0; i < 16; ++i) w[i] = load32be(block + 4 * i);
    uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3], e = state_[4];
    SHA1_STEP(a, b, c, d, e, SHA1_F0, 0x5a827999, w[0]);
    SHA1_STEP(e, a, b, c, d, SHA1_F0, 0x5a827999, w[1]);
    SHA1_STEP(d, e, a, b, c, SHA1_F0, 0x5a827999, w[2]);
    SHA1_STEP(c, d, e, a, b, SHA1_F0, 0x5a827999, w[3]);
    SHA1_STEP(b, c, d, e, a, SHA1_F0, 0x5a827999, w[4]);
    SHA1_STEP(a, b, c, d, e, SHA1_F0, 0x5a827999, w[5]);
    SHA1_STEP(e, a, b, c, d, SHA1_F0, 0x5a827999, w[6]);
    SHA1_STEP(d, e, a, b, c, SHA1_F0, 0x5a827999, w[7]);
    SHA1_STEP(c, d, e, a, b, SHA1_F0, 0x5a827999, w[8]);
    SHA1_STEP(b, c, d, e, a, SHA1_F0, 0x5a827999, w[9]);
    SHA1_STEP(a, b, c, d, e, SHA1_F0, 0x5a827999, w[10]);
    SHA1_STEP(e, a, b, c, d, SHA1_F0, 0x5a827999, w[11]);
    SHA1_STEP(d, e, a, b, c, SHA1_F0, 0x5a827999, w[12]);
    SHA1_STEP(c, d, e, a, b, SHA1_F0, 0x5a827999, w[13]);
    SHA1_STEP(b, c, d, e, a, SHA1_F0, 0x5a827999, w[14]);
    SHA1_STEP(a, b, c, d, e, SHA1_F0, 0x5a827999, w[15]);
    // From here on the words come from the ring. The first round goes on for four more steps.
    SHA1_STEP(e, a, b, c, d, SHA1_F0, 0x5a827999, SHA1_W(16));
    SHA1_STEP(d, e, a, b, c, SHA1_F0, 0x5a827999, SHA1_W(17));
    SHA1_STEP(c, d, e, a, b, SHA1_F0, 0x5a827999, SHA1_W(18));
    SHA1_STEP(b, c, d, e, a, SHA1_F0, 0x5a827999, SHA1_W(19));
    SHA1_STEP(a, b, c, d, e, SHA1_F1, 0x6ed9eba1, SHA1_W(20));
    SHA1_STEP(e, a, b, c, d, SHA1_F1, 0x6ed9eba1, SHA1_W(21));
    SHA1_STEP(d, e, a, b, c, SHA1_F1, 0x6ed9eba1, SHA1_W(22));
    SHA1_STEP(c, d, e, a, b, SHA1_F1, 0x6ed9eba1, SHA1_W(23));
    SHA1_STEP(b, c, d, e, a, SHA1_F1, 0x6ed9eba1, SHA1_W(24));
    SHA1_STEP(a, b, c, d, e, SHA1_F1, 0x6ed9eba1, SHA1_W(25));
    SHA1_STEP(e, a, b, c, d, SHA1_F1, 0x6ed9eba1, SHA1_W(26));
    SHA1_STEP(d, e, a, b, c, SHA1_F1, 0x6ed9eba1, SHA1_W(27));
    SHA1_STEP(c, d, e, a, b, SHA1_F1, 0x6ed9eba1, SHA1_W(28));
    SHA1_STEP(b, c, d, e, a, SHA1_F1, 0x6ed9eba1, SHA1_W(29));
    SHA1_STEP(a, b, c, d, e, SHA1_F1, 0x6ed9eba1, SHA1_W(30));
    SHA1_STEP(e, a, b, c, d, SHA1_F1, 0x6ed9eba1, SHA1_W(31));
    SHA1_STEP(d, e, a, b, c, SHA1_F1, 0x6ed9eba1, SHA1_W(32));
    SHA1_STEP(c, d, e, a, b, SHA1_F1, 0x6ed9eba1, SHA1_W(33));
    SHA1_STEP(b, c, d, e, a, SHA1_F1, 0x6ed9eba1, SHA1_W(34));
    SHA1_STEP(a, b, c, d, e, SHA1_F1, 0x6ed9eba1, SHA1_W(35));
    SHA1_STEP(e, a, b, c, d, SHA1_F1, 0x6ed9eba1, SHA1_W(36));
    SHA1_STEP(d, e, a, b, c, SHA1_F1, 0x6ed9eba1, SHA1_W(37));
    SHA1_STEP(c, d, e, a, b, SHA1_F1, 0x6ed9eba1, SHA1_W(38));
    SHA1_STEP(b, c, d, e, a, SHA1_F1, 0x6ed9eba1, SHA1_W(39));
    SHA1_STEP(a, b, c, d, e, SHA1_F2, 0x8f1bbcdc, SHA1_W(40));
    SHA1_STEP(e, a, b, c, d, SHA1_F2, 0x8f1bbcdc, SHA1_W(41));
    SHA1_STEP(d, e, a, b, c, SHA1_F2, 0x8f1bbcdc, SHA1_W(42));
    SHA1_STEP(c, d, e, a, b, SHA1_F2, 0x8f1bbcdc, SHA1_W(43));
    SHA1_STEP(b, c, d, e, a, SHA1_F2, 0x8f1bbcdc, SHA1_W(44));
    SHA1_STEP(a, b, c, d, e, SHA1_F2, 0x8f1bbcdc, SHA1_W(45));
    SHA1_STEP(e, a, b, c, d, SHA1_F2, 0x8f1bbcdc, SHA1_W(46));
    SHA1_STEP(d, e, a, b, c, SHA1_F2, 0x8f1bbcdc, SHA1_W(47));
    SHA1_STEP(c, d, e, a, b, SHA1_F2, 0x8f1bbcdc, SHA1_W(48));
    SHA1_STEP(b, c, d, e, a, SHA1_F2, 0x8f1bbcdc, SHA1_W(49));
    SHA1_STEP(a, b, c, d, e, SHA1_F2, 0x8f1bbcdc, SHA1_W(50));
    SHA1_STEP(e, a, b, c, d, SHA1_F2, 0x8f1bbcdc, SHA1_W(51));
    SHA1_STEP(d, e, a, b, c, SHA1_F2, 0x8f1bbcdc, SHA1_W(52));
    SHA1_STEP(c, d, e, a, b, SHA1_F2, 0x8f1bbcdc, SHA1_W(53));
    SHA1_STEP(b, c, d, e, a, SHA1_F2, 0x8f1bbcdc, SHA1_W(54));
    SHA1_STEP(a, b, c, d, e, SHA1_F2, 0x8f1bbcdc, SHA1_W(55));
    SHA1_STEP(e, a, b, c, d, SHA1_F2, 0x8f1bbcdc, SHA1_W(56));
    SHA1_STEP(d, e, a, b, c, SHA1_F2, 0x8f1bbcdc, SHA1_W(57));
    SHA1_STEP(c, d, e, a, b, SHA1_F2, 0x8f1bbcdc, SHA1_W(58));
    SHA1_STEP(b, c, d, e, a, SHA1_F2, 0x8f1bbcdc, SHA1_W(59));
    SHA1_STEP(a, b, c, d, e, SHA1_F3, 0xca62c1d6, SHA1_W(60));
    SHA1_STEP(e, a, b, c, d, SHA1_F3, 0xca62c1d6, SHA1_W(61));
    SHA1_STEP(d, e, a, b, c, SHA1_F3, 0xca62c1d6, SHA1_W(62));
    SHA1_STEP(c, d, e, a, b, SHA1_F3, 0xca62c1d6, SHA1_W(63));
    SHA1_STEP(b, c, d, e, a, SHA1_F3, 0xca62c1d6, SHA1_W(64));
    SHA1_STEP(a, b, c, d, e, SHA1_F3, 0xca62c1d6, SHA1_W(65));
    SHA1_STEP(e, a, b, c, d, SHA1_F3, 0xca62c1d6, SHA1_W(66));
    SHA1_STEP(d, e, a, b, c, SHA1_F3, 0xca62c1d6, SHA1_W(67));
    SHA1_STEP(c, d, e, a, b, SHA1_F3, 0xca62c1d6, SHA1_W(68));
    SHA1_STEP(b, c, d, e, a, SHA1_F3, 0xca62c1d6, SHA1_W(69));
    SHA1_STEP(a, b, c, d, e, SHA1_F3, 0xca62c1d6, SHA1_W(70));
    SHA1_STEP(e, a, b, c, d, SHA1_F3, 0xca62c1d6, SHA1_W(71));
    SHA1_STEP(d, e, a, b, c, SHA1_F3, 0xca62c1d6, SHA1_W(72));
    SHA1_STEP(c, d, e, a, b, SHA1_F3, 0xca62c1d6, SHA1_W(73));
    SHA1_STEP(b, c, d, e, a, SHA1_F3, 0xca62c1d6, SHA1_W(74));
    SHA1_STEP(a, b, c, d, e, SHA1_F3, 0xca62c1d6, SHA1_W(75));
    SHA1_STEP(e, a, b, c, d, SHA1_F3, 0xca62c1d6, SHA1_W(76));
    SHA1_STEP(d, e, a, b, c, SHA1_F3, 0xca62c1d6, SHA1_W(77));
    SHA1_STEP(c, d, e, a, b, SHA1_F3, 0xca62c1d6, SHA1_W(78));
    SHA1_STEP(b, c, d, e, a, SHA1_F3, 0xca62c1d6, SHA1_W(79));
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
    state_[4] += e;
}

#undef SHA1_F0
#undef SHA1_F1
#undef SHA1_F2
#undef SHA1_F3
#undef SHA1_W
#undef SHA1_STEP

// --- HMAC-SHA1 ----------------------------------------------------------------------------------

HmacSha1::~HmacSha1() {
    // Plain memset on memory about to die may be dropped by the optimiser; explicit_bzero may not.
    explicit_bzero(innerPad_, sizeof innerPad_);
    explicit_bzero(outerPad_, sizeof outerPad_);
    explicit_bzero(keyBlock_, sizeof keyBlock_);
    // final() leaves digest_ filled, so the context is wiped as well.
    explicit_bzero(static_cast<void*>(&sha_), sizeof sha_);
}

// Hashes the inner pad and the text, then the outer pad and that result. An object can be used
// again, since each call rebuilds the key block, the pads and the context. Text and key may be
// null when their length is 0.
void HmacSha1::compute(const uint8_t* text, size_t textLength, const uint8_t* key, size_t keyLength,
                       uint8_t digest[20]) {
    // Clears what an earlier key left and supplies the zeros that fill up a short key.
    std::memset(keyBlock_, 0, sizeof keyBlock_);
    // A key of exactly 64 bytes is used as it is; one of 65 becomes 20 digest bytes followed by 44
    // zeros.
    if (keyLength > 64) {
        sha_ = Sha1Context();
        sha_.update(key, keyLength);
        sha_.final();
        std::memcpy(keyBlock_, sha_.digest(), 20);
    } else if (keyLength > 0) {
        std::memcpy(keyBlock_, key, keyLength);
    }
    for (int i = 0; i < 64; ++i) {
        innerPad_[i] = keyBlock_[i] ^ 0x36;
        outerPad_[i] = keyBlock_[i] ^ 0x5c;
    }
    uint8_t inner[20];
    sha_ = Sha1Context();
    sha_.update(innerPad_, 64);
    sha_.update(text, textLength);
    sha_.final();
    // Copied out because the next assignment to sha_ replaces its digest too.
    std::memcpy(inner, sha_.digest(), 20);

    sha_ = Sha1Context();
    sha_.update(outerPad_, 64);
    sha_.update(inner, 20);
    sha_.final();
    std::memcpy(digest, sha_.digest(), 20);
}

std::string hmacSha1Base64(const std::string& text, const std::string& key) {
    uint8_t digest[20];
    HmacSha1 hmac;
    hmac.compute(reinterpret_cast<const uint8_t*>(text.data()), text.size(),
                 reinterpret_cast<const uint8_t*>(key.data()), key.size(), digest);
    // Encodes the raw bytes, not their hexadecimal form: 20 bytes make seven groups of up to
    // three, hence 28 characters, the last of them "=".
    return base64Encode(digest, sizeof digest);
}
