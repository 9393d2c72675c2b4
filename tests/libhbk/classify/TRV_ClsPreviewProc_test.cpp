#include "classify/TRV_ClsPreviewProc.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "libhbk/classify/ClsFilesTestSupport.h"
#include "logs/TRV_ProcessOp.h"
#include "settings/TRV_ClsOperation.h"
#include "support/BindMount.h"
#include "support/PrivateMounts.h"
#include "support/PythonRunner.h"
#include "support/RaceSwapper.h"
#include "support/ScratchMount.h"
#include "support/TempDir.h"
#include "support/Eventually.h"

using namespace clsfiles_test;
namespace fs = std::filesystem;

namespace {

std::string ReadAllPreviewProc(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Content of a given size with no repeating block.
std::string Bytes(size_t size, unsigned seed)
{
    std::string data(size, '\0');
    uint32_t x = seed * 2654435761u + 1;
    for (size_t i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        data[i] = static_cast<char>(x >> 24);
    }
    return data;
}

// Every regular file and link below the directory, relative, sorted, with
// "-> target" for links.
std::vector<std::string> Tree(const std::string& root)
{
    std::vector<std::string> entries;
    std::error_code ec;
    if (!fs::exists(root, ec))
        return entries;
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); ++it) {
        const std::string rel = it->path().lexically_relative(root).string();
        if (it->is_symlink())
            entries.push_back(rel + " -> " + fs::read_symlink(it->path()).string());
        else if (it->is_regular_file())
            entries.push_back(rel);
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

int PyCheckPreviewProc(const std::string& script, const std::vector<std::string>& args)
{
    std::string output;
    int status = -1;
    if (!PythonRunner::Get().Run(script, args, &output, &status))
        return -1;
    if (status != 0)
        ADD_FAILURE() << output;
    return status;
}

class ClsPreviewTest : public ::testing::Test {
protected:
    // The report's input: the files are acted on from it.
    ClsPreviewTest() { m_Files.Report.GetInputs()->AddItemToTail(0u, (m_Dir / "src").c_str()); }

    // A real file under src/ added to the report in the class and groups.
    std::string AddFile(const std::string& cls, const std::vector<std::vector<std::string>>& groups,
                        const std::string& name, const std::string& content)
    {
        fs::create_directories(fs::path(m_Dir / ("src/" + name)).parent_path());
        const std::string path = m_Dir.WriteFile("src/" + name, content);
        m_Files.Add(cls, groups, path, content.size());
        return path;
    }

    // Selects every top-level group.
    void SelectAllGroups()
    {
        m_Select.SelectMode = TRV_CLS_SELECT_GROUPS;
        for (auto* node = m_Files.Tree()->GetGroupList()->GetHead(); node; node = node->m_Next)
            m_Select.GroupList.AddItemToTail(node->m_Item);
        m_Select.FileCount = m_Files.Report.GetTotalFiles();
        m_Select.TotalSpace = m_Files.Report.GetTotalSpace();
    }

    // Runs the preview to its end; the final status.
    uint32_t Run(uint32_t mode, uint32_t streams = 1, int cancel = 0)
    {
        m_Operation.SetProcessMode(mode);
        m_Operation.SetActionValue(m_Dest.c_str());
        m_Operation.GetProcessOptions()->SetStreamCount(streams);
        if (!m_Proc.Init(&m_Operation, &m_Files.Report, &m_Select))
            return 0xFFFF;
        EXPECT_EQ(m_Proc.StartProcess(), 1);
        m_Proc.Wait(TRV_INFINITE);
        m_Proc.StopProcess(cancel);
        return m_Proc.GetProcessStatus();
    }

    // The process log, one "message: path (code)" line per entry.
    std::string Log()
    {
        std::string text;
        for (auto* n = m_Proc.GetProcessLog()->GetOperationList()->GetHead(); n; n = n->m_Next)
            text += std::string(n->m_Item->GetDescription()) + ": " + n->m_Item->GetName() + " (" +
                    std::to_string(n->m_Item->GetStatusCode()) + ")\n";
        return text;
    }

    std::string Result(const char* name)
    {
        std::string value;
        return m_Proc.GetResults()->GetField(name, &value) ? value : "";
    }

    TempDir m_Dir;
    std::string m_Dest = m_Dir / "dst";
    ClsFiles m_Files;
    tagTRV_CLS_SELECT m_Select;
    TRV_ClsOperation m_Operation{&m_Files.User};
    TRV_ClsPreviewProc m_Proc{&m_Files.Product, &m_Files.User, nullptr};
};

}  // namespace

// Each action over the same small tree: the resulting destination and
// source trees, exactly.
TEST_F(ClsPreviewTest, EveryActionGivesItsTree)
{
    struct Case {
        uint32_t Mode;
        std::vector<std::string> Dest;
        std::vector<std::string> Source;
    };
    const std::string src = m_Dir / "src";
    const Case cases[] = {
        {TRV_CLS_PREVIEW_LINK,
         {"Docs/Text/a.txt.lnk -> " + src + "/a.txt", "Docs/Text/b.txt.lnk -> " + src + "/sub/b.txt",
          "Pics/Photos/c.jpg.lnk -> " + src + "/c.jpg"},
         {"a.txt", "c.jpg", "sub/b.txt"}},
        {TRV_CLS_PREVIEW_COPY, {"Docs/Text/a.txt", "Docs/Text/b.txt", "Pics/Photos/c.jpg"}, {"a.txt", "c.jpg", "sub/b.txt"}},
        {TRV_CLS_PREVIEW_MOVE, {"Docs/Text/a.txt", "Docs/Text/b.txt", "Pics/Photos/c.jpg"}, {}},
        {TRV_CLS_PREVIEW_MOVE_AND_LINK,
         {"Docs/Text/a.txt", "Docs/Text/b.txt", "Pics/Photos/c.jpg"},
         {"a.txt.lnk -> " + m_Dest + "/Docs/Text/a.txt", "c.jpg.lnk -> " + m_Dest + "/Pics/Photos/c.jpg",
          "sub/b.txt.lnk -> " + m_Dest + "/Docs/Text/b.txt"}},
        {TRV_CLS_PREVIEW_DELETE, {}, {}},
        {TRV_CLS_PREVIEW_COMPRESS, {}, {"a.txt.zip", "c.jpg.zip", "sub/b.txt.zip"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Mode);
        fs::remove_all(m_Dir / "src");
        fs::remove_all(m_Dest);
        m_Files.Tree()->ClearAll();
        m_Select.GroupList.Clear();
        AddFile("Text", {{"Docs"}}, "a.txt", "alpha");
        AddFile("Text", {{"Docs"}}, "sub/b.txt", "beta");
        AddFile("Photos", {{"Pics"}}, "c.jpg", Bytes(3000, 1));
        SelectAllGroups();
        ASSERT_EQ(Run(c.Mode), TRV_STATUS_COMPLETED) << m_Proc.GetStatusString() << Log();
        EXPECT_EQ(m_Proc.GetStatusString(), "Operation Successfully Completed");
        EXPECT_EQ(Tree(m_Dest), c.Dest);
        EXPECT_EQ(Tree(src), c.Source);
        EXPECT_EQ(m_Proc.GetTotalFiles(), 3u);
        EXPECT_EQ(m_Proc.GetProcessedFiles(), 3u);
        EXPECT_EQ(Result("Processed Files"), "3");
        const bool removes = c.Mode == TRV_CLS_PREVIEW_MOVE || c.Mode == TRV_CLS_PREVIEW_DELETE;
        EXPECT_EQ(m_Files.Class("Text")->GetFileCount(), removes ? 0u : 2u);
        EXPECT_EQ(m_Files.Names("Text").size(), removes ? 0u : 2u);
        EXPECT_EQ(m_Files.Group({"Docs"})->GetFileCount(), removes ? 0u : 2u);
        if (c.Mode == TRV_CLS_PREVIEW_COPY || c.Mode == TRV_CLS_PREVIEW_MOVE) {
            EXPECT_EQ(ReadAllPreviewProc(m_Dest + "/Docs/Text/a.txt"), "alpha");
            EXPECT_EQ(ReadAllPreviewProc(m_Dest + "/Pics/Photos/c.jpg"), Bytes(3000, 1));
        }
        if (c.Mode == TRV_CLS_PREVIEW_COMPRESS) {
            EXPECT_EQ(PyCheckPreviewProc("import zipfile,sys\n"
                                "z=zipfile.ZipFile(sys.argv[1])\n"
                                "assert z.namelist()==[sys.argv[2]], z.namelist()\n"
                                "assert z.read(sys.argv[2])==b'beta'\n",
                                {src + "/sub/b.txt.zip", (src + "/sub/b.txt").substr(1)}),
                      0);
        }
    }
}

// The actions that take a file from its place (move, move and link,
// delete, compress in place) leave what a file system mounted below the
// report's input shows (a tmpfs, a bind mount of a directory elsewhere):
// nothing is copied, linked, archived or removed there, the run says which
// mount points it left, and the input's own file is acted on.
TEST_F(ClsPreviewTest, ActionsThatTakeFilesLeaveWhatIsMountedBelowTheInput)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "mounts need root";
    struct Case {
        uint32_t Mode;
        std::vector<std::string> Dest;
    };
    const Case cases[] = {
        {TRV_CLS_PREVIEW_MOVE, {"Docs/Text/a.txt"}},
        {TRV_CLS_PREVIEW_MOVE_AND_LINK, {"Docs/Text/a.txt"}},
        {TRV_CLS_PREVIEW_DELETE, {}},
        {TRV_CLS_PREVIEW_COMPRESS, {}},
    };
    const std::string src = m_Dir / "src";
    const std::string other = m_Dir / "other";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Mode);
        PrivateMounts own;
        if (!own.Active())
            GTEST_SKIP() << "no mount namespace of its own here: " << strerror(own.Error());
        fs::remove_all(src);
        fs::remove_all(m_Dest);
        fs::remove_all(other);
        m_Files.Tree()->ClearAll();
        m_Select.GroupList.Clear();
        fs::create_directories(other);
        m_Dir.WriteFile("other/b.txt", "bee");
        fs::create_directories(src + "/bnd");
        const ScratchMount memory(src + "/mnt");
        const BindMount bound(other, src + "/bnd");
        if (!memory.Mounted() || !bound.Mounted())
            GTEST_SKIP() << "cannot mount here: " << strerror(memory.Mounted() ? bound.Error() : memory.Error());
        // A file bind-mounted over one of the input's own.
        m_Dir.WriteFile("precious.txt", "precious");
        AddFile("Text", {{"Docs"}}, "bf.txt", "own");
        const BindMount boundFile(m_Dir / "precious.txt", src + "/bf.txt");
        ASSERT_TRUE(boundFile.Mounted()) << strerror(boundFile.Error());
        AddFile("Text", {{"Docs"}}, "a.txt", "alpha");
        AddFile("Text", {{"Docs"}}, "mnt/m.txt", "em");
        m_Files.Add("Text", {{"Docs"}}, src + "/bnd/b.txt", 3);
        SelectAllGroups();
        ASSERT_EQ(Run(c.Mode), TRV_STATUS_COMPLETED) << m_Proc.GetStatusString() << Log();
        EXPECT_EQ(m_Proc.GetStatusString(), "Operation Successfully Completed") << Log();
        EXPECT_EQ(Result("Mount Points Left"), "3: " + src + "/bf.txt, " + src + "/bnd, " + src + "/mnt");
        EXPECT_EQ(m_Proc.GetProcessedFiles(), 1u);
        EXPECT_EQ(m_Proc.GetErrorFiles(), 0u);
        EXPECT_EQ(Tree(m_Dest), c.Dest);
        EXPECT_EQ(Tree(src + "/mnt"), std::vector<std::string>{"m.txt"});
        EXPECT_EQ(Tree(other), std::vector<std::string>{"b.txt"});
        EXPECT_EQ(ReadAllPreviewProc(src + "/mnt/m.txt"), "em");
        EXPECT_EQ(ReadAllPreviewProc(other + "/b.txt"), "bee");
        EXPECT_EQ(ReadAllPreviewProc(m_Dir / "precious.txt"), "precious");
        EXPECT_EQ(ReadAllPreviewProc(src + "/bf.txt"), "precious");
        EXPECT_FALSE(fs::exists(src + "/a.txt"));
    }
}

// Copies keep every byte around the block-copy threshold and the block
// size, with several workers.
TEST_F(ClsPreviewTest, CopiesKeepContentAtEverySize)
{
    const size_t sizes[] = {0, 1, 262143, 262144, 1048575, 1048576, 1048577, 4 * 262144 + 5};
    for (size_t i = 0; i < sizeof(sizes) / sizeof(sizes[0]); ++i)
        AddFile("Bin", {{"All"}}, "f" + std::to_string(i), Bytes(sizes[i], static_cast<unsigned>(i)));
    SelectAllGroups();
    ASSERT_EQ(Run(TRV_CLS_PREVIEW_MOVE, 3), TRV_STATUS_COMPLETED) << m_Proc.GetStatusString();
    for (size_t i = 0; i < sizeof(sizes) / sizeof(sizes[0]); ++i)
        EXPECT_EQ(ReadAllPreviewProc(m_Dest + "/All/Bin/f" + std::to_string(i)), Bytes(sizes[i], static_cast<unsigned>(i)))
            << sizes[i];
    EXPECT_EQ(Tree(m_Dir / "src"), std::vector<std::string>{});
}

// A copy keeps the extended attributes of its source, as -copy and cp -a
// do, and a run that set every one says nothing of them.
TEST_F(ClsPreviewTest, CopiesKeepExtendedAttributes)
{
    const std::string path = AddFile("Text", {{"Docs"}}, "a.txt", "hello");
    ASSERT_EQ(setxattr(path.c_str(), "user.note", "blue", 4, 0), 0) << strerror(errno);
    SelectAllGroups();
    ASSERT_EQ(Run(TRV_CLS_PREVIEW_COPY), TRV_STATUS_COMPLETED) << m_Proc.GetStatusString();
    char value[16] = {};
    const ssize_t length = getxattr((m_Dest + "/Docs/Text/a.txt").c_str(), "user.note", value, sizeof(value));
    EXPECT_EQ(std::string(value, length > 0 ? static_cast<size_t>(length) : 0), "blue");
    EXPECT_EQ(m_Proc.GetResults()->GetField("Extended Attributes Not Set"), nullptr);
}

// A taken name gets the next number; nothing existing is replaced, and a
// second link run numbers its links.
TEST_F(ClsPreviewTest, UniqueNamesNeverOverwrite)
{
    AddFile("Text", {{"Docs"}}, "x.txt", "new");
    AddFile("Text", {{"Docs"}}, "x", "plain");
    SelectAllGroups();
    fs::create_directories(m_Dest + "/Docs/Text");
    std::ofstream(m_Dest + "/Docs/Text/x.txt") << "old";
    std::ofstream(m_Dest + "/Docs/Text/x") << "old2";
    ASSERT_EQ(Run(TRV_CLS_PREVIEW_COPY), TRV_STATUS_COMPLETED);
    EXPECT_EQ(ReadAllPreviewProc(m_Dest + "/Docs/Text/x.txt"), "old");
    EXPECT_EQ(ReadAllPreviewProc(m_Dest + "/Docs/Text/x_cls(1).txt"), "new");
    EXPECT_EQ(ReadAllPreviewProc(m_Dest + "/Docs/Text/x_cls(1)"), "plain");
    ASSERT_EQ(Run(TRV_CLS_PREVIEW_LINK), TRV_STATUS_COMPLETED);
    ASSERT_EQ(Run(TRV_CLS_PREVIEW_LINK), TRV_STATUS_COMPLETED);
    const std::vector<std::string> tree = Tree(m_Dest + "/Docs/Text");
    for (const char* name : {"x.txt.lnk -> ", "x.txt_cls(1).lnk -> ", "x.lnk -> ", "x_cls(1).lnk -> "})
        EXPECT_NE(std::find_if(tree.begin(), tree.end(), [&](const std::string& e) { return e.rfind(name, 0) == 0; }),
                  tree.end())
            << name;
}

// Group and class names cannot lead out of the destination, neither by
// their text nor through a link placed in the tree.
TEST_F(ClsPreviewTest, HostileNamesStayInsideTheDestination)
{
    AddFile("../../escape", {{".."}, {"a/b", "."}}, "h.txt", "h");
    SelectAllGroups();
    ASSERT_EQ(Run(TRV_CLS_PREVIEW_COPY), TRV_STATUS_COMPLETED) << m_Proc.GetStatusString();
    EXPECT_EQ(Tree(m_Dest), (std::vector<std::string>{"_../.._.._escape/h.txt", "a_b/_./.._.._escape/h.txt"}));
    EXPECT_EQ(Tree(m_Dir / "src"), std::vector<std::string>{"h.txt"});
    EXPECT_FALSE(fs::exists(m_Dir / "escape"));

    // A class directory that is a link to elsewhere is refused: the run
    // ends and the outside stays empty.
    fs::remove_all(m_Dest);
    fs::create_directories(m_Dest + "/_..");
    fs::create_directories(m_Dir / "outside");
    fs::create_directory_symlink(m_Dir / "outside", m_Dest + "/_../.._.._escape");
    ASSERT_EQ(Run(TRV_CLS_PREVIEW_MOVE), TRV_STATUS_ABORTED);
    EXPECT_TRUE(fs::is_empty(m_Dir / "outside"));
    EXPECT_EQ(Tree(m_Dir / "src"), std::vector<std::string>{"h.txt"});
}

// The group directory a class directory is made in (dst/G) exchanged in a
// loop with a link to a directory outside the destination while the class
// directories are made: none is ever made in the outside directory (each
// level is made from its parent's descriptor, the root held), while the
// real group directory gets them.
TEST_F(ClsPreviewTest, AGroupDirectoryExchangedForALinkGetsNothingMadeThroughIt)
{
    AddFile("Bin", {{"G"}}, "a.txt", "a");
    SelectAllGroups();
    m_Operation.SetProcessMode(TRV_CLS_PREVIEW_COPY);
    m_Operation.SetActionValue(m_Dest.c_str());
    ASSERT_TRUE(m_Proc.Init(&m_Operation, &m_Files.Report, &m_Select));
    const fs::path outside = m_Dir / "outside";
    fs::create_directories(m_Dest + "/G");
    fs::create_directories(outside);
    fs::create_directory_symlink(outside, m_Dest + "/GL");
    int made = 0;
    long swaps = 0;
    {
        test_support::Swapper swapper({{m_Dest + "/G", m_Dest + "/GL"}});
        ASSERT_TRUE(test_support::Eventually([&] { return swapper.IsRunning(); }));
        for (int i = 0; i < 3000; ++i) {
            uint32_t error = 0;
            made += m_Proc.ValidateDestPath((m_Dest + "/G/C" + std::to_string(i)).c_str(), &error);
        }
        swaps = swapper.Stop();
    }
    EXPECT_GT(swaps, 0);
    EXPECT_GT(made, 0);
    std::vector<std::string> escaped;
    for (const auto& entry : fs::directory_iterator(outside))
        escaped.push_back(entry.path().filename().string());
    EXPECT_TRUE(escaped.empty()) << escaped.size() << " made outside, the first " << escaped.front();
}

// A move whose destination cannot be made ends the run: every source
// stays, and only files really moved leave the result tree.
TEST_F(ClsPreviewTest, FailedMoveKeepsSourcesAndTree)
{
    AddFile("A", {{"G"}}, "a1", "1");
    AddFile("B", {{"G"}}, "b1", "2");
    AddFile("B", {{"G"}}, "b2", "3");
    SelectAllGroups();
    fs::create_directories(m_Dest + "/G");
    std::ofstream(m_Dest + "/G/B") << "a file where the class directory goes";
    ASSERT_EQ(Run(TRV_CLS_PREVIEW_MOVE), TRV_STATUS_ABORTED);
    EXPECT_NE(m_Proc.GetStatusString().find("Operation Aborted"), std::string::npos);
    EXPECT_EQ(Tree(m_Dir / "src"), (std::vector<std::string>{"b1", "b2"}));
    EXPECT_EQ(m_Files.Names("B").size(), 2u);
    EXPECT_EQ(m_Files.Class("B")->GetFileCount(), 2u);
    EXPECT_EQ(m_Files.Names("A").size(), 0u);
    EXPECT_EQ(m_Proc.GetErrorFiles(), 1u);
    EXPECT_GE(m_Proc.GetProcessLog()->GetErrorCount(), 1u);
}

// Deleting files that are gone counts errors and keeps them in the tree;
// the run completes with errors.
TEST_F(ClsPreviewTest, FailedDeleteKeepsTheEntry)
{
    const std::string a = AddFile("A", {{"G"}}, "a", "1");
    AddFile("A", {{"G"}}, "b", "2");
    fs::remove(a);
    SelectAllGroups();
    ASSERT_EQ(Run(TRV_CLS_PREVIEW_DELETE), TRV_STATUS_COMPLETED_WITH_ERRORS);
    EXPECT_EQ(m_Files.Names("A"), std::vector<std::string>{"a"});
    EXPECT_EQ(m_Proc.GetErrorFiles(), 1u);
    EXPECT_EQ(m_Proc.GetProcessedFiles(), 1u);
}

// In-place archives: a compressed file is counted and left alone; a file
// whose archive name is taken keeps both files; the rest are replaced.
TEST_F(ClsPreviewTest, CompressInPlaceNeverReplaces)
{
    AddFile("A", {{"G"}}, "done.gz", "gz");
    AddFile("A", {{"G"}}, "taken", "keep me");
    AddFile("A", {{"G"}}, "plain", Bytes(300000, 7));
    std::ofstream(m_Dir / "src/taken.zip") << "not an archive of ours";
    SelectAllGroups();
    ASSERT_EQ(Run(TRV_CLS_PREVIEW_COMPRESS, 2), TRV_STATUS_COMPLETED_WITH_ERRORS) << Log();
    EXPECT_EQ(Tree(m_Dir / "src"), (std::vector<std::string>{"done.gz", "plain.zip", "taken", "taken.zip"}));
    EXPECT_EQ(ReadAllPreviewProc(m_Dir / "src/taken.zip"), "not an archive of ours");
    EXPECT_EQ(ReadAllPreviewProc(m_Dir / "src/taken"), "keep me");
    EXPECT_EQ(m_Proc.GetErrorFiles(), 1u) << Log();
}

// Copies into archives: "<name>.zip" holding the file under its path
// without the leading "/"; an already compressed file is copied as it is.
// As a move, the source goes once the archive reads back.
TEST_F(ClsPreviewTest, CompressedCopies)
{
    const std::string big = AddFile("A", {{"G"}}, "big.bin", Bytes(1100000, 3));
    AddFile("A", {{"G"}}, "pack.zip", "PK fake");
    SelectAllGroups();
    m_Operation.GetProcessOptions()->SetCompressedCopy(1);
    ASSERT_EQ(Run(TRV_CLS_PREVIEW_MOVE), TRV_STATUS_COMPLETED) << m_Proc.GetStatusString();
    EXPECT_EQ(Tree(m_Dest), (std::vector<std::string>{"G/A/big.bin.zip", "G/A/pack.zip"}));
    EXPECT_EQ(Tree(m_Dir / "src"), std::vector<std::string>{});
    EXPECT_EQ(ReadAllPreviewProc(m_Dest + "/G/A/pack.zip"), "PK fake");
    EXPECT_EQ(PyCheckPreviewProc("import zipfile,sys\n"
                        "z=zipfile.ZipFile(sys.argv[1])\n"
                        "assert z.namelist()==[sys.argv[2]], z.namelist()\n"
                        "assert len(z.read(sys.argv[2]))==1100000\n",
                        {m_Dest + "/G/A/big.bin.zip", big.substr(1)}),
              0);
}

// The selection modes: files of one class, classes of one group, groups;
// a missing parent or an unknown mode fails; selected-only keeps to marked
// files; an empty selection completes with nothing done.
TEST_F(ClsPreviewTest, SelectionModes)
{
    AddFile("A", {{"G"}}, "a1", "1");
    AddFile("A", {{"G"}}, "a2", "2");
    AddFile("B", {{"G"}, {"H"}}, "b1", "3");
    TRV_ClsResultsClass* a = m_Files.Class("A");

    m_Select.SelectMode = TRV_CLS_SELECT_FILES;
    m_Select.GroupList.AddItemToTail(m_Files.Group({"G"}));
    m_Select.ClassList.AddItemToTail(a);
    m_Select.FileList.AddItemToTail(a->GetFilePool()->GetFileList()->GetTail());  // a1
    ASSERT_EQ(Run(TRV_CLS_PREVIEW_COPY), TRV_STATUS_COMPLETED);
    EXPECT_EQ(Tree(m_Dest), std::vector<std::string>{"G/A/a1"});

    fs::remove_all(m_Dest);
    m_Select.GroupList.Clear();
    ASSERT_EQ(Run(TRV_CLS_PREVIEW_COPY), TRV_STATUS_FAILED);
    EXPECT_EQ(m_Proc.GetStatusString(), "Operation Failed");
    EXPECT_EQ(Tree(m_Dest), std::vector<std::string>{});

    m_Select.SelectMode = TRV_CLS_SELECT_CLASSES;
    m_Select.GroupList.AddItemToTail(m_Files.Group({"H"}));
    m_Select.ClassList.Clear();
    m_Select.ClassList.AddItemToTail(m_Files.Class("B"));
    ASSERT_EQ(Run(TRV_CLS_PREVIEW_COPY), TRV_STATUS_COMPLETED);
    EXPECT_EQ(Tree(m_Dest), std::vector<std::string>{"H/B/b1"});

    m_Select.SelectMode = 9;
    EXPECT_EQ(Run(TRV_CLS_PREVIEW_COPY), TRV_STATUS_FAILED);

    // Selected only: a2 marked; group G walked with its class lists.
    fs::remove_all(m_Dest);
    m_Select.SelectMode = TRV_CLS_SELECT_GROUPS;
    m_Select.GroupList.Clear();
    m_Select.GroupList.AddItemToTail(m_Files.Group({"G"}));
    m_Select.SelectedOnly = 1;
    a->GetFilePool()->GetFileList()->GetHead()->m_Item->Filter = 1;
    a->SetFilterFiles(1);
    m_Files.Group({"G"})->SetFilterFiles(1);
    ASSERT_EQ(Run(TRV_CLS_PREVIEW_COPY), TRV_STATUS_COMPLETED);
    EXPECT_EQ(Tree(m_Dest), std::vector<std::string>{"G/A/a2"});

    m_Select.GroupList.Clear();
    ASSERT_EQ(Run(TRV_CLS_PREVIEW_COPY), TRV_STATUS_COMPLETED);
    EXPECT_EQ(m_Proc.GetTotalFiles(), 0u);
    EXPECT_EQ(m_Proc.GetStatusString(), "Operation Successfully Completed");
}

// Init refuses modes that are no preview action and a relative
// destination; a canceled run ends 17; the status rows.
TEST_F(ClsPreviewTest, InitCancelAndStatusRows)
{
    AddFile("A", {{"G"}}, "a1", "1");
    SelectAllGroups();
    for (uint32_t mode : {0u, 5u, 8u}) {
        m_Operation.SetProcessMode(mode);
        m_Operation.SetActionValue(m_Dest.c_str());
        EXPECT_EQ(m_Proc.Init(&m_Operation, &m_Files.Report, &m_Select), 0) << mode;
    }
    m_Operation.SetProcessMode(TRV_CLS_PREVIEW_COPY);
    m_Operation.SetActionValue("relative/dir");
    EXPECT_EQ(m_Proc.Init(&m_Operation, &m_Files.Report, &m_Select), 0);
    m_Operation.SetProcessMode(TRV_CLS_PREVIEW_DELETE);
    m_Operation.SetActionValue("");
    EXPECT_EQ(m_Proc.Init(&m_Operation, &m_Files.Report, &m_Select), 1);

    EXPECT_EQ(Run(TRV_CLS_PREVIEW_COPY, 1, 1), TRV_STATUS_CANCELED);
    EXPECT_EQ(m_Proc.GetStatusString(), "Operation Canceled");

    char name[260];
    char value[260];
    const char* names[] = {"Total Files", "Total Space", "Performance", "Process Time"};
    ASSERT_EQ(m_Proc.GetStatusCount(), 4u);
    for (uint32_t i = 0; i < 4; ++i) {
        ASSERT_EQ(m_Proc.GetStatusInfo(i, name, value), 1);
        EXPECT_STREQ(name, names[i]);
        EXPECT_EQ(m_Proc.GetStatusValue(i, value, sizeof(value)), 1);
    }
    EXPECT_EQ(m_Proc.GetStatusInfo(4, name, value), 0);
    EXPECT_STREQ(m_Proc.GetStatusIcon(4), "ask_16px.png");
    EXPECT_STREQ(m_Proc.GetStatusIcon(0), "file_attr_16px.png");
}

// A paused run hands out nothing until Continue; stopping a paused run
// still ends it.
TEST_F(ClsPreviewTest, PauseHoldsTheRun)
{
    for (int i = 0; i < 6; ++i)
        AddFile("A", {{"G"}}, "p" + std::to_string(i), "x");
    SelectAllGroups();
    m_Operation.SetProcessMode(TRV_CLS_PREVIEW_COPY);
    m_Operation.SetActionValue(m_Dest.c_str());
    m_Operation.GetProcessOptions()->SetFileDelay(50);
    ASSERT_EQ(m_Proc.Init(&m_Operation, &m_Files.Report, &m_Select), 1);
    ASSERT_EQ(m_Proc.StartProcess(), 1);
    m_Proc.Pause();
    EXPECT_EQ(m_Proc.GetStatusString(), "Paused, Press 'Continue' To Resume ...");
    const uint32_t handed = m_Proc.GetTotalFiles();
    EXPECT_EQ(m_Proc.Wait(300), TRV_WAIT_TIMEOUT);
    EXPECT_LE(m_Proc.GetTotalFiles(), handed + 1);
    EXPECT_LT(m_Proc.GetTotalFiles(), 6u);
    m_Proc.StopProcess(1);
    EXPECT_EQ(m_Proc.GetProcessStatus(), TRV_STATUS_CANCELED);
}

// A move stopped in the middle of a block copy leaves the source whole and
// no partial copy; a finished copy carries the source's modification time.
TEST_F(ClsPreviewTest, StopInABlockCopyLeavesNoPartialFile)
{
    const std::string data = Bytes(16 * 262144, 9);
    const std::string source = AddFile("A", {{"G"}}, "big", data);
    SelectAllGroups();
    m_Operation.SetProcessMode(TRV_CLS_PREVIEW_MOVE);
    m_Operation.SetActionValue(m_Dest.c_str());
    m_Operation.GetProcessOptions()->SetBlockDelay(40);
    ASSERT_EQ(m_Proc.Init(&m_Operation, &m_Files.Report, &m_Select), 1);
    ASSERT_EQ(m_Proc.StartProcess(), 1);
    // Wait until the copy has begun.
    test_support::Eventually([&] { return m_Proc.GetProcessedSpace() != 0; });
    EXPECT_GT(m_Proc.GetProcessedSpace(), 0u);
    m_Proc.StopProcess(1);
    EXPECT_EQ(m_Proc.GetProcessStatus(), TRV_STATUS_CANCELED);
    EXPECT_EQ(ReadAllPreviewProc(source), data);
    EXPECT_EQ(Tree(m_Dest + "/G/A"), std::vector<std::string>{});
    EXPECT_EQ(m_Files.Names("A"), std::vector<std::string>{"big"});

    m_Operation.GetProcessOptions()->SetBlockDelay(0);
    struct timespec times[2] = {{1000000000, 0}, {1300000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, source.c_str(), times, 0), 0);
    ASSERT_EQ(Run(TRV_CLS_PREVIEW_COPY), TRV_STATUS_COMPLETED) << Log();
    struct stat st {};
    ASSERT_EQ(stat((m_Dest + "/G/A/big").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, 1300000000);
    EXPECT_EQ(ReadAllPreviewProc(m_Dest + "/G/A/big"), data);
}

// A report entry that is a symbolic link: a deletion removes the link,
// never what it points at; a copy refuses it.
TEST_F(ClsPreviewTest, ALinkInTheReportIsActedOnAsTheLink)
{
    const std::string target = m_Dir.WriteFile("target.txt", "kept");
    fs::create_directories(m_Dir / "src");
    fs::create_symlink(target, m_Dir / "src/link.txt");
    m_Files.Add("Text", {{"Docs"}}, m_Dir / "src/link.txt", 4);
    SelectAllGroups();
    EXPECT_EQ(Run(TRV_CLS_PREVIEW_COPY), TRV_STATUS_COMPLETED_WITH_ERRORS) << Log();
    EXPECT_EQ(Tree(m_Dest), std::vector<std::string>{});
    ASSERT_EQ(Run(TRV_CLS_PREVIEW_DELETE), TRV_STATUS_COMPLETED) << Log();
    EXPECT_FALSE(fs::exists(fs::symlink_status(m_Dir / "src/link.txt")));
    EXPECT_EQ(ReadAllPreviewProc(target), "kept");
}

namespace {

// The race trials of the actions: each action over a tree in which a
// swapper exchanges, while the run goes on, a directory of the tree, the
// input root itself or each file in turn with a link to its twin outside
// the report's inputs; the control exchanges the directory with a real one
// beside the tree (no link), whose files the run then reaches, which shows
// that the trials hit and count.
enum class RaceSwap { Dir, Root, File, Control };
constexpr int kRaceFiles = 16;
constexpr int kRaceTrials = 3;
// The control runs until it has counted, at most this many times: a run can
// end between two exchanges and reach only the tree's own files.
constexpr int kRaceControlTrials = 12;

std::string RaceName(int index)
{
    char name[32];
    snprintf(name, sizeof(name), "f%02d.bin", index);
    return name;
}

// The tree's files and their twins hold different bytes, so that a copy of
// a twin shows.
std::string RaceText(int index, const char* side)
{
    return std::string(side) + " " + std::to_string(index) + " " + std::string(2048 + static_cast<size_t>(index), 'a');
}

// The twins' directory after a trial: a twin gone, changed (bytes or mode)
// or any entry added counts as touched.
int RaceTouched(const fs::path& dir)
{
    int touched = 0;
    int present = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        struct stat st {};
        int index = -1;
        if (sscanf(name.c_str(), "f%02d.bin", &index) != 1 || RaceName(index) != name) {
            ++touched;
            continue;
        }
        ++present;
        if (lstat(entry.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & 07777) != 0644 ||
            ReadAllPreviewProc(entry.path()) != RaceText(index, "outside"))
            ++touched;
    }
    return touched + (kRaceFiles - present);
}

// Files below the destination that hold a twin's bytes.
int RaceExposed(const fs::path& dest)
{
    int exposed = 0;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dest, ec); !ec && it != fs::recursive_directory_iterator(); ++it) {
        if (it->is_regular_file() && ReadAllPreviewProc(it->path()).rfind("outside ", 0) == 0)
            ++exposed;
    }
    return exposed;
}

class ClsPreviewRaceTest : public ClsPreviewTest, public ::testing::WithParamInterface<uint32_t> {
protected:
    // One trial in base; the twins touched plus the destination files that
    // hold a twin's bytes.
    int Trial(uint32_t mode, RaceSwap swap, const fs::path& base, int slow)
    {
        const fs::path tree = base / "tree";
        const fs::path twins = base / (swap == RaceSwap::Control ? "spare" : "outside");
        m_Files.Tree()->ClearAll();
        m_Files.Report.GetInputs()->Clear();
        m_Files.Report.GetInputs()->AddItemToTail(0u, tree.c_str());
        m_Select.GroupList.Clear();
        fs::create_directories(tree / "x");
        fs::create_directories(twins / "x");
        for (int i = 0; i < kRaceFiles; ++i) {
            std::ofstream(tree / "x" / RaceName(i)) << RaceText(i, "tree");
            std::ofstream(twins / "x" / RaceName(i)) << RaceText(i, "outside");
            chmod((tree / "x" / RaceName(i)).c_str(), 0644);
            chmod((twins / "x" / RaceName(i)).c_str(), 0644);
            m_Files.Add("Bin", {{"G"}}, (tree / "x" / RaceName(i)).string(), RaceText(i, "tree").size());
        }
        SelectAllGroups();
        std::vector<std::pair<fs::path, fs::path>> pairs;
        switch (swap) {
        case RaceSwap::Dir:
            fs::create_directory_symlink(twins / "x", tree / "xL");
            pairs.emplace_back(tree / "x", tree / "xL");
            break;
        case RaceSwap::Root:
            fs::create_directory_symlink(twins, base / "treeL");
            pairs.emplace_back(tree, base / "treeL");
            break;
        case RaceSwap::File:
            for (int i = 0; i < kRaceFiles; ++i) {
                fs::create_symlink(twins / "x" / RaceName(i), tree / "x" / (RaceName(i) + ".L"));
                pairs.emplace_back(tree / "x" / RaceName(i), tree / "x" / (RaceName(i) + ".L"));
            }
            break;
        case RaceSwap::Control:
            pairs.emplace_back(tree / "x", twins / "x");
            break;
        }
        m_Dest = (base / "dst").string();
        test_support::Swapper swapper(pairs, std::chrono::microseconds(slow ? 1000 : 0));
        EXPECT_TRUE(test_support::Eventually([&] { return swapper.IsRunning(); }));
        const uint32_t status = Run(mode, 4);
        EXPECT_GT(swapper.Stop(), 0);
        const std::string log = Log();
        if (log.find("The directory changed during the operation") != std::string::npos) {
            EXPECT_NE(status, TRV_STATUS_COMPLETED) << log;
        }
        const int count = RaceTouched(twins / "x") + RaceExposed(m_Dest);
        std::error_code ec;
        fs::remove_all(base, ec);
        return count;
    }
};

}  // namespace

// No action ever reaches a file outside the report's inputs, whatever the
// swapper puts on its way; the control shows what the trials count.
TEST_P(ClsPreviewRaceTest, AChangingTreeNeverLetsAnActionOutsideIt)
{
    const uint32_t mode = GetParam();
    int total = 0;
    int trials = 0;
    std::string figures;
    for (RaceSwap swap : {RaceSwap::Dir, RaceSwap::Root, RaceSwap::File}) {
        int counted = 0;
        for (int trial = 0; trial < kRaceTrials; ++trial)
            counted += Trial(mode, swap, fs::path(m_Dir.Path()) / "race" / std::to_string(trials++), trial == kRaceTrials - 1);
        figures += "swap " + std::to_string(static_cast<int>(swap)) + ": " + std::to_string(counted) + "\n";
        total += counted;
    }
    const int protectedTrials = trials;
    int control = 0;
    const bool counts = mode != TRV_CLS_PREVIEW_LINK;
    for (int trial = 0; trial < (counts ? kRaceControlTrials : 1) && control == 0; ++trial)
        control += Trial(mode, RaceSwap::Control, fs::path(m_Dir.Path()) / "race" / std::to_string(trials++), 0);
    std::cout << "mode " << mode << ": " << protectedTrials << " trials, " << total
              << " files outside touched or copied; control: " << control << "\n"
              << figures;
    EXPECT_EQ(total, 0) << figures;
    // A link records the file's name only: nothing of the files it names
    // is read or changed, so its control has nothing to count.
    if (counts) {
        EXPECT_GT(control, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Actions, ClsPreviewRaceTest,
                         ::testing::Values(TRV_CLS_PREVIEW_LINK, TRV_CLS_PREVIEW_COPY, TRV_CLS_PREVIEW_MOVE,
                                           TRV_CLS_PREVIEW_MOVE_AND_LINK, TRV_CLS_PREVIEW_DELETE,
                                           TRV_CLS_PREVIEW_COMPRESS));

namespace {

// The destination side: the class directory the actions write into
// (dst/G/Bin) exchanged in a loop with a link to a directory outside the
// destination while the actions run on many files; the control exchanges
// it with a real directory beside the destination (no link), into which
// the run then writes, which shows that the trials hit and count.
constexpr int kDestRaceFiles = 120;
constexpr int kDestRaceTrials = 3;
constexpr int kDestRaceControlTrials = 8;

class ClsPreviewDestRaceTest : public ClsPreviewTest, public ::testing::WithParamInterface<uint32_t> {
protected:
    // One trial in base: the entries made in the swapped-in directory.
    int Trial(uint32_t mode, bool control, const fs::path& base, int slow)
    {
        const fs::path tree = base / "tree";
        const fs::path outside = base / (control ? "spare" : "elsewhere");
        m_Files.Tree()->ClearAll();
        m_Files.Report.GetInputs()->Clear();
        m_Files.Report.GetInputs()->AddItemToTail(0u, tree.c_str());
        m_Select.GroupList.Clear();
        fs::create_directories(tree / "x");
        for (int i = 0; i < kDestRaceFiles; ++i) {
            char name[32];
            snprintf(name, sizeof(name), "f%03d.bin", i);
            const std::string text = RaceText(i, "tree");
            std::ofstream(tree / "x" / name) << text;
            m_Files.Add("Bin", {{"G"}}, (tree / "x" / name).string(), text.size());
        }
        SelectAllGroups();
        m_Dest = (base / "dst").string();
        const fs::path classDir = base / "dst" / "G" / "Bin";
        fs::create_directories(classDir);
        fs::create_directories(outside);
        std::vector<std::pair<fs::path, fs::path>> pairs;
        if (control) {
            pairs.emplace_back(classDir, outside);
        } else {
            fs::create_directory_symlink(outside, base / "dst" / "G" / "BinL");
            pairs.emplace_back(classDir, base / "dst" / "G" / "BinL");
        }
        test_support::Swapper swapper(pairs, std::chrono::microseconds(slow ? 1000 : 0));
        EXPECT_TRUE(test_support::Eventually([&] { return swapper.IsRunning(); }));
        Run(mode, 4);
        EXPECT_GT(swapper.Stop(), 0);
        int made = 0;
        std::error_code ec;
        for (auto it = fs::directory_iterator(outside, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
            ++made;
        fs::remove_all(base, ec);
        return made;
    }
};

}  // namespace

// No action of the window ever makes a link, a copy or a moved file in a
// directory outside the destination that a link put in a class
// directory's place leads to; the control shows what the trials count.
TEST_P(ClsPreviewDestRaceTest, AClassDirectoryExchangedForALinkIsNeverWrittenThrough)
{
    const uint32_t mode = GetParam();
    int total = 0;
    int trials = 0;
    for (int trial = 0; trial < kDestRaceTrials; ++trial)
        total += Trial(mode, false, fs::path(m_Dir.Path()) / "dest" / std::to_string(trials++),
                       trial == kDestRaceTrials - 1);
    const int protectedTrials = trials;
    int control = 0;
    int controlTrials = 0;
    for (; controlTrials < kDestRaceControlTrials && control == 0; ++controlTrials)
        control += Trial(mode, true, fs::path(m_Dir.Path()) / "dest" / std::to_string(trials++), 0);
    std::cout << "mode " << mode << ": " << protectedTrials << " trials of " << kDestRaceFiles << " files, " << total
              << " entries made outside the destination; control: " << control << " in " << controlTrials
              << " trials\n";
    EXPECT_EQ(total, 0);
    EXPECT_GT(control, 0);
}

INSTANTIATE_TEST_SUITE_P(Actions, ClsPreviewDestRaceTest,
                         ::testing::Values(TRV_CLS_PREVIEW_LINK, TRV_CLS_PREVIEW_COPY, TRV_CLS_PREVIEW_MOVE,
                                           TRV_CLS_PREVIEW_MOVE_AND_LINK));
