// Copies onto a volume that has no rename flags, no hard links and no
// permission bits: a FAT file system mounted through FUSE (fusefat), as a
// user backs up to a USB stick. Every engine that copies there commits its
// files, says once that the modes were not kept, and a move or an
// organizing MOVE-TO removes the sources it copied. The mount lives in a
// mount namespace of its own (unshare -m) for one run of the program.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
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
