// Secrets of web sessions, forms and stored keys: random identifiers from the operating
// system's cryptographic source, keyed message digests (HMAC-SHA256), the
// comparison of secrets in constant time and the wiping of secrets from
// memory. Free functions, any thread.
#pragma once

#include <cstddef>
#include <string>

// Fills length bytes at data from the operating system's cryptographic
// random source (it waits only while the source is not yet seeded, at the
// first moments of a boot); 1, or 0 when the source fails.
int TRV_RandomBytes(void* data, size_t length);
// bytes random bytes as lower-case hexadecimal (2 * bytes characters); ""
// when the random source fails.
std::string TRV_RandomHex(size_t bytes);
// HMAC-SHA256 of data under key, as 64 lower-case hexadecimal characters;
// "" on failure.
std::string TRV_HmacSha256Hex(const std::string& key, const std::string& data);
// 1 when both texts are equal; the time taken depends only on the length of
// the texts, never on where they differ.
int TRV_ConstantTimeEquals(const std::string& a, const std::string& b);
// 1 when the length bytes at a and b are equal, in a time that depends only
// on length (the comparison of digests, keys and proofs).
int TRV_SecureEquals(const void* a, const void* b, size_t length);
// Overwrites the length bytes at data with zeros; the compiler never drops
// this as a store to memory that is not read again.
void TRV_SecureCleanse(void* data, size_t length);
