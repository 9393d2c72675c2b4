/*
 * Runs one set of metadata checks over two ways of calling the copy, by path and by open
 * descriptor. A table of function pointers gives both the same signature, so the test body does
 * not know which form it drives.
 */
#include "fs/TRV_FileMetaData.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "core/TRV_Errors.h"
#include "options/TRV_ProcessOptions.h"
#include "support/TempDir.h"

namespace {

// The two forms: by paths, and by descriptors of the open files.
struct MetaForm {
    const char* Name;
    int (*Copy)(const std::string& source, const std::string& target, uint32_t flags, uint32_t* error);
};

int ByPaths(const std::string& source, const std::string& target, uint32_t flags, uint32_t* error)
{
    return TRV_CopyFileMetaData(source.c_str(), target.c_str(), flags, error);
}

int ByDescriptors(const std::string& source, const std::string& target, uint32_t flags, uint32_t* error)
{
    // A failed open is not caught here: the -1 goes on to the copy, which has to report the
    // failure itself. The missing source relies on this.
    const int in = open(source.c_str(), O_RDONLY | O_CLOEXEC);
    const int out = open(target.c_str(), O_RDWR | O_CLOEXEC);
    const int copied = TRV_CopyFileMetaDataFd(in, out, flags, error);
    // Only descriptors that were really opened are closed.
    if (in >= 0)
        close(in);
    if (out >= 0)
        close(out);
    return copied;
}

constexpr MetaForm kForms[] = {{"paths", ByPaths}, {"descriptors", ByDescriptors}};

}  // namespace

// Times and permission bits follow the flags; nothing else is touched; a
// missing source fails; the same by paths and by descriptors.
TEST(TRV_FileMetaData, CopiesWhatTheFlagsAsk)
{
    for (const MetaForm& form : kForms) {
        SCOPED_TRACE(form.Name);
        TempDir dir;
        const std::string source = dir.WriteFile("s", "x");
        const std::string target = dir.WriteFile("t", "y");
        // The two modes differ in one bit group, 0604 against 0600, so a copied mode can be told
        // from an untouched one.
        chmod(source.c_str(), 0604);
        chmod(target.c_str(), 0600);
        // Entry 0 is the access time and entry 1 the modification time; the 500 nanoseconds show
        // whether fractions of a second survive.
        struct timespec times[2] = {{1000000000, 0}, {1200000000, 500}};
        ASSERT_EQ(utimensat(AT_FDCWD, source.c_str(), times, 0), 0);

        uint32_t error = 0;
        ASSERT_EQ(form.Copy(source, target, TRV_COPY_META_FILE_TIMES, &error), 1);
        struct stat st {};
        ASSERT_EQ(stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_mtim.tv_sec, 1200000000);
        EXPECT_EQ(st.st_mtim.tv_nsec, 500);
        // With only the times asked for, the target keeps its own 0600.
        EXPECT_EQ(st.st_mode & 07777, 0600u);

        ASSERT_EQ(form.Copy(source, target, TRV_COPY_META_ATTRIBUTES | TRV_COPY_META_DACL | TRV_COPY_META_OWNER,
                            &error),
                  1);
        ASSERT_EQ(stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0604u);

        EXPECT_EQ(form.Copy(dir / "none", target, TRV_COPY_META_ALL, &error), 0);
        EXPECT_NE(error, 0u);
    }
}
