/*
 * Checks detached-signature verification and file digests against what the openssl and sha256sum
 * command-line tools produce for the same bytes. One shell script makes the keys and signatures in
 * a temporary directory, and a table then runs matching, altered and mismatched combinations
 * through the verifier. The unaltered package is used again at the end for the digest functions.
 */
#include "digest/TRV_FileVerify.h"

#include <gtest/gtest.h>

#include <string>

#include "core/TRV_Errors.h"
#include "support/CommandOutput.h"
#include "support/TempDir.h"

// Signatures made by openssl as a publisher would: RSA over the SHA-256 of
// the bytes, Ed25519 over the bytes themselves.
TEST(TRV_FileVerify, DetachedSignaturesOfEveryKeyKind)
{
    TempDir dir;
    // More than one read block, so that the digest runs over several.
    std::string body(1024 * 1024 + 17, 'p');
    const std::string package = dir.WriteFile("package.deb", body);
    // Only the last byte differs, at offset 1048592, so a digest that stopped before the end would
    // accept the altered file.
    body.back() = 'q';
    const std::string tampered = dir.WriteFile("tampered.deb", body);
    const std::string script =
        "cd " + dir.Path() +
        " && openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:1024 -out rsa.pem 2>/dev/null"
        " && openssl pkey -in rsa.pem -pubout -out rsa.pub"
        " && openssl dgst -sha256 -sign rsa.pem -out rsa.sig package.deb"
        " && openssl genpkey -algorithm ed25519 -out ed.pem && openssl pkey -in ed.pem -pubout -out ed.pub"
        " && openssl pkeyutl -sign -rawin -inkey ed.pem -in package.deb -out ed.sig && echo made";
    // The steps are chained with &&, so "made" is printed only if all of them succeeded.
    ASSERT_EQ(CommandOutput(script), "made\n");

    // Error 0 means the call must return 1; any other value means it must return 0 and report that
    // code.
    const struct {
        const char* File;
        const char* Signature;
        const char* Key;
        uint32_t Error;
    } cases[] = {
        {"package.deb", "rsa.sig", "rsa.pub", 0},
        {"package.deb", "ed.sig", "ed.pub", 0},
        {"tampered.deb", "rsa.sig", "rsa.pub", TRV_ERR_VERIFY_DIFFERENT},
        {"tampered.deb", "ed.sig", "ed.pub", TRV_ERR_VERIFY_DIFFERENT},
        {"package.deb", "ed.sig", "rsa.pub", TRV_ERR_VERIFY_DIFFERENT},
        {"package.deb", "rsa.sig", "package.deb", TRV_ERR_INVALID_FILE},
        {"package.deb", "none.sig", "rsa.pub", TRV_ERR_NOT_FOUND},
    };
    for (const auto& c : cases) {
        uint32_t error = 0;
        EXPECT_EQ(TRV_VerifyFileSignature((dir / c.File).c_str(), (dir / c.Signature).c_str(), (dir / c.Key).c_str(),
                                          &error),
                  c.Error ? 0 : 1)
            << c.File << " " << c.Signature << " " << c.Key;
        if (c.Error) {
            EXPECT_EQ(error, c.Error) << c.File << " " << c.Signature << " " << c.Key;
        }
    }

    char digest[80];
    uint32_t error = 0;
    ASSERT_EQ(TRV_CalcFileSHA256(package.c_str(), digest, sizeof(digest), &error), 1);
    const std::string expected = CommandOutput("sha256sum " + package + " | cut -c1-64 | tr -d '\\n'");
    EXPECT_EQ(TRV_IsSameDigestText(digest, expected.c_str()), 1);
    EXPECT_EQ(TRV_IsSameDigestText(digest, "AB"), 0);
    // Two empty texts are equal as strings, but they must not count as the same digest.
    EXPECT_EQ(TRV_IsSameDigestText("", ""), 0);
    // Ten bytes cannot hold 64 hex digits, so the call must fail.
    EXPECT_EQ(TRV_CalcFileSHA256(package.c_str(), digest, 10, &error), 0);
}
