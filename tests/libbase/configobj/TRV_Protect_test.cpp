/*
 * Checks the protection of stored values under a key, the choice of that key, keyed seals over
 * file content, and sealing with a passphrase. Tests steer the key choice through
 * HARBROOK_KEY_FILE, which they point at files in a temporary directory, and catch messages with
 * ReportCapture. Many refusal cases preset the output with "untouched" to show that a failed call
 * does not write to it. The environment variable belongs to the whole process, so each change is
 * undone when its scope ends.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "configobj/TRV_Protect.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

namespace {

// Points HARBROOK_KEY_FILE at a key file (none: unset) while it lives.
class KeyFileSetting {
public:
    explicit KeyFileSetting(const char* path)
    {
        const char* old = getenv("HARBROOK_KEY_FILE");
        // Kept apart from the text because an unset variable and an empty one must be restored
        // differently.
        m_Had = old != nullptr;
        // Copied at once, since the setenv below may invalidate the pointer that getenv returned.
        m_Old = old ? old : "";
        if (path)
            setenv("HARBROOK_KEY_FILE", path, 1);
        else
            unsetenv("HARBROOK_KEY_FILE");
    }
    // The string only has to live through the constructor, because setenv stores its own copy.
    explicit KeyFileSetting(const std::string& path) : KeyFileSetting(path.c_str()) {}
    ~KeyFileSetting()
    {
        if (m_Had)
            setenv("HARBROOK_KEY_FILE", m_Old.c_str(), 1);
        else
            unsetenv("HARBROOK_KEY_FILE");
    }
    // A copy would restore the variable a second time, at the wrong moment.
    KeyFileSetting(const KeyFileSetting&) = delete;
    KeyFileSetting& operator=(const KeyFileSetting&) = delete;

private:
    bool m_Had = false;
    std::string m_Old;
};

// Writes the same name in the directory each time, so a later call replaces the earlier key. That
// works only while the existing file is still writable by its owner.
std::string WriteKeyFile(const TempDir& dir, const std::string& content, mode_t mode)
{
    std::string path = dir / "key";
    // The temporary stream closes at the end of this statement, so the content is on disk before
    // the mode changes and the path is returned.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
    // Sets the exact mode, which creating the file would leave to the umask.
    chmod(path.c_str(), mode);
    return path;
}

}  // namespace

TEST(Protect, ValuesRoundTripBehindThePrefix)
{
    // Covers empty text, non-ASCII bytes with quotes and a line break, and a text of 33 bytes.
    for (const char* clear : {"", "secret", "p\xc3\xa4ss w\nrd = \"x\"", "0123456789abcdef0123456789abcdef!"}) {
        SCOPED_TRACE(clear);
        std::string stored;
        ASSERT_EQ(TRV_ProtectValue(clear, stored, "key"), 1);
        // Searching backwards from position 0 can only match at the start, which makes this a
        // prefix test.
        EXPECT_EQ(stored.rfind("{HBK-AES256GCM}", 0), 0u);
        EXPECT_EQ(TRV_IsProtectedValue(stored.c_str()), 1);
        // The stored form stays on one line even when the clear text has a line break.
        EXPECT_EQ(stored.find('\n'), std::string::npos);
        // An empty text is found in any string, so the check would fail for it.
        if (*clear) {
            EXPECT_EQ(stored.find(clear), std::string::npos);
        }
        std::string back;
        ASSERT_EQ(TRV_UnprotectValue(stored.c_str(), back, "key"), 1);
        EXPECT_EQ(back, clear);
    }
}

TEST(Protect, EachProtectionUsesAFreshNonce)
{
    std::string a, b;
    ASSERT_EQ(TRV_ProtectValue("same", a, "key"), 1);
    ASSERT_EQ(TRV_ProtectValue("same", b, "key"), 1);
    EXPECT_NE(a, b);
}

TEST(Protect, ClearValuesAreTakenAsTheyStand)
{
    std::string clear = "untouched";
    ASSERT_EQ(TRV_UnprotectValue("written in clear", clear, "key"), 1);
    EXPECT_EQ(clear, "written in clear");
    ASSERT_EQ(TRV_UnprotectValue("", clear, "key"), 1);
    EXPECT_EQ(clear, "");
    // The last two characters of the prefix are missing, so this counts as clear text.
    EXPECT_EQ(TRV_IsProtectedValue("{HBK-AES256GC"), 0);
    EXPECT_EQ(TRV_IsProtectedValue(nullptr), 0);
    EXPECT_EQ(TRV_UnprotectValue(nullptr, clear, "key"), 0);
}

TEST(Protect, WrongKeyOrDamageIsRefused)
{
    std::string stored;
    ASSERT_EQ(TRV_ProtectValue("secret", stored, "key"), 1);
    std::string prefix = "{HBK-AES256GCM}";
    std::string flipped = stored;
    // Picks a character past the prefix, inside the encoded part. Swapping it for another base64
    // letter keeps the text decodable, so the refusal must come from the authentication check.
    size_t at = prefix.size() + 20;
    flipped[at] = flipped[at] == 'A' ? 'B' : 'A';

    struct Case {
        const char* Label;
        std::string Stored;
        const char* Key;
    } cases[] = {
        {"wrong key", stored, "other"},
        {"flipped", flipped, "key"},
        {"truncated", stored.substr(0, stored.size() - 4), "key"},
        {"too short", prefix + "AAAA", "key"},
        {"not base64", prefix + "!!!!", "key"},
        {"bare prefix", prefix, "key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        std::string clear = "untouched";
        EXPECT_EQ(TRV_UnprotectValue(c.Stored.c_str(), clear, c.Key), 0);
        EXPECT_EQ(clear, "untouched");
    }
}

TEST(Protect, NullKeyIsTheInstallationKey)
{
    TempDir dir;
    // The line end in the file is not part of the key: the value opens below with the text alone.
    KeyFileSetting setting(WriteKeyFile(dir, "installation secret\n", 0600));
    std::string stored, back;
    ASSERT_EQ(TRV_ProtectValue("v", stored), 1);
    ASSERT_EQ(TRV_UnprotectValue(stored.c_str(), back, "installation secret"), 1);
    EXPECT_EQ(back, "v");
    EXPECT_EQ(TRV_UnprotectValue(stored.c_str(), back, TRV_DCK_DEFAULT), 0);
}

// Without a key file that can be read, a new secret is refused with a
// message naming the key file, never protected with the built-in key;
// what the built-in key protected before is still read.
TEST(Protect, NewSecretsAreRefusedWithoutAKeyFile)
{
    TempDir dir;
    std::string legacy;
    // Naming the built-in key explicitly still protects; only the null key depends on the key
    // file.
    ASSERT_EQ(TRV_ProtectValue("old secret", legacy, TRV_DCK_DEFAULT), 1);
    const std::string unsafe = WriteKeyFile(dir, "k\n", 0644);
    // Three ways to have no usable file: a path below something that is no directory, a missing
    // file, and one that others may read.
    for (const std::string& path : {std::string("/dev/null/key"), dir / "missing", unsafe}) {
        SCOPED_TRACE(path);
        KeyFileSetting setting(path);
        ReportCapture capture;
        std::string stored = "untouched";
        EXPECT_EQ(TRV_ProtectValue("new secret", stored), 0);
        EXPECT_EQ(stored, "untouched");
        EXPECT_TRUE(capture.Contains("Cannot store a new secret: the installation key file cannot be read or "
                                     "created - " + path));
        std::string clear;
        // Reading with the null key falls back to the built-in key, so older values stay readable
        // while new ones are refused.
        EXPECT_EQ(TRV_UnprotectValue(legacy.c_str(), clear), 1);
        EXPECT_EQ(clear, "old secret");
    }
}

TEST(Protect, DefaultKeyWithoutAKeyFile)
{
    KeyFileSetting none(nullptr);
    // With such a file present its key would be used instead of the default, and the checks below
    // would not apply.
    if (access(TRV_DCK_FILE, F_OK) == 0)
        GTEST_SKIP() << "this machine has an installation key file";
    ReportCapture capture;
    EXPECT_EQ(TRV_GetDck(), TRV_DCK_DEFAULT);
    // No file at the default place is a normal state and stays silent, unlike a missing file that
    // the variable names.
    EXPECT_TRUE(capture.Messages().empty());
}

TEST(Protect, KeyFileOverridesTheDefault)
{
    TempDir dir;
    KeyFileSetting setting(WriteKeyFile(dir, "installation secret\n", 0600));
    EXPECT_EQ(TRV_GetDck(), "installation secret");
    // The same path gets a new key, and the next call must return it, so an earlier result cannot
    // simply be reused. This also shows that mode 0400 is accepted and that a CR LF ending is
    // dropped.
    WriteKeyFile(dir, "read only\r\n", 0400);
    EXPECT_EQ(TRV_GetDck(), "read only");
}

TEST(Protect, UnsafeOrUnusableKeyFilesAreRefusedWithAReport)
{
    TempDir dir;
    struct Case {
        const char* Label;
        std::string Content;
        mode_t Mode;
        const char* Message;
    } cases[] = {
        {"group readable", "k", 0640, "must have mode 0600"},
        {"world readable", "k", 0604, "must have mode 0600"},
        {"executable", "k", 0700, "must have mode 0600"},
        {"empty", "\n", 0600, "empty or invalid"},
        {"too long", std::string(TRV_DCK_MAX_LENGTH + 1, 'k'), 0600, "empty or invalid"},
    };
    // Every mode in the table leaves the owner's write permission, so the next case can overwrite
    // the file. The "empty" case holds just a line break, which leaves no key once it is stripped.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        KeyFileSetting setting(WriteKeyFile(dir, c.Content, c.Mode));
        ReportCapture capture;
        EXPECT_EQ(TRV_GetDck(), TRV_DCK_DEFAULT);
        EXPECT_TRUE(capture.Contains(c.Message));
    }
    {
        KeyFileSetting setting(dir / "missing");
        ReportCapture capture;
        EXPECT_EQ(TRV_GetDck(), TRV_DCK_DEFAULT);
        EXPECT_TRUE(capture.Contains("Cannot open key file"));
    }
    {
        // The directory itself exists but is no regular file, which has its own message.
        KeyFileSetting setting(dir.Path());
        ReportCapture capture;
        EXPECT_EQ(TRV_GetDck(), TRV_DCK_DEFAULT);
        EXPECT_TRUE(capture.Contains("not a regular file"));
    }
}

TEST(Protect, FileSealDependsOnKeyAndEveryByte)
{
    std::string a, b, c, d;
    ASSERT_EQ(TRV_CalcFileSeal("key", "content", 7, a), 1);
    // A SHA-256 digest has 32 bytes, written as 64 hex digits.
    EXPECT_EQ(a.size(), 64u);
    // A seal has no random part, unlike a protected value: it must come out the same to be checked
    // later.
    ASSERT_EQ(TRV_CalcFileSeal("key", "content", 7, b), 1);
    EXPECT_EQ(a, b);
    ASSERT_EQ(TRV_CalcFileSeal("other", "content", 7, c), 1);
    EXPECT_NE(a, c);
    ASSERT_EQ(TRV_CalcFileSeal("key", "contenT", 7, d), 1);
    EXPECT_NE(a, d);
}

// Seals written by every earlier build must still check: HMAC-SHA-256 of the
// content under a key derived from the installation key (keys of no bytes,
// of one digest block and longer than a block, which is hashed first).
TEST(Protect, FileSealsAreTheStandardKeyedDigest)
{
    // Twelve times nine characters give 108 bytes, more than the 64-byte block of SHA-256.
    const std::string longKey = [] {
        std::string k;
        for (int i = 0; i < 12; ++i)
            k += "long key ";
        return k;
    }();
    // Fixed results rather than a round trip, since a changed derivation would still agree with
    // itself but reject seals already written.
    const struct {
        std::string key, content, seal;
    } cases[] = {
        {"", "", "a99c9cdbf3e5bffd0dd27a88f841ecc93328b1ad3a26e8aa2eebb0ab405f5dcd"},
        {"key", "content", "d87a2189742908cc5b69fe9dc5348935c2b5efe2a7b03474b9f4db5a15e4d5aa"},
        {std::string(64, 'k'), "content", "631088ea27efffe16f90c0ed190f9dd64d53d45d73a63e13c41f4ed22ae19be4"},
        {longKey, std::string(20000, 'x'), "684e8101513e69143a02dd652c509c7ce5d466633703e7a4b6da05c793c937e2"},
    };
    for (const auto& c : cases) {
        std::string seal;
        ASSERT_EQ(TRV_CalcFileSeal(c.key.c_str(), c.content.data(), c.content.size(), seal), 1);
        EXPECT_EQ(seal, c.seal) << c.key.size() << "-byte key, " << c.content.size() << " bytes";
    }
}

TEST(Protect, APassphraseSealsAndOnlyThatPassphraseOpens)
{
    // Ends in a zero byte and an "x", so the text must be handled by its length; stopping at the
    // zero would lose the end.
    const std::string clear = std::string("O Secrets\nF1 EmailPassword=p\xC3\xA4ss\nE\n") + std::string(1, '\0') + "x";
    std::string sealed, again;
    // The last argument is the work factor. It is stored in the text behind the prefix, so opening
    // does not ask for it.
    ASSERT_TRUE(TRV_SealWithPassphrase("correct horse", clear, sealed, 1000));
    ASSERT_TRUE(TRV_SealWithPassphrase("correct horse", clear, again, 1000));
    EXPECT_EQ(sealed.rfind(TRV_PASSPHRASE_PREFIX, 0), 0u);
    EXPECT_EQ(sealed.find("EmailPassword"), std::string::npos);
    // A fresh salt and nonce each time.
    EXPECT_NE(sealed, again);

    std::string opened;
    ASSERT_TRUE(TRV_OpenWithPassphrase("correct horse", sealed.c_str(), opened));
    EXPECT_EQ(opened, clear);

    std::string tampered = sealed;
    // Always changes the character: an A becomes B, anything else becomes A.
    tampered[tampered.size() - 3] = tampered[tampered.size() - 3] == 'A' ? 'B' : 'A';
    // The work factor case puts 1001 in place of the four digits 1000 behind the prefix and keeps
    // the rest. The wrong passphrase differs only by a trailing space, which therefore counts.
    struct Case {
        const char* What;
        const char* Passphrase;
        std::string Text;
    } refused[] = {{"a wrong passphrase", "correct horse ", sealed},
                   {"an empty passphrase", "", sealed},
                   {"a changed box", "correct horse", tampered},
                   {"a changed work factor", "correct horse", TRV_PASSPHRASE_PREFIX + std::string("1001") +
                                                                   sealed.substr(strlen(TRV_PASSPHRASE_PREFIX) + 4)},
                   {"a cut text", "correct horse", sealed.substr(0, sealed.size() / 2)},
                   {"a protected value", "correct horse", "{HBK-AES256GCM}AAAA"}};
    for (const Case& c : refused) {
        std::string out = "untouched";
        EXPECT_FALSE(TRV_OpenWithPassphrase(c.Passphrase, c.Text.c_str(), out)) << c.What;
        EXPECT_EQ(out, "untouched") << c.What;
    }
    // An empty passphrase is refused when sealing as well, not just when opening.
    EXPECT_FALSE(TRV_SealWithPassphrase("", clear, sealed, 1000));
}
