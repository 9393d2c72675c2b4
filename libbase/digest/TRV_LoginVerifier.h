// Password logins without the password or an equivalent of it on the wire
// or on disk. An account keeps a verifier: PBKDF2-HMAC-SHA256 of the
// password with a random salt, reduced to a stored key and a server key
// (the SCRAM-SHA-256 construction, RFC 5802/7677):
//   salted = PBKDF2(password, salt, iterations); client = HMAC(salted,
//   "Client Key"); stored = SHA-256(client); server = HMAC(salted, "Server Key")
// written as "pbkdf2-sha256$<iterations>$<salt hex>$<stored hex>$<server hex>".
// A client proves the password for one login by the proof
//   client XOR HMAC(stored, message)
// over a message that holds the user name and the server's random nonce of
// that connection, so a proof is good for that connection only. The server
// recovers client from the proof and compares its hash with the stored key.
// Pure functions, thread-safe.
#pragma once

#include <cstdint>
#include <string>

constexpr uint32_t TRV_LOGIN_DEFAULT_ITERATIONS = 600000;
// The key derivation rounds a client accepts from a server: fewer make a
// proof cheap to guess from, more cost the client seconds of CPU a login.
constexpr uint32_t TRV_LOGIN_MIN_ITERATIONS = 100000;
constexpr uint32_t TRV_LOGIN_MAX_ITERATIONS = 10000000;

struct tagTRV_LOGIN_VERIFIER {
    uint32_t Iterations = 0;
    std::string Salt;       // hex
    std::string StoredKey;  // hex
    std::string ServerKey;  // hex
};

// A new verifier of the password with a fresh random salt; "" when the
// random source or the hash fails.
std::string TRV_MakeLoginVerifier(const char* password, uint32_t iterations = TRV_LOGIN_DEFAULT_ITERATIONS);
// Reads a verifier text; 0 when it is not one.
int TRV_ParseLoginVerifier(const char* text, tagTRV_LOGIN_VERIFIER* verifier);
// The message a proof covers: user name, nonce and salt joined by ",".
std::string TRV_MakeLoginMessage(const char* userName, const char* nonce, const char* salt);
// The client's proof (hex) of the password for that message, with the salt
// and iterations the server gave; "" on failure.
std::string TRV_MakeLoginProof(const char* password, const char* salt, uint32_t iterations, const char* message);
// 1 when a client derives a proof at that many rounds
// (TRV_LOGIN_MIN_ITERATIONS to TRV_LOGIN_MAX_ITERATIONS).
int TRV_IsLoginIterationsAccepted(uint32_t iterations);
// 1 when the proof is the password's for that message.
int TRV_CheckLoginProof(const tagTRV_LOGIN_VERIFIER& verifier, const char* message, const char* proof);
// 1 when the text reads as a verifier.
int TRV_IsLoginVerifier(const char* text);
// 1 when the password is the one the verifier text was made of (one key
// derivation at the verifier's cost; the comparison in constant time). 0
// for a text that is no verifier.
int TRV_CheckLoginPassword(const char* verifierText, const char* password);
// A salt for a name that has no account: the same for the same name and
// secret, unrelated to any other, so that a server's first answer looks the
// same for every name.
std::string TRV_MakeDecoySalt(const std::string& secret, const char* userName);
