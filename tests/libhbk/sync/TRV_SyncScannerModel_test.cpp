// A model-based check of the two-way synchronization, in both two-way
// modes (STW, and STA, which keeps the same record and conflicts and never
// deletes): a seeded sequence of random steps on both sides (files made,
// edited to the same size or another with times close to each other or far
// apart, edited on both sides to one size with equal times, deleted,
// renamed; names with backslashes, line feeds, carriage returns, '%' and
// other odd bytes, names of 255 bytes; a link on one side where the other
// has a directory of its name; now and then a side emptied), runs in
// between, now and then a first run without a record. After every run both
// sides hold the same, and every version of a file or link that either side
// held when the run started is still on some side, unless it was deleted
// (or replaced) on one side and unchanged on the other since the last
// agreement. A run over a side that holds none of what the last run left
// at its root changes nothing and ends with errors; the next run, let go on
// (-sync_allow_emptied), is checked as any other. HBK_SYNC_MODEL_SEED and
// HBK_SYNC_MODEL_STEPS change the sequence (steps per mode);
// HBK_SYNC_MODEL_DEBUG prints every run's steps with the names at the roots
// and the record's root entries. While some runs go, an editor works on
// files the run started with, as a program that keeps a file open does: it
// rewrites one in place (same size) or appends to it, through a descriptor,
// at any moment of the run, now and then putting the file's old
// modification time back (as a tag editor that keeps the file's time does);
// none of its versions is lost either (a run that saw an edit land ends
// with errors, the next one syncs it). Between runs a step may do the same:
// rewrite a file in place to the same size and put its time back.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sys/stat.h>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../FileSyncTestSupport.h"
#include "support/TempDir.h"

namespace {

using Side = std::map<std::string, std::string>;  // name below the root -> content

// Names of 255 bytes, the longest a name may be: plain, of two-byte
// characters, and one in a subdirectory.
std::string LongName(const std::string& unit, const std::string& extension)
{
    std::string name;
    while (name.size() + unit.size() + extension.size() <= 255)
        name += unit;
    while (name.size() + extension.size() < 255)
        name += "x";
    return name + extension;
}

const std::vector<std::string> kNames = {
    "a.txt",      "docs\\new.txt", "x\ny",         "x\\ny",      "cr\r",        "%0A",
    "100%.txt",   " sp ace ",      "tab\tz",       "\xff\xfe-raw", "-dash",      ".dot",
    "d/inner.txt", "d/x\\y",       "d/line\nfeed", "d/%25",
    LongName("l", ".txt"), LongName("\xc3\xa9", ".txt"), "d/" + LongName("n", ".md"),
};

// The name a link stands at on one side while the other has a directory.
const std::string kLinkDir = "ld";

// The files and links below the root with their contents ("->target" for
// a link, never followed).
Side ReadSide(const std::string& root)
{
    Side side;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string name = entry.path().string().substr(root.size() + 1);
        if (entry.is_symlink())
            side[name] = "->" + std::filesystem::read_symlink(entry.path()).string();
        else if (entry.is_regular_file())
            side[name] = ReadSyncFile(entry.path().string());
    }
    return side;
}

// The names at the root (files, links and directories).
std::set<std::string> RootNames(const std::string& root)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(root))
        names.insert(entry.path().filename().string());
    return names;
}

bool IsLink(const std::string& content)
{
    return content.compare(0, 2, "->") == 0;
}

std::string Show(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += "<LF>";
        else if (c == '\r')
            out += "<CR>";
        else if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f)
            out += "<" + std::to_string(static_cast<unsigned char>(c)) + ">";
        else
            out.push_back(c);
    }
    return out;
}

uint32_t EnvOr(const char* name, uint32_t fallback)
{
    const char* value = getenv(name);
    return value && *value ? static_cast<uint32_t>(strtoul(value, nullptr, 10)) : fallback;
}

class Model {
public:
    Model(const std::string& a, const std::string& b, uint32_t seed) : m_Random(seed)
    {
        m_Roots[0] = a;
        m_Roots[1] = b;
    }

    // What each side holds (after a run; the steps keep it up to date).
    void Reset(const Side& a, const Side& b)
    {
        m_Sides[0] = a;
        m_Sides[1] = b;
    }

    // One random change on one side (sometimes the same name on both).
    void Step(uint32_t step)
    {
        m_Clock = static_cast<int64_t>(step) * 10000000LL;
        const int side = Pick(2);
        Side& files = m_Sides[side];
        const uint32_t what = Pick(100);
        if (what < 3) {
            LinkAgainstDirectory(side);
            return;
        }
        if (what < 10 && EditBothEqualTimes())
            return;
        if (what < 25 || files.empty()) {
            // Made on one side, or on both.
            const std::string name = kNames[Pick(kNames.size())];
            if (!files.count(name))
                Write(side, name, NewContent(Sizes()), "make");
            if (Pick(4) == 0 && !m_Sides[1 - side].count(name))
                Write(1 - side, name, NewContent(Sizes()), "make too");
            return;
        }
        auto it = files.begin();
        std::advance(it, Pick(files.size()));
        const std::string name = it->first;
        if (IsLink(it->second) && what < 65) {
            // A link is deleted or renamed, never written through.
            std::filesystem::remove(m_Roots[side] + "/" + name);
            files.erase(name);
            Log(side, "delete link", name);
            return;
        }
        if (what < 38) {
            // In place, the size and the old modification time kept: only
            // its change time tells.
            const std::string content = NewContent(it->second.size());
            const std::string path = m_Roots[side] + "/" + name;
            struct stat before {};
            if (stat(path.c_str(), &before) == 0) {
                std::ofstream(path, std::ios::binary | std::ios::in | std::ios::out) << content;
                const struct timespec times[2] = {before.st_atim, before.st_mtim};
                utimensat(AT_FDCWD, path.c_str(), times, 0);
                files[name] = content;
                Log(side, "edit same size, time put back", name + " = " + content);
            }
        } else if (what < 50) {
            Write(side, name, NewContent(it->second.size()), "edit same size");
        } else if (what < 65) {
            Write(side, name, NewContent(Sizes()), "edit other size");
        } else if (what < 80) {
            std::filesystem::remove(m_Roots[side] + "/" + name);
            files.erase(name);
            Log(side, "delete", name);
        } else {
            const std::string to = kNames[Pick(kNames.size())];
            if (files.count(to))
                return;
            // (An emptied side may have lost the subdirectory.)
            std::filesystem::create_directories(std::filesystem::path(m_Roots[side] + "/" + to).parent_path());
            std::filesystem::rename(m_Roots[side] + "/" + name, m_Roots[side] + "/" + to);
            files[to] = files[name];
            files.erase(name);
            Log(side, "rename to " + Show(to), name);
        }
    }

    // Every entry of one side removed (what the mount point of a disk not
    // mounted shows).
    void Empty(int side)
    {
        for (const auto& entry : std::filesystem::directory_iterator(m_Roots[side]))
            std::filesystem::remove_all(entry.path());
        m_Sides[side].clear();
        Log(side, "emptied", "");
    }

    std::string TakeLog()
    {
        std::string log = m_Log.str();
        m_Log.str(std::string());
        return log;
    }

private:
    // A link on one side where the other side has (or gets) a directory of
    // its name holding a file; a directory on the link's side is removed.
    void LinkAgainstDirectory(int side)
    {
        const std::string link = m_Roots[side] + "/" + kLinkDir;
        if (std::filesystem::is_symlink(m_Roots[1 - side] + "/" + kLinkDir))
            return;
        std::error_code ec;
        std::filesystem::remove_all(link, ec);
        for (auto it = m_Sides[side].begin(); it != m_Sides[side].end();) {
            if (it->first == kLinkDir || it->first.compare(0, kLinkDir.size() + 1, kLinkDir + "/") == 0)
                it = m_Sides[side].erase(it);
            else
                ++it;
        }
        const std::string target = "target-" + std::to_string(++m_Versions);
        std::filesystem::create_symlink(target, link);
        m_Sides[side][kLinkDir] = "->" + target;
        Log(side, "link", kLinkDir + " -> " + target);
        if (!m_Sides[1 - side].count(kLinkDir + "/in.txt"))
            Write(1 - side, kLinkDir + "/in.txt", NewContent(Sizes()), "make in a directory");
    }

    // A file both sides hold edited on both to one size with one time (as
    // cp -p, tar -x or a restore give): false when there is none.
    bool EditBothEqualTimes()
    {
        std::vector<std::string> both;
        for (const auto& [name, content] : m_Sides[0]) {
            const auto other = m_Sides[1].find(name);
            if (other != m_Sides[1].end() && !IsLink(content) && !IsLink(other->second))
                both.push_back(name);
        }
        if (both.empty())
            return false;
        const std::string name = both[Pick(both.size())];
        const size_t size = Sizes();
        const int64_t time = m_Clock + static_cast<int64_t>(++m_Tick);
        for (int side = 0; side < 2; ++side) {
            const std::string content = NewContent(size);
            WriteSyncFile(m_Roots[side] + "/" + name, content, time);
            m_Sides[side][name] = content;
            Log(side, "edit, equal times on both", name + " = " + content);
        }
        return true;
    }

    uint32_t Pick(size_t count) { return static_cast<uint32_t>(m_Random() % count); }
    size_t Sizes() { return 12 + 4 * Pick(6); }

    // A content no version had before, of the given size.
    std::string NewContent(size_t size)
    {
        std::string content = "v" + std::to_string(++m_Versions) + "_";
        while (content.size() < size)
            content.push_back(static_cast<char>('a' + content.size() % 26));
        return content.substr(0, std::max(size, content.size()));
    }

    // Written with a time close to the step's (0, 1 or 2 s on) or far from
    // it; the 100 ns part tells every write apart.
    void Write(int side, const std::string& name, const std::string& content, const char* what)
    {
        static const int64_t kOffsets[] = {0, 10000000, 20000000, -600000000, 600000000};
        const int64_t time = m_Clock + kOffsets[Pick(5)] + static_cast<int64_t>(++m_Tick);
        WriteSyncFile(m_Roots[side] + "/" + name, content, time);
        m_Sides[side][name] = content;
        Log(side, what, name + " = " + content);
    }

    void Log(int side, const std::string& what, const std::string& text)
    {
        m_Log << "  " << (side ? "B" : "A") << ": " << what << " " << Show(text) << "\n";
    }

    std::mt19937 m_Random;
    std::string m_Roots[2];
    Side m_Sides[2];
    int64_t m_Clock = 0;
    uint64_t m_Tick = 0;
    uint64_t m_Versions = 0;
    std::ostringstream m_Log;
};

// The run's errors, one a line.
std::string Errors(TRV_SyncManager* manager)
{
    std::string out;
    for (auto* node = manager->GetProcessLog()->GetOperationList()->GetHead(); node; node = node->m_Next)
        out += "  error: " + Show(node->m_Item->GetDescription()) + " " + Show(node->m_Item->GetName()) + "\n";
    return out;
}

// One edit of the editor: the file (side, name), rewritten in place or
// appended to, and the version it left (read back through its
// descriptor); empty when the file was gone.
struct ModelEdit {
    int Side;
    std::string Name;
    bool Append;
    bool KeepTime;  // the old modification time put back after the write
    std::string Text;
    std::string Left;
    std::string Found;  // what the file held when the editor wrote to it
    // The write landed on a file the run had already replaced at its name
    // (no name left): a program that writes through a descriptor it opened
    // before loses that write whatever the synchronization does.
    bool Unlinked = false;
};

// Carries out the edits while the run goes (the last ones once it ended),
// each through a descriptor opened without following a link.
void EditDuringRun(const std::string* roots, std::vector<ModelEdit>* edits, const std::atomic<bool>* done)
{
    for (ModelEdit& edit : *edits) {
        for (int spin = 0; spin < 200 && !done->load(); ++spin)
            std::this_thread::yield();
        const int fd = open((roots[edit.Side] + "/" + edit.Name).c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
            std::string found(static_cast<size_t>(st.st_size), '\0');
            if (pread(fd, found.data(), found.size(), 0) == static_cast<ssize_t>(found.size()))
                edit.Found = found;
            const std::string text = edit.Append ? edit.Text : edit.Text.substr(0, static_cast<size_t>(st.st_size));
            const off_t at = edit.Append ? st.st_size : 0;
            const struct timespec times[2] = {st.st_atim, st.st_mtim};
            if (pwrite(fd, text.data(), text.size(), at) == static_cast<ssize_t>(text.size()) &&
                (!edit.KeepTime || futimens(fd, times) == 0) && fstat(fd, &st) == 0) {
                edit.Unlinked = st.st_nlink == 0;
                std::string left(static_cast<size_t>(st.st_size), '\0');
                if (pread(fd, left.data(), left.size(), 0) == static_cast<ssize_t>(left.size()))
                    edit.Left = left;
            }
        }
        close(fd);
    }
}

}  // namespace

class SyncTwoWayModel : public ::testing::TestWithParam<uint32_t> {};

TEST_P(SyncTwoWayModel, NoVersionIsLostOverRandomSteps)
{
    const uint32_t mode = GetParam();
    const uint32_t seed = EnvOr("HBK_SYNC_MODEL_SEED", 107);
    const uint32_t steps = EnvOr("HBK_SYNC_MODEL_STEPS", 2000);
    TempDir tmp;
    const std::string a = tmp / "A";
    const std::string b = tmp / "B";
    std::filesystem::create_directories(a + "/d");
    std::filesystem::create_directories(b + "/d");
    SyncFixture fixture(tmp / "state");
    Model model(a, b, seed);
    std::mt19937 schedule(seed + 1);
    Side agreed;  // what the last completed run left on both sides
    std::set<std::string> agreedRoot;  // the names it left at the root
    size_t agreedEntries = 0;          // and all the entries it left
    uint32_t runs = 0;
    uint32_t firstRuns = 0;
    uint32_t emptied = 0;
    uint32_t refused = 0;
    for (uint32_t step = 1; step <= steps; ++step) {
        model.Step(step);
        if (schedule() % 24 != 0 && step != steps)
            continue;
        if (schedule() % 12 == 0) {
            // A pair with no completed run on record.
            std::filesystem::remove_all(tmp / "state");
            agreed.clear();
            agreedRoot.clear();
            ++firstRuns;
        }
        if (schedule() % 16 == 0) {
            model.Empty(static_cast<int>(schedule() % 2));
            ++emptied;
        }
        const Side before[2] = {ReadSide(a), ReadSide(b)};
        const std::string log = model.TakeLog();
        std::string where = "seed " + std::to_string(seed) + ", step " + std::to_string(step) + ", run " +
                            std::to_string(runs + 1) + "; since the last run:\n" + log;
        // A side whose root is empty while the other's is not, where the
        // last run left more than one entry: the run changes nothing.
        const bool leftAlone =
            !agreedRoot.empty() && agreedEntries > 1 && RootNames(a).empty() != RootNames(b).empty();
        // The editor's work during this run: a few files the sides hold.
        std::vector<ModelEdit> edits;
        if (!leftAlone && schedule() % 3 == 0) {
            const uint32_t count = 1 + schedule() % 3;
            for (uint32_t i = 0; i < count; ++i) {
                const int side = static_cast<int>(schedule() % 2);
                std::vector<std::string> files;
                for (const auto& [name, content] : before[side]) {
                    if (!IsLink(content))
                        files.push_back(name);
                }
                if (files.empty())
                    continue;
                const bool append = schedule() % 2 == 0;
                const bool keepTime = !append && schedule() % 2 == 0;
                std::string text = "e" + std::to_string(runs) + "_" + std::to_string(i) + "_";
                while (text.size() < 64)
                    text.push_back(static_cast<char>('A' + text.size() % 26));
                edits.push_back(
                    {side, files[schedule() % files.size()], append, keepTime, append ? "+" + text : text, "", "", false});
                where += std::string("  editor during the run: ") + (side ? "B" : "A") + " " +
                         (append ? "append to " : keepTime ? "rewrite in place, time put back, " : "rewrite in place ") +
                         Show(edits.back().Name) + "\n";
            }
        }
        if (getenv("HBK_SYNC_MODEL_DEBUG")) {
            for (const std::string& root : {a, b}) {
                where += "  root:";
                for (const std::string& name : RootNames(root))
                    where += " [" + Show(name) + (agreedRoot.count(name) ? "*" : "") + "]";
                where += "\n";
            }
            std::error_code ec;
            for (const auto& entry : std::filesystem::recursive_directory_iterator(tmp / "state", ec)) {
                if (entry.path().extension() != ".state")
                    continue;
                std::istringstream lines(ReadSyncFile(entry.path().string()));
                for (std::string line; std::getline(lines, line);) {
                    if (line.find('/') == std::string::npos)
                        where += "  state: " + Show(line) + "\n";
                }
            }
        }
        for (int attempt = 0; attempt < (leftAlone || !edits.empty() ? 2 : 1); ++attempt) {
            TRV_SyncManager manager(fixture.Product(), fixture.User(), fixture.Params());
            auto operation = fixture.Operation(a, b, mode, TRV_SYNC_PROCESS_STREAM);
            operation->SetAllowEmptied(leftAlone ? attempt : 0);
            uint32_t status = 1000;
            if (!edits.empty() && attempt == 0) {
                // The editor at work while the run goes; the next run
                // (without it) syncs what it left.
                std::atomic<bool> done{false};
                ASSERT_TRUE(manager.Init(operation.get(), "Sync Test", 1));
                const std::string roots[2] = {a, b};
                std::thread editor(EditDuringRun, roots, &edits, &done);
                status = SyncFixture::Start(&manager);
                done = true;
                editor.join();
                ++runs;
                ASSERT_TRUE(status == TRV_STATUS_COMPLETED || status == TRV_STATUS_COMPLETED_WITH_ERRORS)
                    << manager.GetStatusString() << "\n" << Errors(&manager) << where;
                where += "  (then again, the editor done)\n" + Errors(&manager);
                continue;
            }
            status = fixture.Run(&manager, operation.get());
            ++runs;
            if (leftAlone && attempt == 0) {
                ASSERT_EQ(status, TRV_STATUS_COMPLETED_WITH_ERRORS) << manager.GetStatusString() << "\n" << where;
                ASSERT_EQ(ReadSide(a), before[0]) << "the emptied pair changed; " << where;
                ASSERT_EQ(ReadSide(b), before[1]) << "the emptied pair changed; " << where;
                ++refused;
                where += "  (then let go on)\n";
                continue;
            }
            ASSERT_EQ(status, TRV_STATUS_COMPLETED) << manager.GetStatusString() << "\n" << Errors(&manager) << where;
        }
        if (getenv("HBK_SYNC_MODEL_DEBUG"))
            printf("=== %s", where.c_str());
        const Side after[2] = {ReadSide(a), ReadSide(b)};
        std::set<std::string> kept;
        for (const Side& side : after) {
            for (const auto& [name, content] : side)
                kept.insert(content);
        }
        // The versions the editor wrote over: a run may have put one side's
        // version at the other side's name before the editor came to it, and
        // the edit then builds on that version.
        std::set<std::string> editedOver;
        for (const ModelEdit& edit : edits) {
            if (!edit.Left.empty())
                editedOver.insert(edit.Found);
        }
        // The editor's versions: each last one of a file is on a side (but
        // one the editor wrote over again, on either side); the version it
        // replaced was the editor's to replace.
        std::set<std::pair<int, std::string>> editedFiles;
        for (auto it = edits.rbegin(); it != edits.rend(); ++it) {
            if (it->Left.empty() || !editedFiles.insert({it->Side, it->Name}).second || editedOver.count(it->Left) ||
                it->Unlinked)
                continue;
            ASSERT_TRUE(kept.count(it->Left)) << "the editor's " << (it->Side ? "B" : "A") << " " << Show(it->Name)
                                              << " = " << Show(it->Left) << " is on no side after the run; " << where;
        }
        for (int s = 0; s < 2; ++s) {
            for (const auto& [name, content] : before[s]) {
                if (editedFiles.count({s, name}) || editedOver.count(content))
                    continue;
                // Unchanged on this side since the agreement, deleted or
                // replaced on the other: it may go.
                const auto agreedAt = agreed.find(name);
                const auto otherAt = before[1 - s].find(name);
                if (agreedAt != agreed.end() && agreedAt->second == content &&
                    (otherAt == before[1 - s].end() || otherAt->second != content))
                    continue;
                // The version both sides held, edited by the editor on the
                // other side: the edit replaces it (once a run saw the two
                // alike, also without an earlier record).
                if (editedFiles.count({1 - s, name}) && otherAt != before[1 - s].end() && otherAt->second == content)
                    continue;
                ASSERT_TRUE(kept.count(content))
                    << (s ? "B" : "A") << "'s " << Show(name) << " = " << Show(content)
                    << " is on no side after the run; " << where;
            }
        }
        ASSERT_EQ(after[0], after[1]) << "the sides differ after the run; " << where;
        agreed = after[0];
        agreedRoot = RootNames(a);
        agreedEntries = 0;
        for (auto it = std::filesystem::recursive_directory_iterator(a);
             it != std::filesystem::recursive_directory_iterator(); ++it)
            ++agreedEntries;
        ASSERT_EQ(RootNames(b), agreedRoot) << where;
        model.Reset(after[0], after[1]);
    }
    printf("%s: seed %u, %u steps, %u runs (%u without a record, %u with a side emptied, %u of them left alone "
           "first), %zu files at the end\n",
           mode == TRV_SYNC_MODE_STA ? "STA" : "STW", seed, steps, runs, firstRuns, emptied, refused, agreed.size());
    RecordProperty("runs", static_cast<int>(runs));
    RecordProperty("first_runs", static_cast<int>(firstRuns));
    EXPECT_GE(firstRuns, 1u);
    EXPECT_GE(refused, 1u);
}

INSTANTIATE_TEST_SUITE_P(Modes, SyncTwoWayModel, ::testing::Values(TRV_SYNC_MODE_STW, TRV_SYNC_MODE_STA),
                         [](const ::testing::TestParamInfo<uint32_t>& info) {
                             return std::string(info.param == TRV_SYNC_MODE_STA ? "STA" : "STW");
                         });
