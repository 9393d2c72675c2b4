// Copies onto a volume that has no rename flags, no hard links and no
// permission bits: a FAT file system mounted through FUSE (fusefat), as a
// user backs up to a USB stick. Every engine that copies there commits its
// files, says once that the modes were not kept, and a move or an
// organizing MOVE-TO removes the sources it copied. The mount lives in a
// mount namespace of its own (unshare -m) for one run of the program.
// Then the same onto FAT (fusefat) and exFAT (exfat-fuse) with a tree of
// 31 files, one of them a few MiB, in repeated runs: copies, copies over
// the last ones, moves, mirrors and the real-time sync commit every file
// while their workers create and rename in one directory at once.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CliTestSupport.h"
#include "cli/ProgramRunner.h"

namespace {

namespace fs = std::filesystem;

// Makes a FAT image, mounts it through FUSE at MOUNT, runs the command,
// copies what the volume then holds to OUT and unmounts it; its exit code
// is the command's (97-99: the volume could not be made).
constexpr const char* kVolumeScript = R"(set -u
image=$1; mount=$2; out=$3; shift 3
mkdir -p "$mount" "$out"
truncate -s 16M "$image" && mkfs.vfat "$image" > /dev/null 2>&1 || { echo "cannot make a FAT image"; exit 97; }
fusefat -o rw+ "$image" "$mount" > /dev/null 2>&1 || { echo "cannot mount the image through FUSE"; exit 98; }
"$@"
code=$?
cp -r "$mount/." "$out/" || code=99
fusermount -u "$mount" 2> /dev/null || umount "$mount"
exit $code
)";

bool HasProgram(const char* name)
{
    for (const char* dir : {"/usr/bin/", "/usr/sbin/", "/bin/", "/sbin/"}) {
        if (access((std::string(dir) + name).c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

class FatVolumeProgramTest : public ProgramTest {
protected:
    // Why the volume cannot be made here ("" when it can).
    static std::string Unavailable()
    {
        if (geteuid() != 0)
            return "a FUSE mount in a namespace of its own needs root";
        if (access("/dev/fuse", R_OK | W_OK) != 0)
            return "no /dev/fuse";
        for (const char* program : {"fusefat", "mkfs.vfat", "unshare", "truncate"}) {
            if (!HasProgram(program))
                return std::string("no ") + program + " (packages fusefat, dosfstools)";
        }
        if (system("unshare -m --propagation private --pid --fork --kill-child --mount-proc true > /dev/null 2>&1") != 0)
            return "no mount namespace can be made here";
        return "";
    }

    // The program's run with the volume at base/volume, its content copied
    // to base/out afterwards.
    ProgramResult RunOnVolume(const std::string& base, const std::vector<std::string>& args)
    {
        WriteFile(base + "/volume.sh", kVolumeScript);
        ProgramRun run;
        // A process namespace of its own too (and its /proc), ended with the
        // run: a run killed at its time-out takes the FUSE daemon and its
        // mount along.
        run.Args = {"-m", "--propagation", "private", "--pid", "--fork", "--kill-child", "--mount-proc",
                    "/bin/bash", base + "/volume.sh", base + "/fat.img", base + "/volume", base + "/out",
                    HBK_CLI_PROGRAM};
        run.Args.insert(run.Args.end(), args.begin(), args.end());
        run.Env = m_Env;
        return RunProgram("/usr/bin/unshare", run);
    }
};

}  // namespace

TEST_F(FatVolumeProgramTest, CopiesSyncsAndMovesCommitEveryFile)
{
    const std::string why = Unavailable();
    if (!why.empty())
        GTEST_SKIP() << why;
    struct Case {
        const char* What;
        // SOURCE, VOLUME and FILE stand for their paths.
        std::vector<std::string> Args;
        const char* Xml;         // the command FILE holds ("" for none)
        const char* Copied;      // where the source's files are on the volume
        bool SourceGoes;         // a move: the copied sources are removed
    };
    const Case cases[] = {
        {"copy", {"-copy", "-dir", "SOURCE", "-dest", "VOLUME/c", "-no_progress"}, "", "c/source", false},
        {"sync", {"-sync", "-source", "SOURCE", "-dest", "VOLUME/s", "-no_progress"}, "", "s", false},
        {"move", {"-move", "-dir", "SOURCE", "-dest", "VOLUME/m", "-no_progress"}, "", "m/source", true},
        {"organizing MOVE-TO", {"-execute", "FILE", "-no_progress"},
         "<organize name='Move Out'>\n  <inputs mode='SAVED-LIST'><dir>SOURCE</dir></inputs>\n"
         "  <action name='Texts'><rules><extension>txt</extension></rules><do mode='MOVE-TO'>VOLUME/o</do></action>\n"
         "</organize>\n",
         "o/source", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const std::string base = m_Dir / c.What;
        const std::string source = base + "/source";
        const std::string volume = base + "/volume";
        const std::string file = base + "/command.xml";
        WriteFile(source + "/a.txt", "first");
        WriteFile(source + "/b.txt", "second");
        auto substitute = [&](std::string text) {
            for (const auto& [word, path] : {std::pair<std::string, std::string>{"SOURCE", source},
                                             {"VOLUME", volume},
                                             {"FILE", file}}) {
                for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + path.size()))
                    text.replace(at, word.size(), path);
            }
            return text;
        };
        std::vector<std::string> args;
        for (const std::string& arg : c.Args)
            args.push_back(substitute(arg));
        if (*c.Xml)
            WriteFile(file, substitute(c.Xml));
        const ProgramResult result = RunOnVolume(base, args);
        ASSERT_LT(result.ExitCode, 97) << result.Output;
        EXPECT_EQ(result.ExitCode, 0) << result.Output;
        EXPECT_FALSE(Has(result.Output, "Errors:")) << result.Output;
        EXPECT_FALSE(Has(result.Output, "Cannot Rename Dest File")) << result.Output;
        // The permission bits are said not kept, once, as a count.
        EXPECT_TRUE(Has(result.Output, "Modes Not Kept")) << result.Output;
        EXPECT_TRUE(Has(result.Output, "the destination's file system keeps no permission bits")) << result.Output;
        const std::string copied = base + "/out/" + c.Copied;
        EXPECT_EQ(ReadWholeFile(copied + "/a.txt"), "first") << result.Output;
        EXPECT_EQ(ReadWholeFile(copied + "/b.txt"), "second") << result.Output;
        EXPECT_EQ(fs::exists(source + "/a.txt"), !c.SourceGoes) << result.Output;
        EXPECT_EQ(fs::exists(source + "/b.txt"), !c.SourceGoes) << result.Output;
        // No temporary of the commit is left on the volume.
        for (const auto& entry : fs::recursive_directory_iterator(base + "/out"))
            EXPECT_EQ(entry.path().filename().string().find("hbk-tmp"), std::string::npos) << entry.path();
    }
}

namespace {

// Makes an image of the kind (fat, exfat), mounts it through FUSE at MOUNT
// and runs the command RUNS times, each time with a fresh SOURCE copied
// from TEMPLATE and "@RUN@" in its arguments replaced by the run's number;
// in the mode "live" the command (the real-time sync) runs until the
// destination DEST shows as many files as TEMPLATE holds (at most 30
// seconds), then gets SIGINT. Each run's output follows "=== run N" and
// ends "=== exit C". Copies what the volume then holds to OUT and
// unmounts it; its exit code is the greatest of the runs' (97-99: the
// volume could not be made). With ATTACK (a Python script) set, a second
// user (nobody) runs it on DEST beside each run, until the run ends
// (SIGTERM: a background job of the script ignores SIGINT).
constexpr const char* kTreeScript = R"sh(set -u
kind=$1; image=$2; mount=$3; out=$4; template=$5; source=$6; runs=$7; mode=$8; dest=$9; shift 9
mkdir -p "$mount" "$out"
dev=
truncate -s 48M "$image" || exit 97
case $kind in
fat) mkfs.vfat "$image" > /dev/null 2>&1 || { echo "cannot make a FAT image"; exit 97; } ;;
exfat) mkfs.exfat "$image" > /dev/null 2>&1 || { echo "cannot make an exFAT image"; exit 97; }
     dev=$(losetup -f --show "$image") || { echo "no loop device for the image"; exit 98; } ;;
esac
case $kind in
fat) fusefat -o rw+ "$image" "$mount" > /dev/null 2>&1 ;;
exfat) mount.exfat-fuse -o umask=000 "$dev" "$mount" > /dev/null 2>&1 ;;
esac
mounted=$?
# The loop device goes once the driver lets it go, whatever ends it.
[ -n "$dev" ] && losetup -d "$dev"
[ "$mounted" = 0 ] || { echo "cannot mount the image through FUSE"; exit 98; }
files=$(find "$template" -type f | wc -l)
code=0
for run in $(seq 1 "$runs"); do
  rm -rf "$source"
  cp -a "$template" "$source"
  args=()
  for arg in "$@"; do args+=("${arg//@RUN@/$run}"); done
  echo "=== run $run"
  intruder=
  if [ -n "${ATTACK:-}" ]; then
    setpriv --reuid=65534 --regid=65534 --clear-groups /usr/bin/python3 "$ATTACK" "${dest//@RUN@/$run}" 120 &
    intruder=$!
  fi
  if [ "$mode" = live ]; then
    "${args[@]}" &
    pid=$!
    live=${dest//@RUN@/$run}
    for wait in $(seq 1 300); do
      [ "$(find "$live" -type f ! -name '.*' 2> /dev/null | wc -l)" -ge "$files" ] && break
      kill -0 "$pid" 2> /dev/null || break
      sleep 0.1
    done
    kill -INT "$pid" 2> /dev/null
    wait "$pid"
    c=$?
  else
    "${args[@]}"
    c=$?
  fi
  if [ -n "$intruder" ]; then
    kill -TERM "$intruder" 2> /dev/null
    wait "$intruder"
  fi
  echo "=== exit $c"
  [ "$c" -gt "$code" ] && code=$c
done
cp -r "$mount/." "$out/" || code=99
fusermount -u "$mount" 2> /dev/null || umount "$mount"
exit $code
)sh";

constexpr int kTreeRuns = 3;

struct TreeCase {
    const char* What;
    // SOURCE and VOLUME stand for their paths, @RUN@ for the run's number.
    std::vector<std::string> Args;
    const char* Dest;     // the run's destination on the volume
    const char* Copied;   // where the source's files are below it
    bool SourceGoes;      // a move: the copied sources are removed
    bool Live;            // the real-time sync: stopped once all are there
};

void PrintTo(const TreeCase& c, std::ostream* out)
{
    *out << c.What;
}

const TreeCase kTreeCases[] = {
    {"copy", {"-copy", "-dir", "SOURCE", "-dest", "VOLUME/c@RUN@", "-no_progress"}, "c@RUN@", "source", false, false},
    {"copy ALWAYS",
     {"-copy", "-dir", "SOURCE", "-dest", "VOLUME/a", "-overwrite_mode", "ALWAYS", "-no_progress"}, "a", "source",
     false, false},
    {"move", {"-move", "-dir", "SOURCE", "-dest", "VOLUME/m@RUN@", "-no_progress"}, "m@RUN@", "source", true, false},
    {"sync SD", {"-sync", "-source", "SOURCE", "-dest", "VOLUME/s@RUN@", "-sync_mode", "SD", "-no_progress"},
     "s@RUN@", "", false, false},
    {"real-time sync", {"-rtsync", "-source", "SOURCE", "-dest", "VOLUME/r@RUN@"}, "r@RUN@", "", false, true},
};

// The tree: 25 files beside a subdirectory of 5 and one of 3 MiB.
std::vector<std::pair<std::string, std::string>> TreeFiles()
{
    std::vector<std::pair<std::string, std::string>> files;
    for (int i = 1; i <= 25; ++i)
        files.emplace_back("f" + std::to_string(i) + ".txt", "file " + std::to_string(i) + "\n");
    for (int i = 1; i <= 5; ++i)
        files.emplace_back("sub/s" + std::to_string(i) + ".txt", "below " + std::to_string(i) + "\n");
    std::string large(3u << 20, '\0');
    uint32_t state = 12345;
    for (char& c : large) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 24);
    }
    files.emplace_back("large.bin", large);
    return files;
}

std::string Substituted(std::string text, const std::string& run)
{
    for (size_t at = text.find("@RUN@"); at != std::string::npos; at = text.find("@RUN@", at + run.size()))
        text.replace(at, 5, run);
    return text;
}

// The output of one run ("=== run N" up to its "=== exit C" line).
std::string RunOutput(const std::string& output, int run)
{
    const std::string start = "=== run " + std::to_string(run) + "\n";
    const size_t from = output.find(start);
    if (from == std::string::npos)
        return std::string();
    const size_t to = output.find("=== exit", from);
    return output.substr(from, to == std::string::npos ? std::string::npos : to + 12 - from);
}

class FuseVolumeTest : public FatVolumeProgramTest {
protected:
    static std::string VolumeUnavailable(const std::string& kind)
    {
        const std::string why = Unavailable();
        if (!why.empty() || kind == "fat")
            return why;
        for (const char* program : {"mount.exfat-fuse", "mkfs.exfat", "losetup"}) {
            if (!HasProgram(program))
                return std::string("no ") + program + " (packages exfat-fuse, exfatprogs, mount)";
        }
        if (system("losetup -f > /dev/null 2>&1") != 0)
            return "no free loop device for an exFAT image (exfat-fuse mounts a block device as root)";
        return "";
    }

    ProgramResult RunTree(const std::string& kind, const std::string& base, const std::string& mode,
                          const std::string& dest, const std::vector<std::string>& args,
                          const std::string& attack = std::string())
    {
        WriteFile(base + "/tree.sh", kTreeScript);
        ProgramRun run;
        run.Args = {"-m", "--propagation", "private", "--pid", "--fork", "--kill-child", "--mount-proc",
                    "/bin/bash", base + "/tree.sh", kind, base + "/volume.img", base + "/volume", base + "/out",
                    base + "/template", base + "/source", std::to_string(kTreeRuns), mode, dest, HBK_CLI_PROGRAM};
        run.Args.insert(run.Args.end(), args.begin(), args.end());
        run.Env = m_Env;
        if (!attack.empty())
            run.Env["ATTACK"] = attack;
        run.TimeoutSeconds = 240;
        return RunProgram("/usr/bin/unshare", run);
    }
};

class FuseVolumeTreeTest : public FuseVolumeTest,
                           public ::testing::WithParamInterface<std::tuple<const char*, TreeCase>> {};

}  // namespace

TEST_P(FuseVolumeTreeTest, EveryFileCommittedInRepeatedRuns)
{
    const std::string kind = std::get<0>(GetParam());
    const TreeCase& c = std::get<1>(GetParam());
    const std::string why = VolumeUnavailable(kind);
    if (!why.empty())
        GTEST_SKIP() << why;
    const std::string base = m_Dir / "tree";
    const std::string volume = base + "/volume";
    const auto files = TreeFiles();
    for (const auto& [name, content] : files)
        WriteFile(base + "/template/" + name, content);
    std::vector<std::string> args;
    for (std::string arg : c.Args) {
        if (arg == "SOURCE")
            arg = base + "/source";
        else if (arg.rfind("VOLUME", 0) == 0)
            arg = volume + arg.substr(6);
        args.push_back(arg);
    }
    const ProgramResult result = RunTree(kind, base, c.Live ? "live" : "once", volume + "/" + c.Dest, args);
    ASSERT_LT(result.ExitCode, 97) << result.Output;
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    int committed = 0;
    for (int run = 1; run <= kTreeRuns; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const std::string output = RunOutput(result.Output, run);
        ASSERT_FALSE(output.empty()) << result.Output;
        EXPECT_FALSE(Has(output, "Errors:")) << output;
        EXPECT_FALSE(Has(output, "Completed With Errors")) << output;
        EXPECT_TRUE(Has(output, "=== exit 0")) << output;
        std::string copied = base + "/out/" + Substituted(c.Dest, std::to_string(run));
        if (*c.Copied)
            copied += std::string("/") + c.Copied;
        for (const auto& [name, content] : files) {
            const bool same = ReadWholeFile(copied + "/" + name) == content;
            EXPECT_TRUE(same) << name << "\n" << output;
            committed += same ? 1 : 0;
        }
    }
    EXPECT_EQ(committed, kTreeRuns * static_cast<int>(files.size()));
    // The last run's sources: gone after a move, kept otherwise.
    for (const auto& [name, content] : files)
        EXPECT_EQ(fs::exists(base + "/source/" + name), !c.SourceGoes) << name;
    // No temporary of a commit is left on the volume.
    for (const auto& entry : fs::recursive_directory_iterator(base + "/out")) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name.find("hbk-tmp") == std::string::npos && name.find(".hbkftc") == std::string::npos)
            << entry.path();
    }
}

INSTANTIATE_TEST_SUITE_P(Volumes, FuseVolumeTreeTest,
                         ::testing::Combine(::testing::Values("fat", "exfat"), ::testing::ValuesIn(kTreeCases)),
                         [](const ::testing::TestParamInfo<FuseVolumeTreeTest::ParamType>& info) {
                             std::string name = std::string(std::get<0>(info.param)) + "_" +
                                                std::get<1>(info.param).What;
                             for (char& ch : name) {
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             }
                             return name;
                         });

namespace {

// The second user: replaces every temporary it sees below the directory
// (a hidden regular file) with a file of its own holding "intruder", until
// terminated or the seconds have passed; says how many it replaced.
constexpr const char* kIntruder = R"py(import os, signal, sys, time
def stop(number, frame):
    raise KeyboardInterrupt
signal.signal(signal.SIGTERM, stop)
top, seconds = sys.argv[1], float(sys.argv[2])
end = time.monotonic() + seconds
replaced = 0
try:
    while time.monotonic() < end:
        for directory, dirs, files in os.walk(top):
            for name in files:
                if not name.startswith(".") or name.startswith(".fuse"):
                    continue
                path = os.path.join(directory, name)
                try:
                    os.unlink(path)
                    fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o666)
                    os.write(fd, b"intruder")
                    os.close(fd)
                    replaced += 1
                except OSError:
                    pass
except KeyboardInterrupt:
    pass
print("=== the second user replaced %d temporaries" % replaced)
)py";

struct IntruderCase {
    const char* What;
    std::vector<std::string> Args;  // SOURCE, VOLUME and @RUN@ as above
    const char* Dest;
    const char* Copied;
    const char* Counted;  // the summary line that counts the files written
};

const IntruderCase kIntruderCases[] = {
    {"sync SD", {"-sync", "-source", "SOURCE", "-dest", "VOLUME/s@RUN@", "-sync_mode", "SD", "-no_progress"},
     "s@RUN@", "", "Sync Files         - "},
    {"copy", {"-copy", "-dir", "SOURCE", "-dest", "VOLUME/c@RUN@", "-no_progress"}, "c@RUN@", "source",
     "Copied Files       - "},
};

void PrintTo(const IntruderCase& c, std::ostream* out)
{
    *out << c.What;
}

class FuseVolumeIntruderTest : public FuseVolumeTest, public ::testing::WithParamInterface<IntruderCase> {};

// The number after text in the output ("Sync Files         - 31"), -1 when
// it is not there.
int CountAfter(const std::string& output, const std::string& text)
{
    const size_t at = output.find(text);
    return at == std::string::npos ? -1 : atoi(output.c_str() + at + text.size());
}

}  // namespace

// On exFAT mounted for every user (allow_other, umask=000) a second user
// replaces each temporary it sees with a file of its own: no final name is
// given that file, each file the run counts as written is its own copy,
// and each one it did not write is named in an error line.
TEST_P(FuseVolumeIntruderTest, OnlyTheRunsOwnFilesAreCommitted)
{
    const IntruderCase& c = GetParam();
    std::string why = VolumeUnavailable("exfat");
    if (why.empty() && (!HasProgram("setpriv") || access("/usr/bin/python3", X_OK) != 0))
        why = "no setpriv or /usr/bin/python3 for the second user";
    if (!why.empty())
        GTEST_SKIP() << why;
    const std::string base = m_Dir / "intruder";
    const std::string volume = base + "/volume";
    const auto files = TreeFiles();
    for (const auto& [name, content] : files)
        WriteFile(base + "/template/" + name, content);
    WriteFile(base + "/intruder.py", kIntruder);
    // The second user reaches the volume and its script.
    for (const std::string& dir : {m_Dir.Path(), base})
        fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
    std::vector<std::string> args;
    for (std::string arg : c.Args) {
        if (arg == "SOURCE")
            arg = base + "/source";
        else if (arg.rfind("VOLUME", 0) == 0)
            arg = volume + arg.substr(6);
        args.push_back(arg);
    }
    const ProgramResult result =
        RunTree("exfat", base, "once", volume + "/" + c.Dest, args, base + "/intruder.py");
    ASSERT_LT(result.ExitCode, 97) << result.Output;
    int own = 0;
    int named = 0;
    for (int run = 1; run <= kTreeRuns; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const std::string output = RunOutput(result.Output, run);
        ASSERT_FALSE(output.empty()) << result.Output;
        std::string copied = base + "/out/" + Substituted(c.Dest, std::to_string(run));
        if (*c.Copied)
            copied += std::string("/") + c.Copied;
        int written = 0;
        for (const auto& [name, content] : files) {
            const std::string there = ReadWholeFile(copied + "/" + name);
            EXPECT_NE(there, "intruder") << name << " holds the second user's file\n" << output;
            if (there == content) {
                ++written;
                continue;
            }
            // Not written: said, under its name.
            EXPECT_TRUE(Has(output, "/" + name + "\n")) << name << "\n" << output;
            ++named;
        }
        EXPECT_EQ(CountAfter(output, c.Counted), written) << output;
        own += written;
    }
    // What the second user did, and the run's own files among the rows.
    const size_t said = result.Output.find("=== the second user");
    std::cout << "[ intruder ] " << c.What << ": " << own << " own files committed, " << named
              << " named as not written of " << kTreeRuns * files.size() << "; "
              << (said == std::string::npos ? std::string("?") : result.Output.substr(said + 4, 45)) << "\n";
}

INSTANTIATE_TEST_SUITE_P(ExFat, FuseVolumeIntruderTest, ::testing::ValuesIn(kIntruderCases),
                         [](const ::testing::TestParamInfo<IntruderCase>& info) {
                             std::string name = info.param.What;
                             for (char& ch : name) {
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             }
                             return name;
                         });
