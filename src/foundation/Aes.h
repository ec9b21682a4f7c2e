#pragma once

#include <cstddef>
#include <cstdint>

// AES block cipher (FIPS-197) with cipher-block chaining. No padding and no authentication: a tail
// shorter than a block is left to the caller.

// Expanded key of one AES key; filled by aesExpandKey, then only read (safe to share between threads).
struct AesKeySchedule {
    uint32_t encryptKeys[60];
    // Round keys of the equivalent inverse cipher.
    uint32_t decryptKeys[60];
    int rounds;  // 10, 12 or 14
};

// Expands a key of 128, 192 or 256 bits (bytes read as big-endian words). Returns 0 on success and
// 1 for any other length, in which case the schedule is left as it was.
int aesExpandKey(int keyBits, const uint8_t* key, AesKeySchedule& schedule);

// Enciphers the first length / 16 blocks of input into output in CBC mode. Output bytes after the
// last whole block are not written. The initial vector is not changed; input may equal output.
void aesEncryptCbc(const uint8_t iv[16], const AesKeySchedule& schedule, const uint8_t* input,
                   uint8_t* output, size_t length);

// Copies all length bytes of input to output, then deciphers the first length / 16 blocks in CBC
// mode, so a tail shorter than a block arrives unchanged. Input may equal output.
void aesDecryptCbc(const AesKeySchedule& schedule, const uint8_t iv[16], const uint8_t* input,
                   uint8_t* output, size_t length);

// Enciphers one 16-byte block in place.
void aesEncryptBlock(uint8_t block[16], const AesKeySchedule& schedule);

// Deciphers one 16-byte block; input may equal output.
void aesDecryptBlock(const uint8_t input[16], const AesKeySchedule& schedule, uint8_t output[16]);
