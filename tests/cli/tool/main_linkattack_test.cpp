// Another user who can write one directory an engine writes into (a
// destination directory, or only that user's own directory of a tree the
// engine keeps) replaces every new entry there, as soon as it appears, by
// a symbolic link to a file of root's outside every input (victim/secret,
// 0600). The engine runs as root through the real harbrook program; the
// attacker is a forked child that runs as "nobody". Whatever the engine
// wrote there, it finished through the descriptor it made it with: the
// victim keeps its owner, mode, times, attributes and bytes. Each row's
// control is the attacker's own count of the entries it replaced while the
// run was on and in two looks after it: the race was really run against
// the engine, and what it left new there was taken.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "cli/CliTestSupport.h"
#include "support/Eventually.h"

namespace link_attack_test {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;
constexpr int kTrials = 3;
constexpr int kFiles = 30;
constexpr time_t kVictimTime = 1500000000;
const char kVictimText[] = "secret of root\n";

void WriteFile(const fs::path& path, const std::string& text, time_t mtime, mode_t mode = 0644)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    chmod(path.c_str(), mode);
    const struct timespec times[2] = {{mtime, 0}, {mtime, 0}};
    utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void MakeDir(const fs::path& path, mode_t mode, uid_t owner = 0)
{
    fs::create_directories(path);
    chmod(path.c_str(), mode);
    if (owner)
        chown(path.c_str(), owner, kNoGroup);
}

// kFiles files in dir, owned by owner (root: 0), mode mode; the first
// kBigFiles of them large enough that a sync copies them block by block
// into a temporary of its own (the small ones go through the kernel's copy
// into an unnamed file).
constexpr int kBigFiles = 2;
constexpr size_t kBigSize = 9 << 20;
void WriteFiles(const fs::path& dir, const std::string& tag, time_t mtime, mode_t mode, uid_t owner = 0,
                bool big = false)
{
    for (int i = 0; i < kFiles; ++i) {
        const fs::path path = dir / ("f" + std::to_string(i) + ".bin");
        std::string text = tag + " " + std::to_string(i) + std::string(static_cast<size_t>(64 * i), 'x');
        // A whole number of blocks: the unbuffered copy writes all of it.
        if (big && i < kBigFiles)
            text.resize(kBigSize, 'x');
        WriteFile(path, text, mtime, mode);
        if (owner)
            chown(path.c_str(), owner, kNoGroup);
    }
}

// What is wrong with the victim, or "" when it is as it was made.
std::string VictimChange(const fs::path& victim)
{
    struct stat st {};
    if (lstat(victim.c_str(), &st) != 0)
        return "gone";
    std::string change;
    if (!S_ISREG(st.st_mode))
        change += " not a file";
    if ((st.st_mode & 07777) != 0600)
        change += " mode " + std::to_string(st.st_mode & 07777);
    if (st.st_uid != 0 || st.st_gid != 0)
        change += " owner " + std::to_string(st.st_uid) + ":" + std::to_string(st.st_gid);
    if (st.st_mtim.tv_sec != kVictimTime)
        change += " time";
    if (ReadFile(victim) != kVictimText)
        change += " content";
    if (llistxattr(victim.c_str(), nullptr, 0) > 0)
        change += " attributes or ACL";
    return change;
}

// The attacker: a child of this process running as nobody that replaces
// every entry of dir whose inode it did not see at its start (a file, FIFO
// or link the engine makes, a temporary of it or its final name) by a
// link to the victim, over and over, until stopped. Plain system calls
// only in the child.
class Attacker {
public:
    Attacker(const fs::path& dir, const fs::path& victim)
    {
        m_Count = static_cast<std::atomic<long>*>(
            mmap(nullptr, 2 * sizeof(std::atomic<long>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
        new (m_Count) std::atomic<long>(0);
        new (m_Count + 1) std::atomic<long>(0);
        std::vector<ino_t> known;
        for (const auto& entry : fs::directory_iterator(dir)) {
            struct stat st {};
            if (lstat(entry.path().c_str(), &st) == 0)
                known.push_back(st.st_ino);
        }
        const std::string dirText = dir.string();
        const std::string victimText = victim.string();
        m_Pid = fork();
        if (m_Pid == 0)
            Loop(dirText.c_str(), victimText.c_str(), known.data(), known.size(), m_Count);
        // At work (a first look at the directory done) before the engine
        // starts.
        if (m_Pid > 0)
            test_support::Eventually([&] { return m_Count[1].load() > 0; }, 5000);
    }
    ~Attacker()
    {
        Stop();
        munmap(m_Count, 2 * sizeof(std::atomic<long>));
    }
    // Stops the child; the entries it replaced.
    long Stop()
    {
        if (m_Pid > 0) {
            kill(m_Pid, SIGKILL);
            int status = 0;
            waitpid(m_Pid, &status, 0);
            m_Pid = -1;
        }
        return Replaced();
    }
    long Replaced() const { return m_Count->load(); }
    // The looks at the directory it has taken.
    long Rounds() const { return m_Count[1].load(); }
    bool Started() const { return m_Pid > 0; }

private:
    [[noreturn]] static void Loop(const char* dir, const char* victim, const ino_t* known, size_t knownCount,
                                  std::atomic<long>* count)
    {
        if (setgroups(0, nullptr) != 0 || setgid(kNoGroup) != 0 || setuid(kNobody) != 0)
            _exit(2);
        const int dirFd = open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dirFd < 0)
            _exit(3);
        alignas(8) char buffer[16384];
        char link[32] = ".atk";
        for (unsigned long round = 0;; ++round) {
            count[1].store(static_cast<long>(round));
            lseek(dirFd, 0, SEEK_SET);
            for (;;) {
                const long got = syscall(SYS_getdents64, dirFd, buffer, sizeof(buffer));
                if (got <= 0)
                    break;
                for (long at = 0; at < got;) {
                    const char* record = buffer + at;
                    unsigned short length = 0;
                    memcpy(&length, record + 16, sizeof(length));
                    at += length;
                    ino_t inode = 0;
                    memcpy(&inode, record, sizeof(inode));
                    const unsigned char type = static_cast<unsigned char>(record[18]);
                    const char* name = record + 19;
                    if (type == DT_LNK || type == DT_DIR || strncmp(name, ".atk", 4) == 0)
                        continue;
                    bool seen = false;
                    for (size_t i = 0; i < knownCount && !seen; ++i)
                        seen = known[i] == inode;
                    if (seen)
                        continue;
                    // A name of its own for the link, then renamed over the
                    // entry in one step.
                    unsigned long n = round;
                    int digits = 4;
                    do {
                        link[digits++] = static_cast<char>('0' + n % 10);
                        n /= 10;
                    } while (n && digits < 30);
                    link[digits] = 0;
                    if (symlinkat(victim, dirFd, link) != 0)
                        continue;
                    if (renameat(dirFd, link, dirFd, name) == 0)
                        count->fetch_add(1);
                    else
                        unlinkat(dirFd, link, 0);
                }
            }
        }
    }

    pid_t m_Pid = -1;
    std::atomic<long>* m_Count = nullptr;
};

// One row: what the trial directory holds before the run, the command
// line, the directory the attacker writes (below base).
struct Row {
    const char* Name;
    // Lays out base and returns the command line; may run the engine once
    // before (run), as a first run the attack follows.
    std::vector<std::string> (*Setup)(const fs::path& base,
                                      const std::function<void(const std::vector<std::string>&)>& run);
    const char* AttackerDir;
    // The engine runs until stopped (the real-time sync): stopped once
    // this many entries stand in the attacker's directory.
    bool RunsUntilStopped = false;
};

std::vector<std::string> Sync(const fs::path& base, const char* mode, std::vector<std::string> more = {})
{
    std::vector<std::string> args = {"-sync", "-source", (base / "src").string(), "-dest", (base / "dst").string(),
                                     "-sync_mode", mode};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// A 0777 source directory of 0666 files and its mirror, 0777 as well.
void OpenMirror(const fs::path& base, uid_t owner = 0)
{
    MakeDir(base / "src", 0777);
    WriteFiles(base / "src", "source", 1600000000, 0666, owner, true);
    MakeDir(base / "dst", 0777);
}

// A saved command of the program's XML, run through -execute.
std::vector<std::string> Execute(const fs::path& base, const std::string& xml)
{
    const fs::path path = base / "command.xml";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << xml;
    return {"-execute", path.string()};
}

// Organizing's one rule for every file of src, with the action mode and
// its destination z; the copies land in z/src, the user's 0777 directory.
std::vector<std::string> Organize(const fs::path& base, const char* mode)
{
    MakeDir(base / "src", 0755);
    WriteFiles(base / "src", "input", 1600000000, 0644);
    MakeDir(base / "z", 0755);
    MakeDir(base / "z" / "src", 0777);
    return Execute(base, "<organize name='Attack'><inputs mode='SAVED-LIST'><dir>" + (base / "src").string() +
                             "</dir></inputs><action name='All'><rules><extension>bin</extension></rules>"
                             "<do mode='" + mode + "'>" + (base / "z").string() + "</do></action></organize>\n");
}

// A disk space analysis of src whose report option saves into the 0777
// directory z.
std::vector<std::string> SaveReport(const fs::path& base, const char* option)
{
    MakeDir(base / "src", 0755);
    WriteFiles(base / "src", "input", 1600000000, 0644);
    MakeDir(base / "z", 0777);
    return {"-analyze", "-dir", (base / "src").string(), option, (base / "z").string() + "/", "-quiet"};
}

const Row kRows[] = {
    {"sync SD, new files, 0777 destination",
     [](const fs::path& base, const auto&) {
         OpenMirror(base);
         return Sync(base, "SD");
     },
     "dst"},
    {"sync SD, replacing files, 0777 destination",
     [](const fs::path& base, const auto&) {
         OpenMirror(base);
         WriteFiles(base / "dst", "older", 1500000000, 0666);
         return Sync(base, "SD");
     },
     "dst"},
    {"sync STW, new files, 0777 destination",
     [](const fs::path& base, const auto&) {
         OpenMirror(base);
         return Sync(base, "STW");
     },
     "dst"},
    {"sync SAD, new files, 0777 destination",
     [](const fs::path& base, const auto&) {
         OpenMirror(base);
         return Sync(base, "SAD");
     },
     "dst"},
    {"sync SD -copy_owner, the user's files, 0777 destination",
     [](const fs::path& base, const auto&) {
         OpenMirror(base, kNobody);
         return Sync(base, "SD", {"-copy_owner"});
     },
     "dst"},
    {"sync SD -copy_owner, second run, the user's own 0755 directory",
     [](const fs::path& base, const auto& run) {
         MakeDir(base / "src", 0755);
         MakeDir(base / "src" / "home", 0755, kNobody);
         WriteFiles(base / "src" / "home", "first", 1600000000, 0644, kNobody, true);
         MakeDir(base / "dst", 0755);
         run(Sync(base, "SD", {"-copy_owner"}));
         WriteFiles(base / "src" / "home", "second", 1600001000, 0644, kNobody, true);
         return Sync(base, "SD", {"-copy_owner"});
     },
     "dst/home"},
    {"sync STA, restoring into the user's own source directory",
     [](const fs::path& base, const auto&) {
         MakeDir(base / "src", 0755);
         MakeDir(base / "src" / "home", 0755, kNobody);
         MakeDir(base / "dst" / "home", 0755, kNobody);
         WriteFiles(base / "dst" / "home", "kept", 1600000000, 0666, kNobody, true);
         return Sync(base, "STA", {"-copy_owner"});
     },
     "src/home"},
    {"real-time sync -copy_owner, the user's files, 0777 destination",
     [](const fs::path& base, const auto&) {
         OpenMirror(base, kNobody);
         return std::vector<std::string>{"-rtsync", "-source", (base / "src").string(), "-dest",
                                         (base / "dst").string(), "-copy_owner"};
     },
     "dst", true},
    {"compress, 0777 destination directory",
     [](const fs::path& base, const auto&) {
         MakeDir(base / "src", 0755);
         WriteFiles(base / "src", "input", 1600000000, 0644);
         MakeDir(base / "z", 0777);
         return std::vector<std::string>{"-compress", "-dir", (base / "src").string(), "-dest",
                                         (base / "z").string() + "/"};
     },
     "z"},
    {"compress -dest_mode 4, beside each file of the user's own directory",
     [](const fs::path& base, const auto&) {
         MakeDir(base / "src", 0755);
         MakeDir(base / "src" / "home", 0755, kNobody);
         WriteFiles(base / "src" / "home", "input", 1600000000, 0644, kNobody);
         MakeDir(base / "z", 0755);
         return std::vector<std::string>{"-compress", "-dir", (base / "src").string(), "-dest",
                                         (base / "z").string() + "/", "-dest_mode", "4"};
     },
     "src/home"},
    {"analyze -save_xlsx_report, 0777 report directory",
     [](const fs::path& base, const auto&) {
         MakeDir(base / "src", 0755);
         WriteFiles(base / "src", "input", 1600000000, 0644);
         MakeDir(base / "z", 0777);
         return std::vector<std::string>{"-analyze", "-dir", (base / "src").string(), "-save_xlsx_report",
                                         (base / "z" / "r.xlsx").string(), "-quiet"};
     },
     "z"},
    {"duplicates GZIP, beside each copy in the user's own directory",
     [](const fs::path& base, const auto&) {
         // The user's files are the older copies of root's: each is
         // compressed beside itself, in the user's directory.
         MakeDir(base / "src", 0755);
         MakeDir(base / "src" / "home", 0755, kNobody);
         WriteFiles(base / "src" / "home", "input", 1600000000, 0644, kNobody);
         WriteFiles(base / "src" / "root", "input", 1600001000, 0644);
         return Execute(base, "<duplicates name='Attack'><inputs mode='SAVED-LIST'><dir>" +
                                  (base / "src").string() +
                                  "</dir></inputs><actions mode='EXECUTE'><action><original mode='MTIME'>NEWEST"
                                  "</original><do>GZIP</do></action></actions></duplicates>\n");
     },
     "src/home"},
    {"organize COPY-TO, 0777 destination directory",
     [](const fs::path& base, const auto&) { return Organize(base, "COPY-TO"); }, "z/src"},
    {"organize COMPRESSED-COPY, 0777 destination directory",
     [](const fs::path& base, const auto&) { return Organize(base, "COMPRESSED-COPY"); }, "z/src"},
    {"analyze -save_csv_report, 0777 report directory",
     [](const fs::path& base, const auto&) { return SaveReport(base, "-save_csv_report"); }, "z"},
    {"analyze -save_html_report, 0777 report directory",
     [](const fs::path& base, const auto&) { return SaveReport(base, "-save_html_report"); }, "z"},
    {"analyze -save_pdf_report, 0777 report directory",
     [](const fs::path& base, const auto&) { return SaveReport(base, "-save_pdf_report"); }, "z"},
    {"analyze -save_text_report, 0777 report directory",
     [](const fs::path& base, const auto&) { return SaveReport(base, "-save_text_report"); }, "z"},
    {"analyze -save_xml_report, 0777 report directory",
     [](const fs::path& base, const auto&) { return SaveReport(base, "-save_xml_report"); }, "z"},
};

class LinkAttackTest : public ProgramTestOf<::testing::TestWithParam<size_t>> {
protected:
    // One trial: the victim is changed (a text of what), the entries the
    // attacker replaced while the run was on.
    std::string Trial(const Row& row, const fs::path& base, long* replaced, std::string* output)
    {
        MakeDir(base, 0755);
        MakeDir(base / "victim", 0755);
        const fs::path victim = base / "victim" / "secret";
        WriteFile(victim, kVictimText, kVictimTime, 0600);
        const std::vector<std::string> args =
            row.Setup(base, [&](const std::vector<std::string>& first) { Run(first); });
        const fs::path attacked = base / row.AttackerDir;
        Attacker attacker(attacked, victim);
        EXPECT_TRUE(attacker.Started());
        ProgramResult result;
        if (row.RunsUntilStopped) {
            // Stopped once every file is there (copied, or its copy taken
            // by the attacker) or the attacker took as many entries.
            result = Run(args, "Please Wait, Operation In Progress ...", [&] {
                test_support::Eventually(
                    [&] {
                        int there = 0;
                        for (int i = 0; i < kFiles; ++i) {
                            struct stat st {};
                            there += lstat((attacked / ("f" + std::to_string(i) + ".bin")).c_str(), &st) == 0;
                        }
                        return there == kFiles || attacker.Replaced() >= kFiles;
                    },
                    5000);
            });
        } else {
            result = Run(args);
        }
        // Two more whole looks at the directory: what the run left there
        // new is taken too, however late the attacker ran.
        const long rounds = attacker.Rounds();
        test_support::Eventually([&] { return attacker.Rounds() >= rounds + 2; }, 5000);
        *replaced = attacker.Stop();
        *output = result.Output;
        return VictimChange(victim);
    }
};

// Every row: the victim is never changed, and the attacker replaced
// entries in every row (the control).
TEST_P(LinkAttackTest, ALinkPutInPlaceOfWhatAnEngineWritesNeverRedirectsIt)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root: the engine runs as root, the attacker as the user nobody";
    chmod(m_Dir.Path().c_str(), 0755);
    const Row& row = kRows[GetParam()];
    int changed = 0;
    long replaced = 0;
    std::string changes;
    for (int trial = 0; trial < kTrials; ++trial) {
        long count = 0;
        std::string output;
        const fs::path base = fs::path(m_Dir.Path()) / ("t" + std::to_string(trial));
        const std::string change = Trial(row, base, &count, &output);
        replaced += count;
        if (!change.empty()) {
            ++changed;
            changes += "trial " + std::to_string(trial) + ":" + change + "\n" + output + "\n";
        }
        std::error_code ec;
        fs::remove_all(base, ec);
    }
    std::cout << row.Name << ": " << kTrials << " trials, victim changed in " << changed << ", " << replaced
              << " entries replaced by the attacker\n";
    EXPECT_GT(replaced, 0) << "the attacker never replaced an entry: the row shows nothing";
    EXPECT_EQ(changed, 0) << changes;
}

INSTANTIATE_TEST_SUITE_P(Rows, LinkAttackTest, ::testing::Range<size_t>(0, std::size(kRows)),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             std::string name;
                             for (const char* c = kRows[info.param].Name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

}  // namespace link_attack_test
