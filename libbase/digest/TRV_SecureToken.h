// Secrets of web sessions and forms: random identifiers from the operating
// system's cryptographic source, keyed message digests (HMAC-SHA256) and the
// comparison of secrets in constant time. Free functions, any thread.
#pragma once

#include <cstddef>
#include <string>

// bytes random bytes as lower-case hexadecimal (2 * bytes characters); ""
// when the random source fails.
std::string TRV_RandomHex(size_t bytes);
// HMAC-SHA256 of data under key, as 64 lower-case hexadecimal characters;
// "" on failure.
std::string TRV_HmacSha256Hex(const std::string& key, const std::string& data);
// 1 when both texts are equal; the time taken depends only on the length of
// the texts, never on where they differ.
int TRV_ConstantTimeEquals(const std::string& a, const std::string& b);
