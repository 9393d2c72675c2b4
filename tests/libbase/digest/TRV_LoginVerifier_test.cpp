/*
 * Exercises password login by proof. A verifier text is made from a password and parsed into
 * iterations, salt and stored key; a message is built from user name, nonce and salt; and a proof
 * made from the password over that message is checked against the parsed verifier. The same
 * verifier text also serves a direct password check, and decoy salts are compared in form with a
 * real one.
 */
#include "digest/TRV_LoginVerifier.h"

#include <gtest/gtest.h>

#include <string>

TEST(LoginVerifier, AProofHoldsOnlyForItsPasswordAndMessage)
{
    std::string text = TRV_MakeLoginVerifier("right horse", 1000);
    tagTRV_LOGIN_VERIFIER verifier;
    ASSERT_TRUE(TRV_ParseLoginVerifier(text.c_str(), &verifier)) << text;
    EXPECT_EQ(verifier.Iterations, 1000u);
    // The password must not be readable in the text that gets stored.
    EXPECT_EQ(text.find("right horse"), std::string::npos);
    // Two verifiers of one password differ (fresh salt).
    EXPECT_NE(TRV_MakeLoginVerifier("right horse", 1000), text);

    // Message and proof use the salt parsed from this verifier. A verifier made anew from the same
    // password would have another salt, and a proof made with that would not match.
    std::string message = TRV_MakeLoginMessage("alice", "nonce-1", verifier.Salt.c_str());
    std::string proof = TRV_MakeLoginProof("right horse", verifier.Salt.c_str(), 1000, message.c_str());
    ASSERT_EQ(proof.size(), 64u);
    // Each refused case changes one input of the accepted one: the nonce, the user, the password
    // or the proof text. Presenting the stored key must not stand in for knowing the password.
    struct Case {
        const char* What;
        std::string Message;
        std::string Proof;
        bool Accepted;
    } cases[] = {
        {"the proof", message, proof, true},
        {"another connection's nonce", TRV_MakeLoginMessage("alice", "nonce-2", verifier.Salt.c_str()), proof, false},
        {"another user", TRV_MakeLoginMessage("bob", "nonce-1", verifier.Salt.c_str()), proof, false},
        {"a wrong password", message,
         TRV_MakeLoginProof("wrong horse", verifier.Salt.c_str(), 1000, message.c_str()), false},
        {"the stored key itself", message, verifier.StoredKey, false},
        {"a short proof", message, proof.substr(0, 62), false},
        {"not hex", message, std::string(64, 'z'), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TRV_CheckLoginProof(verifier, c.Message.c_str(), c.Proof.c_str()) == 1, c.Accepted) << c.What;
}

TEST(LoginVerifier, MalformedVerifiersAreRefused)
{
    // The last two texts differ only in the iteration field, "x" and "0": neither a non-number nor
    // zero is a usable count.
    const char* texts[] = {"", "plain", "pbkdf2-sha256$1000$00$11", "sha1$1000$00$" "aa$bb",
                           "pbkdf2-sha256$x$00$" "00000000000000000000000000000000000000000000000000000000000000aa$"
                           "00000000000000000000000000000000000000000000000000000000000000aa",
                           "pbkdf2-sha256$0$00$" "00000000000000000000000000000000000000000000000000000000000000aa$"
                           "00000000000000000000000000000000000000000000000000000000000000aa"};
    for (const char* text : texts) {
        tagTRV_LOGIN_VERIFIER verifier;
        EXPECT_FALSE(TRV_ParseLoginVerifier(text, &verifier)) << text;
    }
}

TEST(LoginVerifier, APasswordIsCheckedAgainstTheStoredVerifierOnly)
{
    const std::string verifier = TRV_MakeLoginVerifier("s3cret pass", 1000);
    ASSERT_EQ(TRV_IsLoginVerifier(verifier.c_str()), 1);
    // Plain text in place of a verifier is refused even when it equals the password, and two empty
    // texts do not match either. A null password is a plain refusal.
    struct Case {
        const char* Verifier;
        const char* Password;
        int Accepted;
    } cases[] = {
        {verifier.c_str(), "s3cret pass", 1}, {verifier.c_str(), "s3cret pas", 0}, {verifier.c_str(), "", 0},
        {verifier.c_str(), nullptr, 0},       {"s3cret pass", "s3cret pass", 0},   {"", "", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TRV_CheckLoginPassword(c.Verifier, c.Password), c.Accepted)
            << c.Verifier << " / " << (c.Password ? c.Password : "(null)");
    EXPECT_EQ(TRV_IsLoginVerifier("s3cret pass"), 0);
    EXPECT_EQ(TRV_IsLoginVerifier(nullptr), 0);
}

TEST(LoginVerifier, ADecoySaltIsFixedPerNameAndLooksLikeARealOne)
{
    tagTRV_LOGIN_VERIFIER real;
    // The temporary text lives until the end of this full expression, so the pointer stays valid
    // for the whole parse.
    ASSERT_TRUE(TRV_ParseLoginVerifier(TRV_MakeLoginVerifier("pw", 1000).c_str(), &real));
    // The decoy must repeat for the same secret and name and have the length and alphabet of a
    // real salt; otherwise it could be told from a real one by asking twice or by its look.
    const std::string salt = TRV_MakeDecoySalt("secret", "nobody");
    EXPECT_EQ(salt.size(), real.Salt.size());
    EXPECT_EQ(salt.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(TRV_MakeDecoySalt("secret", "nobody"), salt);
    EXPECT_NE(TRV_MakeDecoySalt("secret", "nobody2"), salt);
    EXPECT_NE(TRV_MakeDecoySalt("other secret", "nobody"), salt);
}
