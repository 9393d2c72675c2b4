// The program's own SHA-256 and HMAC-SHA-256: the published vectors, and the
// same bytes as the cryptography library's for every length around the
// block boundaries, fed whole and in two pieces, under keys of every size
// class (the configuration's seals depend on it).
#include "digest/TRV_Sha256.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace {

std::string Sha256TestHex(const uint8_t* bytes, size_t length)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (size_t i = 0; i < length; ++i) {
        hex += kDigits[bytes[i] >> 4];
        hex += kDigits[bytes[i] & 15];
    }
    return hex;
}

std::string OursInTwo(const std::vector<uint8_t>& data, size_t split)
{
    TRV_Sha256 sha;
    sha.Update(data.data(), split);
    sha.Update(data.data() + split, data.size() - split);
    uint8_t digest[TRV_SHA256_DIGEST_LENGTH];
    sha.Finish(digest);
    return Sha256TestHex(digest, sizeof(digest));
}

std::string LibraryDigest(const std::vector<uint8_t>& data)
{
    uint8_t digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        return "failed";
    return Sha256TestHex(digest, length);
}

std::string LibraryHmac(const std::vector<uint8_t>& key, const std::vector<uint8_t>& data)
{
    uint8_t mac[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // The library takes a null key as "the key of the last call": an empty
    // key is given as an empty text.
    const void* keyBytes = key.empty() ? static_cast<const void*>("") : key.data();
    if (!HMAC(EVP_sha256(), keyBytes, static_cast<int>(key.size()), data.data(), data.size(), mac, &length))
        return "failed";
    return Sha256TestHex(mac, length);
}

}  // namespace

TEST(TRV_Sha256, GivesThePublishedDigests)
{
    const struct {
        std::string Input;
        const char* Digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmn"
         "hijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& c : cases) {
        uint8_t digest[TRV_SHA256_DIGEST_LENGTH];
        TRV_Sha256::Digest(c.Input.data(), c.Input.size(), digest);
        EXPECT_EQ(Sha256TestHex(digest, sizeof(digest)), c.Digest) << c.Input.size() << " bytes";
        // In uneven pieces (never a whole block at once), and an object used
        // before starts again after Finish.
        TRV_Sha256 sha;
        sha.Update("left over", 9);
        sha.Finish(digest);
        for (size_t at = 0; at < c.Input.size(); at += 37)
            sha.Update(c.Input.data() + at, std::min<size_t>(37, c.Input.size() - at));
        sha.Finish(digest);
        EXPECT_EQ(Sha256TestHex(digest, sizeof(digest)), c.Digest) << c.Input.size() << " bytes in pieces";
    }
}

TEST(TRV_Sha256, MatchesTheLibraryForEveryShortLength)
{
    std::mt19937 random(20260101);
    for (size_t length = 0; length <= 300; ++length) {
        std::vector<uint8_t> data(length);
        for (auto& byte : data)
            byte = static_cast<uint8_t>(random());
        const size_t split = length ? random() % (length + 1) : 0;
        EXPECT_EQ(OursInTwo(data, split), LibraryDigest(data)) << length << " bytes split at " << split;
    }
}

// A copy carries on from the state it was copied in: a common prefix is
// hashed once.
TEST(TRV_Sha256, ACopyCarriesOnFromTheSameState)
{
    TRV_Sha256 prefix;
    const std::string head(100, 'h');
    prefix.Update(head.data(), head.size());
    TRV_Sha256 copy = prefix;
    uint8_t one[TRV_SHA256_DIGEST_LENGTH], two[TRV_SHA256_DIGEST_LENGTH];
    copy.Update("tail", 4);
    copy.Finish(one);
    const std::string whole = head + "tail";
    TRV_Sha256::Digest(whole.data(), whole.size(), two);
    EXPECT_EQ(Sha256TestHex(one, sizeof(one)), Sha256TestHex(two, sizeof(two)));
}

TEST(TRV_Sha256, KeyedDigestMatchesTheStandardAndTheLibrary)
{
    // RFC 4231 test case 6: a key longer than a block is hashed first.
    const std::vector<uint8_t> longKey(131, 0xaa);
    const std::string text = "Test Using Larger Than Block-Size Key - Hash Key First";
    uint8_t mac[TRV_SHA256_DIGEST_LENGTH];
    TRV_Sha256::Hmac(longKey.data(), longKey.size(), text.data(), text.size(), mac);
    EXPECT_EQ(Sha256TestHex(mac, sizeof(mac)), "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54");

    std::mt19937 random(7);
    for (size_t keyLength : {0, 1, 32, 63, 64, 65, 200}) {
        for (size_t length : {0, 1, 55, 56, 64, 119, 120, 300}) {
            std::vector<uint8_t> key(keyLength), data(length);
            for (auto& byte : key)
                byte = static_cast<uint8_t>(random());
            for (auto& byte : data)
                byte = static_cast<uint8_t>(random());
            TRV_Sha256::Hmac(key.data(), key.size(), data.data(), data.size(), mac);
            EXPECT_EQ(Sha256TestHex(mac, sizeof(mac)), LibraryHmac(key, data))
                << keyLength << "-byte key, " << length << " bytes";
        }
    }
}
