#include "digest/TRV_LoginVerifier.h"

#include <gtest/gtest.h>

#include <string>

TEST(LoginVerifier, AProofHoldsOnlyForItsPasswordAndMessage)
{
    std::string text = TRV_MakeLoginVerifier("right horse", 1000);
    tagTRV_LOGIN_VERIFIER verifier;
    ASSERT_TRUE(TRV_ParseLoginVerifier(text.c_str(), &verifier)) << text;
    EXPECT_EQ(verifier.Iterations, 1000u);
    EXPECT_EQ(text.find("right horse"), std::string::npos);
    // Two verifiers of one password differ (fresh salt).
    EXPECT_NE(TRV_MakeLoginVerifier("right horse", 1000), text);

    std::string message = TRV_MakeLoginMessage("alice", "nonce-1", verifier.Salt.c_str());
    std::string proof = TRV_MakeLoginProof("right horse", verifier.Salt.c_str(), 1000, message.c_str());
    ASSERT_EQ(proof.size(), 64u);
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
