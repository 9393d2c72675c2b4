/*
 * Makes and checks password verifiers, and makes and checks the proofs of a single login. Both
 * directions derive the same chain: ClientKey turns password and salt into the salted and client
 * keys, and Sha256 turns the client key into the stored key. A verifier text carries only the end
 * of that chain, so checking a proof needs one HMAC and one hash, while checking a password
 * repeats the whole derivation. Binary values travel as hexadecimal text and are decoded by
 * FromHex before use.
 */
#include "digest/TRV_LoginVerifier.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "digest/TRV_Pbkdf2.h"
#include "digest/TRV_SecureToken.h"
#include "digest/TRV_Sha256.h"

namespace {

using Bytes = std::vector<unsigned char>;
// The length of a SHA-256 result, shared by the salted, client, stored and server keys.
constexpr size_t kKeySize = 32;
constexpr size_t kSaltSize = 16;

std::string ToHex(const Bytes& bytes)
{
    std::string text;
    char hex[3];
    for (unsigned char b : bytes) {
        snprintf(hex, sizeof(hex), "%02x", b);
        text += hex;
    }
    return text;
}

// Takes both letter cases; "4f" gives 4 * 16 + 15 = 79. An empty text succeeds with no bytes, so
// callers that need content check the size themselves. After a bad digit, bytes keeps the part
// decoded so far.
int FromHex(const std::string& text, Bytes* bytes)
{
    if (text.size() % 2)
        return 0;
    bytes->clear();
    for (size_t i = 0; i < text.size(); i += 2) {
        unsigned value = 0;
        for (size_t j = 0; j < 2; ++j) {
            char c = text[i + j];
            int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                       : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            if (digit < 0)
                return 0;
            value = value * 16 + static_cast<unsigned>(digit);
        }
        bytes->push_back(static_cast<unsigned char>(value));
    }
    return 1;
}

int Hmac(const Bytes& key, const void* data, size_t size, Bytes* out)
{
    out->resize(TRV_SHA256_DIGEST_LENGTH);
    TRV_Sha256::Hmac(key.data(), key.size(), data, size, out->data());
    return 1;
}

int Sha256(const Bytes& data, Bytes* out)
{
    out->resize(TRV_SHA256_DIGEST_LENGTH);
    TRV_Sha256::Digest(data.data(), data.size(), out->data());
    return 1;
}

// Hands back the salted key as well, because the server key is derived from it. The salted buffer
// is sized before the checks, and a null password or zero iterations fail.
int ClientKey(const char* password, const Bytes& salt, uint32_t iterations, Bytes* salted, Bytes* client)
{
    salted->resize(kKeySize);
    if (!password || iterations == 0 ||
        !TRV_Pbkdf2Sha256(password, strlen(password), salt.data(), salt.size(), iterations, salted->data(),
                          kKeySize))
        return 0;
    // 10 is the length of the label without its terminator; a different length would change every
    // key.
    return Hmac(*salted, "Client Key", 10, client);
}

}  // namespace

std::string TRV_MakeLoginVerifier(const char* password, uint32_t iterations)
{
    Bytes salt(kSaltSize), salted, client, stored, server;
    if (!TRV_RandomBytes(salt.data(), salt.size()) ||
        !ClientKey(password, salt, iterations, &salted, &client) || !Sha256(client, &stored) ||
        !Hmac(salted, "Server Key", 10, &server))
        return std::string();
    // Either key is enough to make valid proofs without the password, so neither stays in memory.
    // The text below holds only values derived from them.
    TRV_SecureCleanse(salted.data(), salted.size());
    TRV_SecureCleanse(client.data(), client.size());
    // With 600000 iterations the text has 183 characters: 13 for the name, 6 digits, 32 for the
    // salt, 64 for each key and 4 separators.
    return "pbkdf2-sha256$" + std::to_string(iterations) + "$" + ToHex(salt) + "$" + ToHex(stored) + "$" +
           ToHex(server);
}

int TRV_ParseLoginVerifier(const char* text, tagTRV_LOGIN_VERIFIER* verifier)
{
    std::string rest = text ? text : "";
    std::vector<std::string> parts;
    // Splits at each '$' and keeps empty parts, so a doubled or trailing separator changes the
    // count and fails the test for five parts.
    for (size_t start = 0;;) {
        size_t end = rest.find('$', start);
        parts.push_back(rest.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    Bytes check;
    // At most 9 digits means at most 999999999, which fits uint32_t and keeps stoul from throwing.
    // The salt may have any length but zero; both keys must decode to 32 bytes.
    if (parts.size() != 5 || parts[0] != "pbkdf2-sha256" || parts[1].empty() ||
        parts[1].find_first_not_of("0123456789") != std::string::npos || parts[1].size() > 9 ||
        !FromHex(parts[2], &check) || check.empty() || !FromHex(parts[3], &check) || check.size() != kKeySize ||
        !FromHex(parts[4], &check) || check.size() != kKeySize)
        return 0;
    verifier->Iterations = static_cast<uint32_t>(std::stoul(parts[1]));
    verifier->Salt = parts[2];
    verifier->StoredKey = parts[3];
    verifier->ServerKey = parts[4];
    // A count of 0 is refused only here, after the fields have been written, so they mean nothing
    // unless the result is 1.
    return verifier->Iterations > 0;
}

std::string TRV_MakeLoginMessage(const char* userName, const char* nonce, const char* salt)
{
    // Client and server must build this text byte for byte alike, including the letter case of the
    // salt's digits, or the proof will not match.
    return std::string(userName ? userName : "") + "," + (nonce ? nonce : "") + "," + (salt ? salt : "");
}

int TRV_IsLoginIterationsAccepted(uint32_t iterations)
{
    // Both bounds are included. TRV_MakeLoginProof takes any count that the derivation accepts, so
    // applying this range is up to its caller.
    return iterations >= TRV_LOGIN_MIN_ITERATIONS && iterations <= TRV_LOGIN_MAX_ITERATIONS;
}

std::string TRV_MakeLoginProof(const char* password, const char* salt, uint32_t iterations, const char* message)
{
    Bytes saltBytes, salted, client, stored, signature;
    if (!salt || !message || !FromHex(salt, &saltBytes) || !ClientKey(password, saltBytes, iterations, &salted, &client) ||
        !Sha256(client, &stored) || !Hmac(stored, message, strlen(message), &signature) ||
        signature.size() != client.size())
        return std::string();
    // Turns client into the proof in place, so afterwards only the salted key is left to wipe.
    for (size_t i = 0; i < client.size(); ++i)
        client[i] ^= signature[i];
    TRV_SecureCleanse(salted.data(), salted.size());
    return ToHex(client);
}

int TRV_CheckLoginProof(const tagTRV_LOGIN_VERIFIER& verifier, const char* message, const char* proof)
{
    Bytes stored, proofBytes, signature, hashed;
    if (!message || !proof || !FromHex(verifier.StoredKey, &stored) || !FromHex(proof, &proofBytes) ||
        proofBytes.size() != kKeySize || !Hmac(stored, message, strlen(message), &signature) ||
        signature.size() != kKeySize)
        return 0;
    // The same XOR undoes the client's: a key byte 0x5a with signature byte 0x33 travels as 0x69,
    // and 0x69 ^ 0x33 is 0x5a again. A wrong proof gives other bytes, whose hash differs from the
    // stored key.
    for (size_t i = 0; i < kKeySize; ++i)
        proofBytes[i] ^= signature[i];
    return Sha256(proofBytes, &hashed) && hashed.size() == stored.size() &&
           TRV_SecureEquals(hashed.data(), stored.data(), stored.size());
}

int TRV_IsLoginVerifier(const char* text)
{
    tagTRV_LOGIN_VERIFIER verifier;
    return text && TRV_ParseLoginVerifier(text, &verifier) ? 1 : 0;
}

int TRV_CheckLoginPassword(const char* verifierText, const char* password)
{
    tagTRV_LOGIN_VERIFIER verifier;
    Bytes salt, salted, client, stored, expected;
    if (!password || !TRV_ParseLoginVerifier(verifierText, &verifier) || !FromHex(verifier.Salt, &salt) ||
        !FromHex(verifier.StoredKey, &expected))
        return 0;
    // The outcome is kept in a variable so that the keys below are wiped on failure too.
    const int derived = ClientKey(password, salt, verifier.Iterations, &salted, &client) && Sha256(client, &stored);
    TRV_SecureCleanse(salted.data(), salted.size());
    TRV_SecureCleanse(client.data(), client.size());
    return derived && stored.size() == expected.size() &&
                   TRV_SecureEquals(stored.data(), expected.data(), expected.size())
               ? 1
               : 0;
}

std::string TRV_MakeDecoySalt(const std::string& secret, const char* userName)
{
    Bytes key(secret.begin(), secret.end()), mac;
    const std::string name = userName ? userName : "";
    if (!Hmac(key, name.data(), name.size(), &mac) || mac.size() < kSaltSize)
        return std::string();
    // Cut to the size of a real salt, so both kinds show 32 lower-case digits. A changed secret
    // changes the salt of every name.
    mac.resize(kSaltSize);
    return ToHex(mac);
}
