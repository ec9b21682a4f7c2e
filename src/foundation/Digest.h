#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Message digests: MD5 (RFC 1321), SHA-1 (FIPS 180) and HMAC-SHA1 (RFC 2104).

// One MD5 computation.
class Md5Context {
  public:
    // Initialised, nothing fed yet.
    Md5Context();
    // Feeds the whole text and finalises.
    explicit Md5Context(const std::string& text);

    void update(const uint8_t* bytes, size_t length);
    // Appends the padding and the bit count and stores the digest; nothing when already final.
    void finalize();
    // 32 lower-case hexadecimal digits; empty before finalize.
    std::string hexDigest() const;

  private:
    void transform(const uint8_t block[64]);

    bool final_ = false;
    uint8_t buffer_[64] = {};
    uint32_t count_[2] = {0, 0};  // message length in bits: low, high
    uint32_t state_[4];
    uint8_t digest_[16] = {};
};

// Lower-case hexadecimal MD5 of the text's bytes.
std::string md5Hex(const std::string& text);

// One SHA-1 computation.
class Sha1Context {
  public:
    Sha1Context();

    void update(const uint8_t* bytes, size_t length);
    // Pads, stores the digest, then wipes the working state.
    void final();
    // The 20 digest bytes, valid after final().
    const uint8_t* digest() const { return digest_; }

  private:
    void transform(const uint8_t block[64]);

    uint32_t state_[5];
    uint32_t count_[2] = {0, 0};  // message length in bits: low, high
    uint8_t buffer_[64] = {};
    uint8_t digest_[20] = {};
};

// HMAC-SHA1 with a block size of 64. Key material is wiped when the object is destroyed.
class HmacSha1 {
  public:
    HmacSha1() = default;
    ~HmacSha1();
    HmacSha1(const HmacSha1&) = delete;
    HmacSha1& operator=(const HmacSha1&) = delete;

    // A key longer than 64 bytes is replaced by its SHA-1 digest.
    void compute(const uint8_t* text, size_t textLength, const uint8_t* key, size_t keyLength,
                 uint8_t digest[20]);

  private:
    Sha1Context sha_;
    uint8_t innerPad_[64] = {};
    uint8_t outerPad_[64] = {};
    uint8_t keyBlock_[64] = {};
};

// HMAC-SHA1 of the text with the key, as 28 Base64 characters.
std::string hmacSha1Base64(const std::string& text, const std::string& key);
