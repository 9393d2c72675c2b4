/*
 * Runs one copy scenario through both forms of the attribute copy, by path and by descriptor. A
 * table of function pointers gives the two a common signature, so a case added to the loop covers
 * both.
 */
#include "fs/TRV_Xattrs.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <string>

#include "core/TRV_Errors.h"
#include "support/TempDir.h"

namespace {

struct XattrForm {
    const char* Name;
    int (*Copy)(const std::string& source, const std::string& target, uint32_t* notSet, uint32_t* error);
};

int ByPaths(const std::string& source, const std::string& target, uint32_t* notSet, uint32_t* error)
{
    return TRV_CopyXattrs(source.c_str(), target.c_str(), notSet, error);
}

int ByDescriptors(const std::string& source, const std::string& target, uint32_t* notSet, uint32_t* error)
{
    // A failed open passes -1 on to the copy, which is how the missing source reaches the
    // descriptor form; only descriptors that did open are closed.
    const int in = open(source.c_str(), O_RDONLY | O_CLOEXEC);
    const int out = open(target.c_str(), O_RDWR | O_CLOEXEC);
    const int copied = TRV_CopyXattrsFd(in, out, notSet, error);
    if (in >= 0)
        close(in);
    if (out >= 0)
        close(out);
    return copied;
}

constexpr XattrForm kForms[] = {{"paths", ByPaths}, {"descriptors", ByDescriptors}};

std::string Value(const std::string& path, const std::string& name)
{
    char value[256];
    const ssize_t length = lgetxattr(path.c_str(), name.c_str(), value, sizeof(value));
    // Attribute values carry no terminator, so the returned length sets the string's size.
    return length < 0 ? std::string("<none>") : std::string(value, static_cast<size_t>(length));
}

}  // namespace

// The user.* attributes reach the copy, by paths and by descriptors alike,
// also when their names fill more than the first look's buffer; a source
// that cannot be read fails with nothing set.
TEST(TRV_Xattrs, CopiesTheUserAttributes)
{
    for (const XattrForm& form : kForms) {
        SCOPED_TRACE(form.Name);
        // A fresh directory for each form, so attributes set by the first cannot satisfy the
        // second.
        TempDir dir;
        const std::string source = dir.WriteFile("s", "x");
        const std::string target = dir.WriteFile("t", "y");
        if (lsetxattr(source.c_str(), "user.first", "1", 1, 0) != 0)
            GTEST_SKIP() << "no user attributes on this file system";
        // Names beyond the 1 KiB of the first listing.
        for (int i = 0; i < 60; ++i) {
            // With terminators the names take 10 * 26 + 50 * 27 + 11 = 1621 bytes, the 11 being
            // "user.first".
            const std::string name = "user.a-rather-long-name-" + std::to_string(i);
            ASSERT_EQ(lsetxattr(source.c_str(), name.c_str(), "v", 1, 0), 0);
        }
        // Starts at 7 so that 0 must have been written by the copy.
        uint32_t notSet = 7;
        uint32_t error = 0;
        ASSERT_EQ(form.Copy(source, target, &notSet, &error), 1) << error;
        EXPECT_EQ(notSet, 0u);
        EXPECT_EQ(Value(target, "user.first"), "1");
        EXPECT_EQ(Value(target, "user.a-rather-long-name-59"), "v");

        EXPECT_EQ(form.Copy(dir / "none", target, &notSet, &error), 0);
        EXPECT_NE(error, TRV_ERR_NONE);
    }
}
