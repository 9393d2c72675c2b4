/*
 * Compares a PBKDF2-HMAC-SHA-256 function with a published key and with OpenSSL's derivation from
 * the same inputs. Two helpers take the same four arguments and give lower-case hex, one through
 * the tested function and one through OpenSSL, so that a table row comes down to one string
 * comparison. A second test covers arguments that must be refused.
 */
#include "digest/TRV_Pbkdf2.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include <openssl/evp.h>

namespace {

// The high four bits come first, so byte 0x5a gives "5a". Unsigned bytes keep both indexes within
// 0 to 15.
std::string Pbkdf2TestHex(const std::vector<unsigned char>& bytes)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char byte : bytes) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
    }
    return hex;
}

// A refusal comes back as the text "failed", which is not hex and so never equals a real key.
std::string Pbkdf2Hex(const std::string& password, const std::string& salt, uint32_t iterations, size_t length)
{
    std::vector<unsigned char> out(length);
    if (!TRV_Pbkdf2Sha256(password.data(), password.size(), salt.data(), salt.size(), iterations, out.data(),
                          out.size()))
        return "failed";
    return Pbkdf2TestHex(out);
}

std::string OpensslHex(const std::string& password, const std::string& salt, uint32_t iterations, size_t length)
{
    std::vector<unsigned char> out(length);
    // OpenSSL takes the lengths and the count as int, hence the casts; the values in the table are
    // far below INT_MAX.
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                          static_cast<int>(iterations), EVP_sha256(), static_cast<int>(length), out.data()) != 1)
        return "failed";
    return Pbkdf2TestHex(out);
}

}  // namespace

// The published vector (RFC 7914, section 11) and, over keys around the
// hash's block size, salts, round counts and output lengths of one or more
// blocks, the same bytes as OpenSSL's own derivation.
TEST(Pbkdf2Sha256, GivesTheStandardKeys)
{
    EXPECT_EQ(Pbkdf2Hex("passwd", "salt", 1, 64),
              "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
              "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783");
    // HMAC hashes a key longer than SHA-256's 64-byte block first, so keys of 63, 64 and 65 bytes
    // lie on both sides of that switch. Output comes in 32-byte blocks: 20 cuts the first one
    // short, 33 takes one byte of a second, and 100 takes three blocks and 4 bytes of a fourth.
    // The row with embedded zeros gives explicit lengths, since the text would otherwise end at
    // the zero.
    struct Case {
        std::string Password;
        std::string Salt;
        uint32_t Iterations;
        size_t Length;
    } cases[] = {
        {"password", "salt", 1, 32},
        {"password", "salt", 2, 32},
        {"password", "salt", 4096, 20},
        {"", "salt", 3, 32},
        {"password", "", 3, 32},
        {std::string(63, 'k'), "NaCl", 5, 32},
        {std::string(64, 'k'), "NaCl", 5, 32},
        {std::string(65, 'k'), "NaCl", 5, 32},
        {std::string(200, 'k'), std::string(100, 's'), 7, 32},
        {std::string("pass\0word", 9), std::string("sa\0lt", 5), 9, 16},
        {"password", "salt", 10, 33},
        {"password", "salt", 10, 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Pbkdf2Hex(c.Password, c.Salt, c.Iterations, c.Length),
                  OpensslHex(c.Password, c.Salt, c.Iterations, c.Length))
            << c.Password.size() << " byte key, " << c.Salt.size() << " byte salt, " << c.Iterations << " rounds";
}

TEST(Pbkdf2Sha256, RefusesWhatOpensslRefuses)
{
    unsigned char out[32];
    EXPECT_EQ(TRV_Pbkdf2Sha256("pw", 2, "salt", 4, 0, out, sizeof(out)), 0);
    // The cast comes before the addition, so the sum is 2147483648, the first count an int cannot
    // hold, and not a signed overflow.
    EXPECT_EQ(TRV_Pbkdf2Sha256("pw", 2, "salt", 4, static_cast<uint32_t>(INT_MAX) + 1, out, sizeof(out)), 0);
    EXPECT_EQ(TRV_Pbkdf2Sha256("pw", 2, "salt", 4, 1, nullptr, 32), 0);
    // The null password is refused here together with a length of 2; the empty password in the
    // table above comes with a valid pointer.
    EXPECT_EQ(TRV_Pbkdf2Sha256(nullptr, 2, "salt", 4, 1, out, sizeof(out)), 0);
}
