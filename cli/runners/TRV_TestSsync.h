// TRV_TestSsync: the suite of the hidden "ssync_test" command - 22 tests of
// the secure synchronization engine (TRV_SsyncManager) through an hbkserver
// on this computer ("localhost", option "port", default 8094). Each test
// builds files and directories in the source directory (option "source"),
// synchronizes them into the destination directory (option "dest", the
// directory the server writes), checks the engine's counters after every
// run, changes the source (modify, delete, rename, lock) and compares the
// two trees by a content signature. The first difference fails the test
// and ends the run.
//
// The suite empties both directories before the run and before every test,
// so both must be accepted as test directories first (TRV_HbkTestScratch:
// empty or marked, never "/", the home directory or one inside the other).
// The account comes from "user" and "password", the password also from
// $HBK_PASSWORD; it is never printed.
//
// Options: "i" iterations (default 1), "start" index of the first test
// (default 0). Made and run by the command's handler on the main thread;
// the engine runs on its own threads and is only polled.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/TRV_Object.h"

class TRV_ConfigObj;
class TRV_File;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_ProcessLog;

class TRV_TestSsync : public TRV_Object {
public:
    // The counters of one synchronization run.
    struct Counters {
        uint32_t Status = 0;
        uint32_t TotalDirs = 0;
        uint32_t TotalFiles = 0;
        uint64_t TotalSpace = 0;
        uint32_t SyncDirs = 0;
        uint32_t SyncFiles = 0;
        uint64_t SyncSpace = 0;
        uint32_t SyncErrors = 0;
    };
    struct TestRecord;
    using TestMethod = int (TRV_TestSsync::*)(const TestRecord& test, char* message, uint32_t size);
    // One row of the test table.
    struct TestRecord {
        const char* Name;
        TestMethod Method;
        uint32_t Dirs;          // D
        uint32_t Files;         // F, per directory
        uint32_t Size;          // S, bytes per file
        uint32_t Levels;        // L
        uint32_t ScanWorkers;
        uint32_t SyncWorkers;
        uint32_t Mode;          // secure sync mode
    };

    TRV_TestSsync(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params);

    // The runner: 1 when every test of every iteration passed.
    int ExecuteTests();

    // The tests of the table.
    int TestEmptyDirs(const TestRecord& test, char* message, uint32_t size);
    int TestFiles(const TestRecord& test, char* message, uint32_t size);
    int TestDirs(const TestRecord& test, char* message, uint32_t size);
    int TestModifiedFiles(const TestRecord& test, char* message, uint32_t size);
    int TestModifiedDirs(const TestRecord& test, char* message, uint32_t size);
    int TestDeletedFiles(const TestRecord& test, char* message, uint32_t size);
    int TestDeletedFilesEx(const TestRecord& test, char* message, uint32_t size);
    int TestDeletedFilesAcc(const TestRecord& test, char* message, uint32_t size);
    int TestDeletedFilesAccEx(const TestRecord& test, char* message, uint32_t size);
    int TestRenamedFiles(const TestRecord& test, char* message, uint32_t size);
    int TestRenamedFilesEx(const TestRecord& test, char* message, uint32_t size);
    int TestRenamedFilesAcc(const TestRecord& test, char* message, uint32_t size);
    int TestRenamedFilesAccEx(const TestRecord& test, char* message, uint32_t size);
    int TestDirTree(const TestRecord& test, char* message, uint32_t size);
    int TestExcludeDirs(const TestRecord& test, char* message, uint32_t size);
    int TestExcludeDirsEx(const TestRecord& test, char* message, uint32_t size);
    int TestSearchRules(const TestRecord& test, char* message, uint32_t size);
    int TestSearchRulesEx(const TestRecord& test, char* message, uint32_t size);
    int TestSyncErrors(const TestRecord& test, char* message, uint32_t size);

    // One synchronization run (exclude directory and rules text may be
    // null or empty); its counters, and its error log when one is given.
    int RunSync(uint32_t mode, uint32_t scanWorkers, uint32_t syncWorkers, const char* excludeDir, const char* rules,
                Counters* counters, char* message, uint32_t size, TRV_ProcessLog* processLog);
    // Compares the counters with the expected values (0xFFFFFFFF: not
    // compared); the first mismatch into the message, after "prefix: ".
    int CheckCounters(const Counters& counters, uint32_t status, uint32_t totalDirs, uint32_t totalFiles,
                      uint64_t totalSpace, uint32_t syncDirs, uint32_t syncFiles, uint64_t syncSpace,
                      uint32_t syncErrors, char* message, uint32_t size, const char* prefix);
    int FormatCounters(const Counters& counters, char* message, uint32_t size);

    int ClearTestDirectories();
    int ClearDirectory(const char* directory, const char* pattern);
    int IsDirectoryEmpty(const char* directory);

    int CreateFile(const char* path, uint32_t size);
    int CreateFiles(const char* directory, const char* extension, uint32_t count, uint32_t size,
                    std::vector<std::string>* files);
    int CreateFilesInDirectories(const std::vector<std::string>& directories, const char* extension, uint32_t count,
                                 uint32_t size, std::vector<std::string>* files);
    int CreateDirectories(const char* directory, uint32_t count, std::vector<std::string>* directories);
    int CreateDirectories(const char* directory, uint32_t level, uint32_t lastLevel, uint32_t count,
                          std::vector<std::string>* directories);

    int ModifyFile(const char* path, uint32_t size);
    int ModifyFiles(const std::vector<std::string>& files, uint32_t size);
    int RenameFiles(std::vector<std::string>* files, uint32_t count);
    int DeleteFiles(const std::vector<std::string>& files, uint32_t count);
    int LockFiles(const std::vector<std::string>& files, std::vector<std::unique_ptr<TRV_File>>* locked);
    int UnlockFiles(std::vector<std::unique_ptr<TRV_File>>* locked);

    // 1 when the two trees have the same signature.
    int CompareDirectories(const char* first, const char* second);
    // The tree's SHA-256 signature as 64 upper-case hexadecimal digits.
    int CalcDirectorySignature(const char* directory, std::string* signature);

    int CheckSyncErrors(const std::vector<std::string>& expected, TRV_ProcessLog* processLog, char* message,
                        uint32_t size);

    const std::string& GetSourceDir() const { return m_SourceDir; }
    const std::string& GetDestDir() const { return m_DestDir; }

private:
    // What a test changes between its second and third run.
    enum class Change { None, Modify, Delete, Rename };
    // The counters a run must give besides status 1 and no errors.
    struct Expected {
        uint32_t TotalDirs;
        uint32_t TotalFiles;
        uint64_t TotalSpace;
        uint32_t SyncDirs;
        uint32_t SyncFiles;
        uint64_t SyncSpace;
    };
    // A test of the family after its content is built: runs 1 and 2, the
    // change, runs 3 and 4.
    struct Plan {
        Expected Runs[4];
        Change What = Change::None;
        std::string ExcludeDir;
        const char* Rules = nullptr;
        bool TreesDiffer = false;   // after run 1 the trees must differ
        bool OneRun = false;        // only run 1, no comparison
    };
    // What a test builds in the source: nothing, F files in the root, D
    // directories with F files each, a tree of D per level to L with F
    // files in every directory, or the last two with "bin" and "dat" files
    // by turns.
    enum class Layout { None, RootFiles, FlatDirs, Tree, DirsByTurns, TreeByTurns };
    struct Content {
        std::vector<std::string> Dirs;
        std::vector<std::string> Files;
        uint32_t Matching = 0;      // the files the runs admit
    };
    int BuildContent(const TestRecord& test, Layout layout, Content* content, char* message, uint32_t size);
    // Builds the content, expects runs 1 and 2 to copy all of it and then
    // nothing; fill(n, m, s, content, plan) sets what differs.
    template <class Fill>
    int RunFamily(const TestRecord& test, Layout layout, char* message, uint32_t size, Fill fill);
    int RunPlan(const TestRecord& test, const Plan& plan, std::vector<std::string>* files, char* message,
                uint32_t size);
    // The change between runs 2 and 3 (deletes and renames take the first
    // F files).
    int ChangeFiles(const TestRecord& test, Change what, std::vector<std::string>* files);
    int TestModified(const TestRecord& test, Layout layout, char* message, uint32_t size);
    int TestDeleted(const TestRecord& test, Layout layout, int accumulate, char* message, uint32_t size);
    int TestRenamed(const TestRecord& test, Layout layout, int accumulate, char* message, uint32_t size);
    int TestExcluded(const TestRecord& test, Layout layout, char* message, uint32_t size);
    // The option's directory, which must exist ("Source"/"Dest" in the
    // messages).
    int ReadDirectory(const char* option, const char* label, std::string* directory);
    // One of the suite's fixed pauses.
    static void Pause(uint32_t milliseconds);

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Params;
    std::string m_SourceDir;
    std::string m_HostName = "localhost";
    uint32_t m_Port = 8094;
    std::string m_DestDir;
    std::string m_ServerUser;
    std::string m_ServerPassword;
};
