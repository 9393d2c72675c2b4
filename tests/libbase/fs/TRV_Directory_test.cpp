/*
 * Drives TRV_Directory over scratch directories and compares its two item lists, directories and
 * files, with what was put on disk. Parse fills the lists from a path, a file filter and flags,
 * while ParseNames fills them from names that a split listing left unread. Sorting, signatures,
 * copies and serialization then work on the lists so filled. The match callback, the split size
 * and the expected identity must be set before the Parse they are to affect.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "fs/TRV_Directory.h"
#include "support/TempDir.h"

namespace {

// Returns a set, so the comparisons do not depend on the order in which the system gives the
// entries.
std::set<std::string> Names(const tagTRV_DIR_LIST* list)
{
    std::set<std::string> names;
    for (const tagTRV_DIR_ITEM* item = list->First; item; item = item->Next)
        names.insert(item->Name);
    return names;
}

// d/ a.txt (5 bytes), b.log, .hidden, sub/, sub2/, link-dir -> sub, link-file -> a.txt, fifo
void Populate(const TempDir& dir)
{
    dir.WriteFile("a.txt", "hello");
    dir.WriteFile("b.log", "xx");
    dir.WriteFile(".hidden", "");
    mkdir((dir / "sub").c_str(), 0755);
    mkdir((dir / "sub2").c_str(), 0755);
    ASSERT_EQ(symlink((dir / "sub").c_str(), (dir / "link-dir").c_str()), 0);
    // The relative target is resolved from the directory that holds the link, so each populated
    // directory links to its own a.txt.
    ASSERT_EQ(symlink("a.txt", (dir / "link-file").c_str()), 0);
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
}

}  // namespace

TEST(TRV_Directory, FlagsChooseWhatIsListed)
{
    TempDir dir;
    Populate(dir);
    // Expected names for each set of flags. The default takes hidden names and links but not the
    // pipe, which needs TRV_DIR_PARSE_SPECIAL; files with details alone also drop .hidden. A link
    // stands in the list of the kind it leads to, so link-dir is among the directories.
    const struct {
        uint32_t Flags;
        std::set<std::string> Dirs;
        std::set<std::string> Files;
    } cases[] = {
        {TRV_DIR_PARSE_DEFAULT, {"sub", "sub2", "link-dir"}, {"a.txt", "b.log", ".hidden", "link-file"}},
        {TRV_DIR_PARSE_DEFAULT | TRV_DIR_PARSE_SPECIAL,
         {"sub", "sub2", "link-dir"},
         {"a.txt", "b.log", ".hidden", "link-file", "fifo"}},
        {TRV_DIR_PARSE_FILES | TRV_DIR_PARSE_DETAILS, {}, {"a.txt", "b.log", "link-file"}},
        {TRV_DIR_PARSE_DIRS, {"sub", "sub2", "link-dir"}, {}},
    };
    for (const auto& c : cases) {
        TRV_Directory listing;
        // Starts at 99 so that a success which never writes the code is told from one that sets it
        // to 0.
        uint32_t error = 99;
        // The 2 is the depth, a value the caller supplies and GetDepth must give back.
        ASSERT_TRUE(listing.Parse(dir.Path().c_str(), "*", c.Flags, 2, 0, &error)) << c.Flags;
        EXPECT_EQ(error, 0u);
        EXPECT_EQ(Names(listing.GetDirList()), c.Dirs) << c.Flags;
        EXPECT_EQ(Names(listing.GetFileList()), c.Files) << c.Flags;
        EXPECT_EQ(listing.GetDepth(), 2u);
    }
}

TEST(TRV_Directory, ItemsCarryDetailsAndLinkFlags)
{
    TempDir dir;
    Populate(dir);
    TRV_Directory listing;
    // A null filter lists everything. The 1 is the argument that the identity test below calls
    // ReadOwn; here the directory's own attributes and dates are read back after it.
    ASSERT_TRUE(listing.Parse(dir.Path().c_str(), nullptr, TRV_DIR_PARSE_DEFAULT, 0, 1, nullptr));
    EXPECT_NE(listing.GetAttributes() & TRV_FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_NE(listing.GetDate().ModificationDate, 0u);
    tagTRV_DIR_ITEM* item = nullptr;
    ASSERT_TRUE(listing.GetFile("a.txt", &item));
    EXPECT_EQ(item->Size, 5u);
    EXPECT_EQ(item->NameLength, 5u);
    EXPECT_EQ(item->LinkFlag, 0u);
    EXPECT_NE(item->ModificationDate, 0u);
    ASSERT_TRUE(listing.GetDir("link-dir", &item));
    EXPECT_EQ(item->LinkFlag, 1u);
    // A link to a directory carries both bits, so code that tests the directory bit alone takes it
    // for a plain directory.
    EXPECT_NE(item->Attributes & TRV_FILE_ATTRIBUTE_REPARSE_POINT, 0u);
    EXPECT_NE(item->Attributes & TRV_FILE_ATTRIBUTE_DIRECTORY, 0u);
    ASSERT_TRUE(listing.GetFile("link-file", &item));
    EXPECT_EQ(item->LinkFlag, 1u);
    EXPECT_TRUE(listing.IsFileExists(".hidden"));
    // Lookups respect case: the names exist on disk in lower case only.
    EXPECT_FALSE(listing.IsFileExists("A.TXT"));
    EXPECT_FALSE(listing.IsDirExists("SUB"));
    EXPECT_TRUE(listing.IsDirExists("sub"));
    // 5 for a.txt, 2 for b.log, 0 for .hidden and 5 for link-file make 12. The link's text and the
    // content it leads to are both 5 bytes long, so a change to either in Populate must be checked
    // against this sum.
    EXPECT_EQ(listing.GetTotalSize(), 5u + 2u + 0u + strlen("a.txt"));
}

TEST(TRV_Directory, FilterAndCallbackApplyToFiles)
{
    TempDir dir;
    Populate(dir);
    TRV_Directory listing;
    // The filter narrows the files only: the three directories stay although none of their names
    // ends in .txt.
    ASSERT_TRUE(listing.Parse(dir.Path().c_str(), "*.txt", TRV_DIR_PARSE_DEFAULT, 0, 0, nullptr));
    EXPECT_EQ(Names(listing.GetFileList()), (std::set<std::string>{"a.txt"}));
    EXPECT_EQ(listing.GetDirList()->Count, 3u);

    int asked = 0;
    listing.SetFileMatchCallback(
        [](TRV_Directory*, const char* name, uint32_t, void* user) {
            // Counts the question through the user pointer, then accepts b.log alone.
            ++*static_cast<int*>(user);
            return strcmp(name, "b.log") == 0 ? 1 : 0;
        },
        &asked);
    EXPECT_EQ(listing.GetFileMatchUserData(), &asked);
    ASSERT_TRUE(listing.Parse(dir.Path().c_str(), "*.*", TRV_DIR_PARSE_DEFAULT, 0, 0, nullptr));
    EXPECT_EQ(Names(listing.GetFileList()), (std::set<std::string>{"b.log"}));
    // One question for each of a.txt, b.log, .hidden and link-file, none for the directories or
    // the pipe. link-file has no dot and is still asked about under "*.*".
    EXPECT_EQ(asked, 4);
}

TEST(TRV_Directory, FailuresGiveTheSystemCode)
{
    TempDir dir;
    dir.WriteFile("file", "x");
    TRV_Directory listing;
    uint32_t error = 0;
    EXPECT_FALSE(listing.Parse((dir / "missing").c_str(), "*", TRV_DIR_PARSE_DEFAULT, 0, 0, &error));
    EXPECT_EQ(error, TRV_ERR_NOT_FOUND);
    EXPECT_FALSE(listing.Parse((dir / "file").c_str(), "*", TRV_DIR_PARSE_DEFAULT, 0, 0, &error));
    EXPECT_NE(error, 0u);
    // A slash and 5000 letters are past the path limit, which has an error code of its own.
    std::string longPath = "/" + std::string(5000, 'a');
    EXPECT_FALSE(listing.Parse(longPath.c_str(), "*", TRV_DIR_PARSE_DEFAULT, 0, 0, &error));
    EXPECT_EQ(error, TRV_ERR_DIR_TOO_LONG);
    // Root passes the permission check and could open the closed directory, so this part runs for
    // other users only.
    if (geteuid() != 0) {
        mkdir((dir / "closed").c_str(), 0);
        EXPECT_FALSE(listing.Parse((dir / "closed").c_str(), "*", TRV_DIR_PARSE_DEFAULT, 0, 0, &error));
        EXPECT_EQ(error, TRV_ERR_ACCESS_DENIED);
    }
}

TEST(TRV_Directory, SignaturesMatchTheSameListingOnly)
{
    TempDir dir;
    Populate(dir);
    TRV_Directory parent;
    // The parent is only recorded here; it need not have been parsed yet.
    TRV_Directory again(&parent);
    EXPECT_EQ(again.GetParent(), &parent);
    ASSERT_TRUE(parent.Parse(dir.Path().c_str(), "*", TRV_DIR_PARSE_DEFAULT, 0, 0, nullptr));
    // Parse alone gives no signature, so a listing does not even match itself until CalcSignature
    // has run.
    EXPECT_FALSE(parent.MatchSignature(parent.GetSignature()));  // not computed yet
    ASSERT_TRUE(parent.CalcSignature());
    // Depth 1 against the parent's 0, and sorted where the parent is not: neither may make the
    // signatures differ.
    ASSERT_TRUE(again.Parse(dir.Path().c_str(), "*", TRV_DIR_PARSE_DEFAULT, 1, 0, nullptr));
    again.Sort();
    ASSERT_TRUE(again.CalcSignature());
    EXPECT_TRUE(parent.MatchSignature(again.GetSignature()));
    // Three directories and four files; the pipe is not listed under the default flags and so is
    // not counted.
    EXPECT_EQ(again.GetSignature()->Count, 7u);

    TRV_Directory sub(&parent);
    ASSERT_TRUE(sub.Parse((dir / "sub").c_str(), "*", TRV_DIR_PARSE_DEFAULT, 1, 0, nullptr));
    ASSERT_TRUE(sub.CalcSignature());
    EXPECT_FALSE(parent.MatchSignature(sub.GetSignature()));
    // The same names in another directory are not the same listing.
    TempDir twin;
    Populate(twin);
    TRV_Directory other;
    ASSERT_TRUE(other.Parse(twin.Path().c_str(), "*", TRV_DIR_PARSE_DEFAULT, 0, 0, nullptr));
    ASSERT_TRUE(other.CalcSignature());
    EXPECT_FALSE(parent.MatchSignature(other.GetSignature()));
}

TEST(TRV_Directory, SortCopyAndRoundTrip)
{
    TempDir dir;
    // Each file holds its own one-letter name, hence the size of 1 read back at the end.
    for (const char* name : {"c", "a", "b"})
        dir.WriteFile(name, name);
    // Held by pointer so that it can be destroyed while the copy lives on; a copy that shared the
    // items would then read freed memory.
    auto listing = std::make_unique<TRV_Directory>();
    ASSERT_TRUE(listing->Parse(dir.Path().c_str(), "*", TRV_DIR_PARSE_DEFAULT, 0, 1, nullptr));
    listing->SetUserName("owner");
    ASSERT_TRUE(listing->Sort());
    EXPECT_STREQ(listing->GetFileList()->First->Name, "a");
    EXPECT_STREQ(listing->GetFileList()->Last->Name, "c");

    TRV_Directory copy(*listing);
    listing.reset();  // the copy owns its items
    ASSERT_EQ(copy.GetFileList()->Count, 3u);
    EXPECT_STREQ(copy.GetFileList()->First->Next->Name, "b");
    EXPECT_STREQ(copy.GetUserName(), "owner");

    TRV_ConfigObj object;
    ASSERT_TRUE(copy.Serialize(&object));
    // Starts empty, so whatever is checked below must have come through the object.
    TRV_Directory read;
    ASSERT_TRUE(read.Deserialize(&object));
    EXPECT_STREQ(read.GetFullPath(), dir.Path().c_str());
    EXPECT_STREQ(read.GetUserName(), "owner");
    EXPECT_EQ(read.GetDate().ModificationDate, copy.GetDate().ModificationDate);
    ASSERT_EQ(read.GetFileList()->Count, 3u);
    tagTRV_DIR_ITEM* item = nullptr;
    ASSERT_TRUE(read.GetFile("b", &item));
    EXPECT_EQ(item->Size, 1u);
    EXPECT_TRUE(read.ClearAll());
    EXPECT_EQ(read.GetFileList()->Count, 0u);
}

TEST(TRV_Directory, DateTimeValueTakesATextApartFromItsEnd)
{
    // An array and not a pointer to a literal, because the call writes into the text.
    char text[] = "20240305";
    // Reads from offset 6 to the end, "05", and cuts the text there. Offset 4 then gives "03" and
    // offset 0 gives "2024". The parts must be taken last to first: read at offset 0 first, the
    // text would be one number and then empty.
    EXPECT_EQ(TRV_Directory::GetDateTimeValue(text, 6), 5);
    EXPECT_STREQ(text, "202403");
    EXPECT_EQ(TRV_Directory::GetDateTimeValue(text, 4), 3);
    EXPECT_EQ(TRV_Directory::GetDateTimeValue(text, 0), 2024);
    EXPECT_STREQ(text, "");
    char big[] = "999999";
    // 999999 does not fit in 16 bits and is held at 65535; plain wrapping would give 16959.
    EXPECT_EQ(TRV_Directory::GetDateTimeValue(big, 0), 65535);
    EXPECT_EQ(TRV_Directory::GetDateTimeValue(nullptr, 0), 0);
}

// A listing split after a few names keeps the others unread, in listing
// order; listing those by name gives the entries a whole listing has, with
// the same details, the filter and the flags applied as Parse applies them.
TEST(TRV_Directory, ASplitListingReadsTheRestByName)
{
    TempDir dir;
    Populate(dir);
    // With the pipe included, Populate's directory has 8 entries: three directories and five
    // files.
    const uint32_t flags = TRV_DIR_PARSE_DEFAULT | TRV_DIR_PARSE_SPECIAL;
    TRV_Directory whole;
    ASSERT_EQ(whole.Parse(dir.Path().c_str(), "*", flags, 0, 1, nullptr), 1);
    EXPECT_EQ(whole.GetRestCount(), 0u);
    // Splits after one name, after three, and past the 8 entries, where nothing is left over.
    for (uint32_t splitAt : {1u, 3u, 100u}) {
        TRV_Directory first;
        first.SetSplitAt(splitAt);
        ASSERT_EQ(first.Parse(dir.Path().c_str(), "*", flags, 0, 1, nullptr), 1);
        const uint32_t listed = first.GetDirList()->Count + first.GetFileList()->Count;
        EXPECT_EQ(listed, std::min(splitAt, 8u)) << splitAt;
        // No name may be lost at the split: 3 listed leave 5 unread, and a limit of 100 lists 8
        // and leaves 0.
        EXPECT_EQ(listed + first.GetRestCount(), 8u) << splitAt;
        // The names lie one after another, each ended by a zero byte, so they are passed with
        // their full length; a C string would stop after the first. With no name left, ParseNames
        // must still succeed.
        const std::string& rest = first.GetRestNames();
        TRV_Directory part;
        ASSERT_EQ(part.ParseNames(dir.Path().c_str(), "*", flags, 0, rest.data(), rest.size(), nullptr), 1);
        std::set<std::string> dirs = Names(first.GetDirList());
        std::set<std::string> files = Names(first.GetFileList());
        // The insertion reports false for a name that is already present, so an entry listed in
        // both halves fails here.
        for (const std::string& name : Names(part.GetDirList()))
            EXPECT_TRUE(dirs.insert(name).second) << name;
        for (const std::string& name : Names(part.GetFileList()))
            EXPECT_TRUE(files.insert(name).second) << name;
        EXPECT_EQ(dirs, Names(whole.GetDirList())) << splitAt;
        EXPECT_EQ(files, Names(whole.GetFileList())) << splitAt;
        tagTRV_DIR_ITEM* item = nullptr;
        // The system's order decides which half a.txt falls into, so both are tried.
        if (part.GetFile("a.txt", &item) || first.GetFile("a.txt", &item)) {
            EXPECT_EQ(item->Size, 5u);
        }
        if (part.GetDir("link-dir", &item) || first.GetDir("link-dir", &item)) {
            EXPECT_EQ(item->LinkFlag, 1u);
        }
    }
    // A name that vanished is left out; a filter applies to the files.
    const std::string names = std::string("a.txt") + '\0' + "gone" + '\0' + "b.log" + '\0' + "sub" + '\0';
    TRV_Directory part;
    // Of the four names, "gone" does not exist and b.log fails the filter. The directory sub
    // stays, as filters do not touch directories.
    ASSERT_EQ(part.ParseNames(dir.Path().c_str(), "*.txt", flags, 0, names.data(), names.size(), nullptr), 1);
    EXPECT_EQ(Names(part.GetFileList()), (std::set<std::string>{"a.txt"}));
    EXPECT_EQ(Names(part.GetDirList()), (std::set<std::string>{"sub"}));
    // A name that has vanished is not counted as an entry that could not be read.
    EXPECT_EQ(part.GetUnreadEntries(), 0u);
    // Names not ended by a zero byte, and a missing directory, are refused.
    uint32_t error = 0;
    // The length of 5 stops before the literal's own zero byte, which leaves the name without an
    // end.
    EXPECT_EQ(part.ParseNames(dir.Path().c_str(), "*", flags, 0, "a.txt", 5, &error), 0);
    EXPECT_EQ(error, TRV_ERR_INVALID_PARAM);
    EXPECT_EQ(part.ParseNames((dir / "none").c_str(), "*", flags, 0, names.data(), names.size(), &error), 0);
    EXPECT_EQ(error, TRV_ERR_NOT_FOUND);
}

// The identity a listing gives is the directory it read: the one its parent
// listed when the "." entry names that inode, the descriptor's own otherwise,
// and a link that took the listed directory's place is not entered.
TEST(TRV_Directory, IdentityIsTheDirectoryRead)
{
    TempDir dir;
    mkdir((dir / "sub").c_str(), 0755);
    mkdir((dir / "other").c_str(), 0755);
    dir.WriteFile("sub/f.txt", "x");
    // Both identities are read before any renaming, so they stay tied to the directories
    // themselves and not to their paths.
    struct stat sub {};
    struct stat other {};
    ASSERT_EQ(stat((dir / "sub").c_str(), &sub), 0);
    ASSERT_EQ(stat((dir / "other").c_str(), &other), 0);
    const uint64_t device = sub.st_dev;
    const struct {
        const char* Name;
        uint64_t ExpectedInode;  // 0: none
        uint32_t ReadOwn;
    } cases[] = {
        {"sub", 0, 0},
        {"sub", 0, 1},
        {"sub", sub.st_ino, 0},
        {"sub", sub.st_ino, 1},
        {"sub", other.st_ino, 0},  // not the directory expected: not listed
        {"sub", other.st_ino, 1},
    };
    for (const auto& c : cases) {
        TRV_Directory listing;
        // An inode of 0, passed with device 0, sets no expectation, and whatever directory the
        // path leads to is accepted.
        listing.SetExpectedIdentity(c.ExpectedInode ? device : 0, c.ExpectedInode);
        uint32_t error = 99;
        // The inode of "other" must be refused for the path "sub", whichever value ReadOwn has.
        const bool expected = c.ExpectedInode == 0 || c.ExpectedInode == static_cast<uint64_t>(sub.st_ino);
        ASSERT_EQ(listing.Parse((dir / c.Name).c_str(), "*", TRV_DIR_PARSE_DEFAULT, 1, c.ReadOwn, &error) != 0,
                  expected)
            << c.ExpectedInode;
        if (!expected) {
            EXPECT_EQ(error, TRV_ERR_DIR_CHANGED);
            // "sub" does hold f.txt, so the empty list shows that nothing was taken from a refused
            // directory.
            EXPECT_EQ(listing.GetFileList()->Count, 0u);
            continue;
        }
        EXPECT_EQ(listing.GetDevice(), device) << c.ExpectedInode;
        EXPECT_EQ(listing.GetInode(), static_cast<uint64_t>(sub.st_ino)) << c.ExpectedInode;
        EXPECT_EQ(Names(listing.GetFileList()), std::set<std::string>{"f.txt"});
    }

    // "sub" replaced by a link to "other" after its parent listed it.
    ASSERT_EQ(rename((dir / "sub").c_str(), (dir / "moved").c_str()), 0);
    // A rename keeps the inode, so the expected directory now lives at "moved", while the path
    // "sub" leads through the link to "other".
    ASSERT_EQ(symlink((dir / "other").c_str(), (dir / "sub").c_str()), 0);
    TRV_Directory listing;
    listing.SetExpectedIdentity(device, sub.st_ino);
    uint32_t error = 0;
    EXPECT_FALSE(listing.Parse((dir / "sub").c_str(), "*", TRV_DIR_PARSE_DEFAULT, 1, 0, &error));
    EXPECT_EQ(error, TRV_ERR_DIR_CHANGED);
    // The expectation served one listing: the link is followed again as an
    // input reached through a link is.
    ASSERT_TRUE(listing.Parse((dir / "sub").c_str(), "*", TRV_DIR_PARSE_DEFAULT, 1, 0, &error));
    // The inode of "other" proves that the link was followed this time.
    EXPECT_EQ(listing.GetInode(), static_cast<uint64_t>(other.st_ino));
}
