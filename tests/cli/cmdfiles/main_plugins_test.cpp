// The management commands as a user runs them on the real harbrook program:
// the classification plug-in commands, report validation of every report
// type the tool writes, saved-command files, duplicate removal and the
// report database (two runs in one second are two reports).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli/CliTestSupport.h"
#include "cli/ProgramRunner.h"
#include "libhbkl/ReportTestSupport.h"
#include "reportdb/TRV_SqlManager.h"
#include "support/CommandOutput.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The name serves both as the line a listing prints and, with ".qly" added, as the plug-in's file
// name. Some expected messages further down spell it out in full, so a new value has to be put in
// those texts as well.
const char* const kMusicPlugin = "Music and Audio Files";

// Each test gets its own directory m_Dir and starts the program through Run, which gives back the
// exit code and the output. The helpers here prepare input files beneath m_Dir and take output
// apart; expected counts such as 4 files or 20 plug-ins depend on them.
class HarbrookCommandsTest : public ProgramTest {
protected:
    // Two copies of one text in two directories, two other files, three
    // levels below the test directory (itself well below "/").
    std::string MakeTree()
    {
        const fs::path root = fs::path(m_Dir.Path()) / "data" / "projects" / "2024";
        fs::create_directories(root / "music");
        fs::create_directories(root / "notes" / "old");
        Write(root / "notes" / "plan.txt", "the same words\n");
        Write(root / "notes" / "old" / "plan copy.txt", "the same words\n");
        Write(root / "notes" / "todo.txt", "something else\n");
        Write(root / "music" / "song.mp3", std::string(2048, 'm'));
        return root;
    }

    // Returns the full path, ready to be used as a command argument or in an expected message. A
    // name may contain a subdirectory, as "mixed/broken.xml" does, but that directory has to exist
    // already, because opening an ofstream creates no directories.
    std::string WriteFile(const std::string& name, const std::string& text)
    {
        const std::string path = m_Dir / name;
        Write(path, text);
        return path;
    }

    // Binary mode keeps the bytes exactly as given, which matters for the cut report. The stream
    // is a temporary, so it is flushed and closed at the end of the statement, and the program
    // started next sees the complete file.
    static void Write(const fs::path& path, const std::string& text)
    {
        std::ofstream(path, std::ios::binary) << text;
    }

    // A file that cannot be opened reads as an empty string, so callers that need content check
    // for the file or its size themselves.
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The lines a listing printed after the program's banner.
    static std::vector<std::string> Lines(const std::string& output)
    {
        std::vector<std::string> lines;
        std::istringstream in(output);
        std::string line;
        while (std::getline(in, line)) {
            // rfind with position 0 can match only at the start, which makes it a "begins with"
            // test. Output of "Harbrook v1", an empty line, "A" and "B" gives the two entries "A"
            // and "B"; every remaining line counts, so an unexpected warning changes the size a
            // test compares.
            if (!line.empty() && line.rfind("Harbrook v", 0) != 0)
                lines.push_back(line);
        }
        return lines;
    }
};

TEST_F(HarbrookCommandsTest, ListPluginsShowsTheDefaultPlugins)
{
    ProgramResult list = Run({"-list_plugins"});
    ASSERT_EQ(list.ExitCode, 0) << list.Output;
    std::vector<std::string> defaults = Lines(list.Output);
    // The same total is used again after the refused commands, and 19 is expected once one plug-in
    // is deleted. A plug-in added to the default set changes all three numbers.
    EXPECT_EQ(defaults.size(), 20u) << list.Output;
    EXPECT_EQ(defaults.front(), "Default File Classification Plugin");
    // The newline ties the match to the end of a line, so a longer name that merely starts with
    // this one does not satisfy it.
    EXPECT_TRUE(Has(list.Output, std::string(kMusicPlugin) + "\n"));
}

// An installed program, under whatever prefix, takes its data from its own
// installation (<prefix>/share/harbrook beside <prefix>/bin), with no
// environment variable naming it.
TEST_F(HarbrookCommandsTest, AnInstalledProgramFindsTheDataOfItsInstallation)
{
    // The directories under this prefix copy the layout of an installation: the program in bin and
    // its data in share/harbrook beside it.
    const fs::path prefix = fs::path(m_Dir.Path()) / "prefix";
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "share/harbrook/plugins");
    std::error_code ec;
    // A hard link saves copying the program but cannot cross file systems, and the temporary
    // directory may be on another one. The error_code overload reports that without throwing, and
    // the copy below takes over. A symbolic link would not do as well, since a program that
    // resolves its own path could end up back in the build directory.
    fs::create_hard_link(HBK_CLI_PROGRAM, prefix / "bin/harbrook", ec);
    if (ec) {
        ASSERT_TRUE(fs::copy_file(HBK_CLI_PROGRAM, prefix / "bin/harbrook"));
    }
    const fs::path plugins = fs::path(HBK_TEST_DATA_DIR) / "../../data/plugins";
    // Only one plug-in is installed here. If the program read its data from any other directory,
    // the listing would differ from one name plus complaints about this directory.
    fs::copy_file(plugins / (std::string(kMusicPlugin) + ".qly"),
                  prefix / "share/harbrook/plugins" / (std::string(kMusicPlugin) + ".qly"));
    // RunProgram is called directly because the program to start is the one under the prefix.
    // run.Env is a copy, so the change to HARBROOK_DATA_DIR stays within this run and leaves m_Env
    // as it was.
    ProgramRun run;
    run.Args = {"-list_plugins"};
    run.Env = m_Env;
    run.Env["HARBROOK_DATA_DIR"] = "";
    ProgramResult list = RunProgram((prefix / "bin/harbrook").string(), run);
    ASSERT_EQ(list.ExitCode, 0) << list.Output;
    // The one plug-in there is listed; the other default ones are missing
    // from that very directory.
    const std::string missing = "Plug-in file does not exist - " + (prefix / "share/harbrook/plugins/").string();
    // Each line has to be either the installed plug-in or a complaint that names this prefix.
    // Counting the matches also catches a plug-in listed twice, which a plain search would let
    // through.
    size_t found = 0;
    for (const std::string& line : Lines(list.Output)) {
        if (line == kMusicPlugin)
            ++found;
        else
            EXPECT_EQ(line.rfind(missing, 0), 0u) << line;
    }
    EXPECT_EQ(found, 1u) << list.Output;
}

// Each plug-in command with a missing, unknown or broken argument exits 1
// saying why, and installs nothing.
TEST_F(HarbrookCommandsTest, PluginCommandsRefuseWhatTheyCannotUse)
{
    // The two files fail at different depths: this one never closes its root element and is not
    // well-formed XML, while the next parses but has neither classes nor groups. Both have to end
    // in the same message.
    const std::string broken = WriteFile("broken.xml", "<plugin name='Broken'><version>1.0</version>");
    const std::string noClasses = WriteFile("empty.xml", "<plugin name='Empty'><version>1.0</version>"
                                                         "<harbrook>16.8.24</harbrook></plugin>");
    // A plug-in's name becomes a file name: one that climbs out of the
    // plug-ins directory is refused.
    auto plugin = [](const std::string& name) {
        // The smallest plug-in these tests use: one class with an extension rule and one group
        // that refers to the class by name. Only the name varies, so two files made here differ in
        // nothing else.
        return "<plugin name='" + name +
               "'><version>1.0</version><harbrook>16.8.24</harbrook>"
               "<class name='Text'><rules logic='OR'><extension>txt</extension></rules></class>"
               "<group name='Documents'><class>Text</class></group></plugin>";
    };
    // With the user's plug-ins in config/Harbrook/plugins, this name would lead to
    // config/climbing.qly. That is still inside m_Dir, so the directory scan at the end of the
    // test would find it.
    const std::string climbing = WriteFile("climbing.xml", plugin("../../climbing"));
    const std::string good = WriteFile("good.xml", plugin("Text Files"));
    // The control case: the same text with a plain name validates, so the refusal of the climbing
    // file can only come from its name.
    ProgramResult valid = Run({"-validate_plugin", good});
    EXPECT_EQ(valid.ExitCode, 0) << valid.Output;
    // Text is a part of the expected output, not all of it. The export to "no/dir/x.xml" fails
    // because its parent directory does not exist, and its text stops after "to - " so that the
    // rest of that message is left open.
    struct Case {
        std::vector<std::string> Args;
        std::string Text;
    } failures[] = {
        {{"-import_plugin", m_Dir / "missing.xml"},
         "The specified plugin file does not exist - " + m_Dir / "missing.xml"},
        {{"-import_plugin"}, "Plugin file name is missing."},
        {{"-import_plugin", broken}, "Invalid file classification plugin file - " + broken},
        {{"-validate_plugin", noClasses}, "Invalid file classification plugin file - " + noClasses},
        {{"-import_plugin", climbing}, "Invalid file classification plugin file - " + climbing},
        {{"-export_plugin", "No Such Plugin", "-xml", m_Dir / "x.xml"},
         "Invalid file classification plugin - No Such Plugin"},
        {{"-export_plugin", kMusicPlugin}, "XML File name is missing."},
        {{"-export_plugin", kMusicPlugin, "-xml", m_Dir / "no/dir/x.xml"}, "Cannot export plugin to - "},
        {{"-delete_plugin", "No Such Plugin"}, "Invalid file classification plugin - No Such Plugin"},
        {{"-update_plugin", m_Dir / "missing.xml"}, "The specified plugin file does not exist"},
    };
    for (const Case& c : failures) {
        ProgramResult result = Run(c.Args);
        EXPECT_EQ(result.ExitCode, 1) << c.Args.front() << "\n" << result.Output;
        EXPECT_TRUE(Has(result.Output, c.Text)) << c.Text << "\n---\n" << result.Output;
    }
    // Nothing was installed, anywhere (the user configuration is the only
    // configuration file).
    for (const auto& entry : fs::recursive_directory_iterator(m_Dir.Path()))
        EXPECT_TRUE(entry.path().extension() != ".qly" || entry.path().filename() == "harbrook.qly") << entry.path();
    // The full count shows that the refused commands took nothing away either, which the scan for
    // new files could not tell.
    EXPECT_EQ(Lines(Run({"-list_plugins"}).Output).size(), 20u);
}

// The steps build on each other. The export has to come first, because its file is what gets
// imported after the deletion. The refused update has to run before the deletion, while the
// plug-in still belongs to the installation; once imported it is the user's own and the same
// command succeeds.
TEST_F(HarbrookCommandsTest, PluginCommandsExportImportUpdateAndDelete)
{

    // Export: a well-formed plug-in file that validates.
    const std::string exported = m_Dir / "music.xml";
    ProgramResult exportRun = Run({"-export_plugin", kMusicPlugin, "-xml", exported});
    ASSERT_EQ(exportRun.ExitCode, 0) << exportRun.Output;
    EXPECT_TRUE(Has(exportRun.Output, std::string(kMusicPlugin) + " - exported to - " + exported + "\n"));
    // xmllint parses the whole file before it evaluates the expression, so a file that is not
    // well-formed fails here too. It prints the string value followed by a newline, which is why
    // the expected text has one.
    EXPECT_EQ(CommandOutput("xmllint --xpath 'string(/plugin/@name)' '" + exported + "'"),
              std::string(kMusicPlugin) + "\n");
    EXPECT_NE(CommandOutput("xmllint --xpath 'count(/plugin/class)' '" + exported + "'"), "0");
    ProgramResult validate = Run({"-validate_plugin", exported});
    EXPECT_EQ(validate.ExitCode, 0) << validate.Output;
    EXPECT_TRUE(Has(validate.Output, exported + " - successfully validated.\n")) << validate.Output;

    // An import never replaces an installed plug-in; a plug-in of the
    // installation is not rewritten for one user.
    ProgramResult again = Run({"-import_plugin", exported});
    // The exported file is itself valid, as the step before showed, so this exit code comes from
    // the name being taken.
    EXPECT_EQ(again.ExitCode, 1);
    EXPECT_TRUE(Has(again.Output, "A plugin named 'Music and Audio Files' is already installed; use -update_plugin"))
        << again.Output;
    ProgramResult shared = Run({"-update_plugin", exported});
    EXPECT_EQ(shared.ExitCode, 1);
    EXPECT_TRUE(Has(shared.Output, "is a plugin of the installation and cannot be updated")) << shared.Output;

    // Delete, import back as the user's own, export again: the same file.
    ProgramResult removed = Run({"-delete_plugin", kMusicPlugin});
    ASSERT_EQ(removed.ExitCode, 0) << removed.Output;
    EXPECT_TRUE(Has(removed.Output, "Music and Audio Files - plugin deleted.\n"));
    std::vector<std::string> left = Lines(Run({"-list_plugins"}).Output);
    // One fewer than the 20 defaults; the count of zero below then proves that the missing one is
    // the plug-in that was deleted and not another.
    EXPECT_EQ(left.size(), 19u);
    EXPECT_EQ(std::count(left.begin(), left.end(), kMusicPlugin), 0);

    ProgramResult imported = Run({"-import_plugin", exported});
    ASSERT_EQ(imported.ExitCode, 0) << imported.Output;
    EXPECT_TRUE(Has(imported.Output, exported + " - imported as - Music and Audio Files\n")) << imported.Output;
    EXPECT_TRUE(fs::exists(m_Dir / "config/Harbrook/plugins/Music and Audio Files.qly"));
    // The imported plug-in now stands last in the listing, after the remaining 19 defaults.
    EXPECT_EQ(Lines(Run({"-list_plugins"}).Output).back(), kMusicPlugin);
    const std::string reexported = m_Dir / "music2.xml";
    ASSERT_EQ(Run({"-export_plugin", kMusicPlugin, "-xml", reexported}).ExitCode, 0);
    // A byte comparison of the two exports: whatever import or export dropped, reordered or
    // reformatted on the way would show up here.
    EXPECT_EQ(Read(reexported), Read(exported));

    // The user's own copy can be updated, and classifies files.
    ProgramResult update = Run({"-update_plugin", reexported});
    EXPECT_EQ(update.ExitCode, 0) << update.Output;
    EXPECT_TRUE(Has(update.Output, "Music and Audio Files - updated from - " + reexported)) << update.Output;
    const std::string tree = MakeTree();
    ProgramResult classify = Run({"-classify", "-plugin", kMusicPlugin, "-dir", tree});
    EXPECT_EQ(classify.ExitCode, 0) << classify.Output;
    // The total covers all 4 files of the tree, including the three .txt files, and not just those
    // that an audio plug-in has a class for.
    EXPECT_TRUE(Has(classify.Output, "Total Files        - 4")) << classify.Output;
}

// Every native report the tool writes reads back through -validate_report.
TEST_F(HarbrookCommandsTest, EveryReportTheToolWritesValidates)
{
    const std::string tree = MakeTree();
    struct Case {
        std::vector<std::string> Args;
        std::string File;
        std::vector<std::string> Texts;
    } cases[] = {
        {{"-analyze", "-dir", tree},
         "size.qrp",
         {"Init Size Classifier", "Classifying Files                      ... Ok.\n"}},
        {{"-duplicates", "-dir", tree},
         "dups.qrp",
         {"Checking Duplicate File Sets           ... Ok.\n", "1 Duplicate File Set, 2 Files\n"}},
        {{"-classify", "-dir", tree}, "cls.qrp", {"Checking Classification Results        ... Ok.\n", ", 4 Files\n"}},
        {{"-search", "-search", "*.txt", "-dir", tree},
         "search.qrp",
         {"3 Search Results:\n\n", "0000000000 - 0 ", tree + "/notes/plan.txt\n", tree + "/notes/old/plan copy.txt\n"}},
    };
    for (const Case& c : cases) {
        const std::string report = m_Dir / c.File;
        // The options are added to a copy, because the table entry is const and holds just the
        // command's own arguments.
        std::vector<std::string> args = c.Args;
        args.insert(args.end(), {"-save_report", report});
        ProgramResult saved = Run(args);
        ASSERT_EQ(saved.ExitCode, 0) << saved.Output;
        ASSERT_TRUE(fs::exists(report)) << saved.Output;
        ProgramResult checked = Run({"-validate_report", report});
        EXPECT_EQ(checked.ExitCode, 0) << c.File << "\n" << checked.Output;
        EXPECT_TRUE(Has(checked.Output, "Loading Report File                    ... Ok.\n")) << checked.Output;
        for (const std::string& text : c.Texts)
            EXPECT_TRUE(Has(checked.Output, text)) << text << "\n---\n" << checked.Output;
        // The exit code alone is not trusted: a step that printed an error while the command still
        // ended with 0 would be caught here.
        EXPECT_FALSE(Has(checked.Output, "Error.")) << checked.Output;
    }

    // A cut report file and a file that is no report fail, and say so.
    std::string cut = Read(m_Dir / "dups.qrp");
    // This has to hold before the subtraction below. The sizes are unsigned, so with a shorter or
    // unreadable report the result would wrap round to a huge length for resize.
    ASSERT_GT(cut.size(), 40u);
    // Only the tail goes, so a report of 1000 bytes keeps its first 960. The beginning stays
    // intact and the failure comes while loading, unlike the text file below, which already fails
    // when its report type is read.
    cut.resize(cut.size() - 40);
    const std::string cutFile = WriteFile("cut.qrp", cut);
    const std::string text = WriteFile("notes.qrp", "not a report\n");
    // One case for each stage at which validation can stop: loading the content, recognising the
    // type, and finding the file.
    struct Failure {
        std::string Path;
        std::string Text;
    } failures[] = {
        {cutFile, "Error.\n"},
        {text, "Cannot get report type from - " + text},
        {m_Dir / "none.qrp", "The specified report file does not exist."},
    };
    for (const Failure& f : failures) {
        ProgramResult result = Run({"-validate_report", f.Path});
        EXPECT_EQ(result.ExitCode, 1) << result.Output;
        EXPECT_TRUE(Has(result.Output, f.Text)) << f.Text << "\n---\n" << result.Output;
    }
}

// The hand-written command files of the tests are valid command files; a
// "report" element is honoured where the command saves a report of its own
// and refused where it would be lost.
TEST_F(HarbrookCommandsTest, CommandFilesValidateAndKeepOrRefuseTheirReport)
{
    const std::string dir = HBK_TEST_DATA_DIR "/xml";
    // Having nothing saved is not an error: the command says so and exits 0.
    ProgramResult none = Run({"-list_commands"});
    EXPECT_EQ(none.ExitCode, 0);
    EXPECT_TRUE(Has(none.Output, "No saved commands.\n")) << none.Output;
    ProgramResult all = Run({"-validate_commands", dir});
    EXPECT_EQ(all.ExitCode, 0) << all.Output;
    // "error." is what the line of a broken file ends with, as the mixed directory below shows, so
    // its absence means that every file passed.
    EXPECT_FALSE(Has(all.Output, "error.")) << all.Output;
    // A broken file among them fails the validation: every file still gets
    // its line, and the exit code says that one is broken.
    const std::string mixed = m_Dir / "mixed";
    // The directory has to be there before both the copy and WriteFile, neither of which creates
    // it.
    std::filesystem::create_directories(mixed);
    std::filesystem::copy_file(dir + "/size_command.xml", mixed + "/good.xml");
    // The text ends inside the start tag, so it cannot be parsed at all.
    WriteFile("mixed/broken.xml", "<analyze name='Broken'");
    ProgramResult some = Run({"-validate_commands", mixed});
    EXPECT_EQ(some.ExitCode, 1) << some.Output;
    EXPECT_TRUE(Has(some.Output, "good.xml")) << some.Output;
    EXPECT_TRUE(Has(some.Output, " ... ok.\n")) << some.Output;
    EXPECT_TRUE(Has(some.Output, "error.\n")) << some.Output;
    // The same kind of check through the command for a single file, which prints a different line
    // from the one for a directory.
    for (const char* name : {"command.xml", "dup_command.xml", "size_command.xml", "sync_command.xml"}) {
        ProgramResult one = Run({"-validate_command", "-xml", dir + "/" + name});
        EXPECT_EQ(one.ExitCode, 0) << name << "\n" << one.Output;
        EXPECT_TRUE(Has(one.Output, std::string(name) + " - successfully validated.\n")) << one.Output;
    }

    const std::string tree = MakeTree();
    const std::string csv = m_Dir / "found.csv";
    // A search may carry a report element, so executing the file has to leave the CSV at the path
    // given there. The path is absolute and lies in m_Dir.
    const std::string search = WriteFile(
        "search.xml", "<search name='Text Files'>\n  <inputs mode='SAVED-LIST'><dir>" + tree +
                          "</dir></inputs>\n  <report format='2' mode='1' title='Text Files'>" + csv +
                          "</report>\n  <rules logic='OR'><extension>txt</extension></rules>\n</search>\n");
    ProgramResult run = Run({"-execute", search});
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    ASSERT_TRUE(fs::exists(csv)) << run.Output;
    // This copy lies one directory deeper than the other texts, so finding it also shows that the
    // search went down the tree.
    EXPECT_TRUE(Has(Read(csv), "plan copy.txt")) << Read(csv);

    // The same inputs and the same kind of report element, but in a command that does not accept
    // one. The refusal has to come from validation and from execution alike, and the execution
    // must not leave a report behind.
    const std::string analyze = WriteFile(
        "analyze.xml", "<analyze name='Space'>\n  <inputs mode='SAVED-LIST'><dir>" + tree +
                           "</dir></inputs>\n  <report format='2'>" + (m_Dir / "space.csv") +
                           "</report>\n</analyze>\n");
    ProgramResult refused = Run({"-validate_command", "-xml", analyze});
    EXPECT_EQ(refused.ExitCode, 1) << refused.Output;
    EXPECT_TRUE(Has(refused.Output, "A Disk Space Analysis command has no report element")) << refused.Output;
    ProgramResult notRun = Run({"-execute", analyze});
    EXPECT_EQ(notRun.ExitCode, 1) << notRun.Output;
    EXPECT_FALSE(fs::exists(m_Dir / "space.csv"));
}

// Removing duplicates names every copy it removed; the originals stay.
TEST_F(HarbrookCommandsTest, DuplicateRemovalListsTheRemovedPaths)
{
    const std::string tree = MakeTree();
    const std::string original = tree + "/notes/plan.txt";
    const std::string copy = tree + "/notes/old/plan copy.txt";
    // The copy is the older file: the newest is kept as the original.
    fs::last_write_time(copy, fs::last_write_time(original) - std::chrono::hours(24));
    // NEWEST under MTIME picks the original by modification time. plan.txt is 24 hours newer than
    // its copy, so the copy is the one deleted. Without that gap the two files, written one right
    // after the other, would have almost the same time.
    const std::string command = WriteFile(
        "dups.xml", "<duplicates name='Clean Up'>\n  <inputs mode='SAVED-LIST'><dir>" + tree +
                        "</dir></inputs>\n  <actions mode='EXECUTE'>\n    <action>\n"
                        "      <original mode='MTIME'>NEWEST</original>\n      <do>DELETE</do>\n    </action>\n"
                        "  </actions>\n</duplicates>\n");
    ProgramResult run = Run({"-execute", command});
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    // The expected text joins the heading directly to the copy's path, so this path has to be the
    // first entry of the list.
    EXPECT_TRUE(Has(run.Output, "Removed Duplicate Files:\n\n" + copy + " - Delete Duplicate\n")) << run.Output;
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_TRUE(fs::exists(original));
}

// Adds a parameter to the command fixture: the name of a database server, for which each test of
// this class runs once.
class HarbrookDatabaseTest : public HarbrookCommandsTest, public ::testing::WithParamInterface<std::string> {};

// Two analyses of one host started in the same second are two reports.
TEST_P(HarbrookDatabaseTest, TwoRunsInOneSecondAreTwoReports)
{
    ReportDatabase database;
    bool skip = false;
    // Create returns the connection string for the chosen server. It sets skip when the server is
    // not configured for testing, and that has to be looked at before the string is used.
    std::string connect = database.Create(GetParam(), &skip);
    if (skip)
        GTEST_SKIP() << "HBK_TEST_PG_CONNECT is not set";
    ASSERT_FALSE(connect.empty());
    if (GetParam() != "SQLite") {
        // The shared database, as a user configures it.
        const std::string config = WriteFile(
            "config.xml", "<config>\n  <database>\n    <enable>yes</enable>\n    <datasource>" + connect +
                              "</datasource>\n  </database>\n</config>\n");
        // The import stores the database in the user configuration, where the two analyses started
        // later find it.
        ProgramResult imported = Run({"-import_config", "-xml", config});
        ASSERT_EQ(imported.ExitCode, 0) << imported.Output;
    } else {
        // The embedded database of the state directory.
        connect = "Driver=SQLite3;Database=" + m_Dir / "state/harbrook_reports.db";
    }
    // For SQLite the string from Create has been replaced by the path of the program's own
    // database file, so the query at the end looks at the file the two runs wrote to.
    const std::string tree = MakeTree();
    // Both results are declared before the thread starts and outlive it. The thread writes only
    // second and this thread only first, and neither is read until after join, so no lock is
    // needed for them.
    ProgramResult first;
    ProgramResult second;
    // Running the two side by side lets them start at nearly the same moment; one after the other,
    // the first could take longer than the second they should share.
    std::thread other([&] { second = Run({"-analyze", "-dir", tree, "-save_to_database"}); });
    first = Run({"-analyze", "-dir", tree, "-save_to_database"});
    other.join();
    for (const ProgramResult* result : {&first, &second}) {
        EXPECT_EQ(result->ExitCode, 0) << result->Output;
        EXPECT_TRUE(Has(result->Output, "Export Successfully Completed.")) << result->Output;
        EXPECT_FALSE(Has(result->Output, "already in the database")) << result->Output;
    }
    {
        // The block limits the life of sql: its destructor runs at the closing brace, before the
        // database is dropped.
        TRV_SqlManager sql(nullptr, nullptr, nullptr);
        char error[TRV_MAX_PATH] = "";
        ASSERT_EQ(sql.Connect(connect.c_str(), "", "", error, sizeof(error)), 1) << error;
        uint32_t statement = 0;
        uint32_t count = 0;
        ASSERT_EQ(sql.CreateSqlStatement(&statement), 1);
        // The count has no condition on host or time, so it relies on a database that holds no
        // other reports of this type.
        const char* query = "SELECT COUNT(*) FROM reports WHERE type = 202 AND status = 1";
        ASSERT_EQ(sql.ExecuteSqlStatement(statement, query), 1);
        // The column is bound to count before the row is fetched; GetNextRowData then fills the
        // variable, which therefore has to stay in scope until after that call.
        ASSERT_EQ(sql.BindResultColumn(statement, 1, &count), 1);
        ASSERT_EQ(sql.GetNextRowData(statement), 1);
        EXPECT_EQ(count, 2u);
        sql.DeleteSqlStatement(statement);
    }
    database.Drop();
}

// The server name becomes the last part of the test's name. GoogleTest accepts only letters,
// digits and underscores there, and the names have to be unique.
INSTANTIATE_TEST_SUITE_P(Servers, HarbrookDatabaseTest, ::testing::ValuesIn(SqlServers()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
