/*
 * Drives secure file synchronization between a source and a destination directory and checks each
 * run against counters computed from the numbers of a test table. Apart from the lock test, which
 * makes its runs itself, a test goes through RunFamily: BuildContent clears both directories and
 * makes new content, a lambda adapts the expected values, and RunPlan makes the runs. RunSync sets
 * up a manager, waits for its end and copies its counters; CheckCounters compares them, and
 * CompareDirectories compares hashes of both trees. The directories, account and port are shared
 * members that ExecuteTests must fill before a test method is called. Test methods return 1 or 0,
 * and the first 0 ends the suite.
 */
#include "runners/TRV_TestSsync.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "digest/TRV_Digest.h"
#include "digest/TRV_Signature.h"
#include "fs/TRV_Dir.h"
#include "fs/TRV_File.h"
#include "fs/TRV_FileAttributes.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_TreeDelete.h"
#include "logs/TRV_ProcessLog.h"
#include "logs/TRV_ProcessOp.h"
#include "rts/TRV_SsyncManager.h"
#include "rules/TRV_SearchRule.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "rules/TRV_SearchRuleList.h"
#include "rules/kinds/TRV_SearchRuleExt.h"
#include "rules/kinds/TRV_SearchRuleName.h"
#include "runners/TRV_HbkTestAccount.h"
#include "runners/TRV_HbkTestScratch.h"
#include "settings/TRV_SsyncOperation.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

// The longest message of a test.
constexpr uint32_t kSsyncMessageSize = 260;
// Blocks of the generated files and of the signatures.
constexpr uint32_t kSsyncWriteBlock = 4096;
// 0x20000 is 131072 bytes, more than the largest test file (2 * 4096 = 8192), so one read can take
// a whole file. The value does not influence the signature, because the digest gets the same bytes
// in the same order whatever the block.
constexpr uint32_t kSsyncHashBlock = 0x20000;
// Pauses: before a change that needs a new modification time, after a
// passed test, between iterations, between polls of a run.
constexpr uint32_t kSsyncChangePause = 3000;
constexpr uint32_t kSsyncTestPause = 500;
// Waited after the last iteration too, but only when more than one was asked for.
constexpr uint32_t kSsyncIterationPause = 1000;
// The end of a run is noticed up to this much later, so the value adds to the duration of each
// run.
constexpr uint32_t kSsyncPollPause = 200;
// Copy-metadata flags of every run.
constexpr uint32_t kSsyncCopyMetaData = 0x38000;
// The secure sync modes the tests use.
constexpr uint32_t kSsyncModeSync = 0;
// Table rows with this mode go with the "Acc" methods. Those pass accumulate = 1, and their plans
// expect deleted files and old names back in the source; a row and a method that disagree fail at
// run 3.
constexpr uint32_t kSsyncModeAccumulate = 4;
// Expected value that is not compared.
constexpr uint32_t kSsyncAny = 0xFFFFFFFFu;

const char* const kNotIdentical = "Source and destination directories are not identical.";
// For plans that leave part of the source out on purpose: equal trees would mean that the
// exclusion or the rule had no effect.
const char* const kShouldDiffer = "Source and destination directories should not be identical.";
const char* const kCannotCreateFiles = "Cannot create test files.";
const char* const kCannotCreateDirs = "Cannot create test directories";

// The text goes through "%s", so a percent sign in it is printed as it is. A text that is too long
// is cut to size - 1 characters and still terminated.
void SetMessage(char* message, uint32_t size, const char* text)
{
    snprintf(message, size, "%s", text);
}

// Fails softly: if the join fails the result is directory + "/" + name, and if only the
// normalization fails it is the joined path. CheckSyncErrors later compares these paths with names
// from the process log, so a change to their form shows up there.
std::string JoinTest(const std::string& directory, const std::string& name)
{
    char path[TRV_MAX_PATH] = {};
    if (!TRV_PathJoin(directory.c_str(), name.c_str(), path, sizeof(path)))
        return directory + "/" + name;
    char normal[TRV_MAX_PATH] = {};
    return TRV_NormalizePath(path, normal, sizeof(normal), 1) ? std::string(normal) : std::string(path);
}

std::string UpperCase(const std::string& text)
{
    std::string upper(text);
    // Works byte by byte. The cast to unsigned char is needed because toupper takes values of that
    // range or EOF, and a byte above 0x7F is negative where char is signed.
    for (char& c : upper)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return upper;
}

// One entry of a directory as the signature sees it.
struct SignatureEntry {
    // The signature hashes Name and not Path, since the paths of source and destination begin with
    // different roots and would never hash alike. Path serves to open, list and delete the entry.
    std::string Name;
    std::string Path;
    bool Directory;
    uint64_t Size;
    // Hashed for files but not for directories: a copied file must carry the modification time of
    // its source, while the times of two directories may differ.
    uint64_t Modified;
};

// The entries of a directory matching the pattern, sorted by name; "*"
// takes every entry, those whose name begins with a dot too. 0 when the
// directory cannot be listed.
int ListEntries(const std::string& directory, const char* pattern, std::vector<SignatureEntry>* entries)
{
    entries->clear();
    // Nothing removes duplicates, so the second mask relies on "*" leaving out names that begin
    // with a dot; an entry matched by both would be listed twice.
    std::vector<const char*> masks{pattern};
    if (strcmp(pattern, "*") == 0)
        masks.push_back(".*");
    for (const char* mask : masks) {
        TRV_Dir listing;
        listing.SetMode(TRV_DIR_LIST_ALL);
        uint32_t error = 0;
        // A failure at the second mask leaves the entries of the first in the vector; the callers
        // drop the list when they get 0.
        if (!listing.Parse(directory.c_str(), mask, &error))
            return 0;
        for (auto* node = listing.GetHead(); node; node = node->m_Next) {
            const TRV_DirEntry* entry = node->m_Item;
            // Following "." would send the signature into the same directory again and again, and
            // ".." would lead the hashing and the clearing to the parent.
            if (!entry || strcmp(entry->GetName(), ".") == 0 || strcmp(entry->GetName(), "..") == 0)
                continue;
            entries->push_back({entry->GetName(), entry->GetFullPath(),
                                (entry->GetAttributes() & TRV_FILE_ATTRIBUTE_DIRECTORY) != 0, entry->GetSize(),
                                entry->GetFileDate().ModificationDate});
        }
    }
    // A file system lists names in no fixed order, so without the sort two equal trees could give
    // different signatures. Names compare by bytes: "B" comes before "a".
    std::sort(entries->begin(), entries->end(),
              [](const SignatureEntry& a, const SignatureEntry& b) { return a.Name < b.Name; });
    return 1;
}

// The entries a signature hashes; 0 (reported) when the directory cannot be
// listed.
int ListForSignature(const std::string& directory, std::vector<SignatureEntry>* entries)
{
    if (ListEntries(directory, "*", entries))
        return 1;
    TRV_REPORT(TRV_LEVEL_ERROR, "Cannot parse directory - %s", directory.c_str());
    return 0;
}

}  // namespace

// No option is read here: the directories, the account and the port are taken from the parameters
// when ExecuteTests starts.
TRV_TestSsync::TRV_TestSsync(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params)
    : m_Config(config), m_UserConfig(userConfig), m_Params(params)
{
    SetObjectValid(1);
}

void TRV_TestSsync::Pause(uint32_t milliseconds)
{
    TRV_HbkTestScratch::Pause(milliseconds);
}

// ---- runner

int TRV_TestSsync::ExecuteTests()
{
    // The numbers are directories per level, files per directory (or in the root), bytes per file,
    // the deepest level of a tree and two worker counts, then the sync mode. They are filled by
    // position. The option "start" counts rows from 0, so start=15 begins with "Sync Dir Tree (2
    // Levels)". The last row has no method and ends the loop.
    const TestRecord tests[] = {
        {"Sync Empty Dirs", &TRV_TestSsync::TestEmptyDirs, 0, 0, 0, 0, 1, 1, kSsyncModeSync},
        {"Sync Single File", &TRV_TestSsync::TestFiles, 0, 1, 4096, 0, 1, 1, kSsyncModeSync},
        {"Sync Multiple Files", &TRV_TestSsync::TestFiles, 0, 5, 4096, 0, 1, 1, kSsyncModeSync},
        {"Sync Single Dir", &TRV_TestSsync::TestDirs, 1, 5, 4096, 0, 1, 1, kSsyncModeSync},
        {"Sync Multiple Dirs", &TRV_TestSsync::TestDirs, 3, 4, 4096, 0, 1, 1, kSsyncModeSync},
        {"Sync Modified Files", &TRV_TestSsync::TestModifiedFiles, 0, 5, 4096, 0, 1, 1, kSsyncModeSync},
        {"Sync Modified Dirs", &TRV_TestSsync::TestModifiedDirs, 3, 4, 4096, 0, 1, 1, kSsyncModeSync},
        {"Sync Deleted Files", &TRV_TestSsync::TestDeletedFiles, 0, 5, 4096, 0, 1, 1, kSsyncModeSync},
        {"Sync Deleted Files Ex", &TRV_TestSsync::TestDeletedFilesEx, 2, 4, 4096, 0, 1, 1, kSsyncModeSync},
        {"Sync Deleted Files ACC", &TRV_TestSsync::TestDeletedFilesAcc, 0, 5, 4096, 0, 1, 1, kSsyncModeAccumulate},
        {"Sync Deleted Files ACC Ex", &TRV_TestSsync::TestDeletedFilesAccEx, 2, 4, 4096, 0, 1, 1,
         kSsyncModeAccumulate},
        {"Sync Renamed Files", &TRV_TestSsync::TestRenamedFiles, 0, 5, 4096, 0, 1, 1, kSsyncModeSync},
        {"Sync Renamed Files Ex", &TRV_TestSsync::TestRenamedFilesEx, 2, 4, 4096, 0, 1, 1, kSsyncModeSync},
        {"Sync Renamed Files ACC", &TRV_TestSsync::TestRenamedFilesAcc, 0, 5, 4096, 0, 1, 1, kSsyncModeAccumulate},
        {"Sync Renamed Files ACC Ex", &TRV_TestSsync::TestRenamedFilesAccEx, 2, 4, 4096, 0, 1, 1,
         kSsyncModeAccumulate},
        {"Sync Dir Tree (2 Levels)", &TRV_TestSsync::TestDirTree, 3, 4, 1024, 2, 2, 2, kSsyncModeSync},
        {"Sync Dir Tree (3 Levels)", &TRV_TestSsync::TestDirTree, 3, 4, 1024, 3, 2, 2, kSsyncModeSync},
        {"Sync Exclude Dirs", &TRV_TestSsync::TestExcludeDirs, 3, 4, 4096, 0, 1, 1, kSsyncModeSync},
        {"Sync Exclude Dirs Ex", &TRV_TestSsync::TestExcludeDirsEx, 3, 4, 1024, 2, 1, 1, kSsyncModeSync},
        {"Sync Search Rules", &TRV_TestSsync::TestSearchRules, 2, 4, 4096, 0, 1, 1, kSsyncModeSync},
        {"Sync Search Rules Ex", &TRV_TestSsync::TestSearchRulesEx, 3, 4, 1024, 2, 1, 1, kSsyncModeSync},
        {"Sync Errors", &TRV_TestSsync::TestSyncErrors, 2, 4, 4096, 0, 1, 1, kSsyncModeSync},
        {"", nullptr, 0, 0, 0, 0, 0, 0, 0},
    };
    uint32_t iterations = 1;
    uint32_t start = 0;
    m_SourceDir.clear();
    m_DestDir.clear();
    if (!TRV_HbkTestAccount::GetNumber(m_Params, "i", &iterations) ||
        !TRV_HbkTestAccount::GetNumber(m_Params, "start", &start) ||
        !TRV_HbkTestAccount::GetNumber(m_Params, "port", &m_Port))
        return 0;
    m_ServerUser = TRV_HbkTestAccount::GetUser(m_Params);
    m_ServerPassword = TRV_HbkTestAccount::GetSecret(m_Params, "password", TRV_HBK_TEST_PASSWORD_ENV);

    // Nothing is deleted before both directories are accepted, neither
    // inside the other; both are marked again when the run ends.
    TRV_HbkTestScratch scratch;
    // Both directories are read and known to exist before either is accepted. The chain stops at
    // the first failure, so a missing "dest" leaves the source untouched.
    if (!ReadDirectory("source", "Source", &m_SourceDir) || !ReadDirectory("dest", "Dest", &m_DestDir) ||
        !scratch.Accept(m_SourceDir.c_str(), {}, 0) || !scratch.Accept(m_DestDir.c_str(), {m_SourceDir}, 0))
        return 0;
    // BuildContent clears again for each test. Clearing here as well shows before the first test
    // that the content can be removed, and gives a plain message if it cannot.
    if (!ClearDirectory(m_SourceDir.c_str(), "*") || !IsDirectoryEmpty(m_SourceDir.c_str())) {
        printf("Source directory is not empty.\n");
        return 0;
    }
    if (!ClearDirectory(m_DestDir.c_str(), "*") || !IsDirectoryEmpty(m_DestDir.c_str())) {
        printf("Dest directory is not empty.\n");
        return 0;
    }

    const uint32_t count = sizeof(tests) / sizeof(tests[0]);
    // The option "start" holds for each iteration: start=15 with i=2 runs rows 15 to 21 twice.
    // With i=0 no test runs and the result is 1.
    for (uint32_t i = 0; i < iterations; ++i) {
        printf("%.4" PRIu32 " --------------------------------\n\n", i);
        fflush(stdout);
        for (uint32_t index = start; index < count; ++index) {
            const TestRecord& test = tests[index];
            // The count includes the closing row, so the loop normally ends here. A start beyond
            // the table does not enter the loop at all.
            if (!test.Method || !test.Name || !*test.Name)
                break;
            // Emptied for each test, so that the text of an earlier one cannot appear beside this
            // name.
            char message[kSsyncMessageSize] = {};
            printf("%-30s ... ", test.Name);
            // The line has no end yet, and buffered output could hold it back until the test is
            // over. The flush shows which test is running.
            fflush(stdout);
            if (!(this->*test.Method)(test, message, sizeof(message))) {
                printf("Error. (%s)\n", message);
                fflush(stdout);
                return 0;
            }
            printf("Ok. (%s)\n", message);
            fflush(stdout);
            Pause(kSsyncTestPause);
        }
        printf("\n");
        fflush(stdout);
        if (iterations > 1)
            Pause(kSsyncIterationPause);
    }
    return 1;
}

// The label only begins the messages. The path in "does not exist" is the normalized one, because
// the canonical form is taken after the directory is known to exist.
int TRV_TestSsync::ReadDirectory(const char* option, const char* label, std::string* directory)
{
    const std::string text = TRV_HbkTestAccount::GetText(m_Params, option, TRV_MAX_PATH);
    if (text.empty()) {
        printf("%s directory is missing.\n", label);
        return 0;
    }
    char normal[TRV_MAX_PATH] = {};
    *directory = TRV_NormalizePath(text.c_str(), normal, sizeof(normal), 1) ? normal : text;
    if (!TRV_IsDirExists(directory->c_str())) {
        printf("%s directory does not exist - %s\n", label, directory->c_str());
        return 0;
    }
    // The engine and the clearing work on the absolute path.
    *directory = TRV_HbkTestScratch::CanonicalOf(directory->c_str());
    return 1;
}

// ---- one run and its counters

int TRV_TestSsync::RunSync(uint32_t mode, uint32_t scanWorkers, uint32_t syncWorkers, const char* excludeDir,
                           const char* rules, Counters* counters, char* /*message*/, uint32_t /*size*/,
                           TRV_ProcessLog* processLog)
{
    // A new manager and a new operation for each run, so that no counter is carried over from the
    // run before. What one run leaves to the next is the content of the two directories.
    auto manager = std::make_unique<TRV_SsyncManager>(m_Config, m_UserConfig, m_Params);
    auto operation = std::make_unique<TRV_SsyncOperation>(m_UserConfig);
    operation->SetSourceDirectory(m_SourceDir.c_str());
    operation->SetDestDirectory(m_DestDir.c_str());
    operation->SetDestHost(m_HostName.c_str());
    operation->SetDestPort(m_Port);
    operation->SetDestUser(m_ServerUser.c_str());
    operation->SetDestPassword(m_ServerPassword.c_str());
    operation->SetSyncMode(mode);
    operation->SetScanWorkers(scanWorkers);
    operation->SetSyncWorkers(syncWorkers);
    // CompareDirectories hashes modification times, so a destination file has to get the time of
    // its source along with its content.
    operation->GetProcessOptions()->SetCopyMetaData(kSsyncCopyMetaData);
    // Null comes from the lock test and an empty text from plans without an exclusion; both add
    // nothing. Otherwise it is the full path of one created directory.
    if (excludeDir && *excludeDir)
        operation->GetExcludeDirs()->AddField(excludeDir, "*", 0);
    if (rules && *rules) {
        TRV_SearchRuleFactory factory(m_UserConfig, 1);
        TRV_SearchRuleList* list = operation->GetSearchRules();
        uint32_t position = 0;
        char token[260];
        while (TRV_GetToken1(rules, &position, token, sizeof(token))) {
            TRV_SearchRule* rule = nullptr;
            // A token without a wildcard is an extension, the others are name patterns: "bin"
            // gives an EXTENSION rule and "*.bin" a NAME rule. The two search rule tests use one
            // form each, so both branches are exercised.
            if (!strpbrk(token, "*?")) {
                // The casts are not checked at run time. They hold as long as the factory makes a
                // TRV_SearchRuleExt for "EXTENSION" and a TRV_SearchRuleName for "NAME".
                if (!list->AddRule(&factory, "EXTENSION", &rule) || !rule ||
                    !static_cast<TRV_SearchRuleExt*>(rule)->SetExtData(token) ||
                    !static_cast<TRV_SearchRuleExt*>(rule)->ParseExtensions()) {
                    TRV_REPORT(TRV_LEVEL_ERROR, "Cannot add EXT rule");
                    return 0;
                }
            } else {
                auto* name = static_cast<TRV_SearchRuleName*>(nullptr);
                if (list->AddRule(&factory, "NAME", &rule) && rule) {
                    name = static_cast<TRV_SearchRuleName*>(rule);
                    name->SetOperator(TRV_RULE_OP_WILDCARD);
                }
                // The pattern is handed over in upper case, "*.bin" as "*.BIN". The pointer is
                // still null when the rule could not be added, so one message serves both
                // failures.
                if (!name || !name->SetValue(UpperCase(token).c_str())) {
                    TRV_REPORT(TRV_LEVEL_ERROR, "Cannot add NAME rule");
                    return 0;
                }
            }
        }
        // One matching rule is enough to admit a file. Joined by AND, rules for two different
        // extensions would admit none.
        list->SetRuleLogic(TRV_RULE_LOGIC_OR);
    }
    if (!manager->Init(operation.get(), "Secure File Sync") || !manager->StartProcess())
        return 0;
    // There is no time limit: the loop lasts as long as the manager reports RUNNING, and any other
    // status ends it.
    while (manager->GetProcessStatus() == TRV_STATUS_RUNNING)
        TRV_Sleep(kSsyncPollPause);
    manager->StopProcess(0);
    // Read after the stop. The tests compare it with the completed status, so StopProcess must
    // leave the status of a finished run as it is.
    counters->Status = manager->GetProcessStatus();
    counters->TotalDirs = manager->GetTotalDirs();
    counters->TotalFiles = manager->GetTotalFiles();
    counters->TotalSpace = manager->GetTotalSpace();
    counters->SyncDirs = manager->GetSyncDirs();
    // Not copies alone: TestDeleted and TestRenamed expect removed files, and files brought back
    // to the source, in this number and in the space below.
    counters->SyncFiles = manager->GetProcessFiles();
    counters->SyncSpace = manager->GetProcessSpace();
    counters->SyncErrors = manager->GetErrorFiles();
    // The contents are taken over here because the manager ends with this function, while the
    // caller examines the log afterwards.
    if (processLog && !processLog->SetContents(manager->GetProcessLog()))
        return 0;
    return 1;
}

// Compares in the order of the parameters and stops at the first difference, so the message names
// exactly one. The status comes first because a run that did not complete is likely to have wrong
// counters too, and the status explains them.
int TRV_TestSsync::CheckCounters(const Counters& counters, uint32_t status, uint32_t totalDirs, uint32_t totalFiles,
                                 uint64_t totalSpace, uint32_t syncDirs, uint32_t syncFiles, uint64_t syncSpace,
                                 uint32_t syncErrors, char* message, uint32_t size, const char* prefix)
{
    // The lock test passes the number of its run: with the prefix "2" a message reads "2: Sync
    // errors mismatch: expected=4, actual=0".
    char head[300] = {};
    if (prefix && *prefix)
        snprintf(head, sizeof(head), "%s: ", prefix);
    auto mismatch32 = [&](const char* what, uint32_t expected, uint32_t actual) {
        if (expected == kSsyncAny || expected == actual)
            return false;
        snprintf(message, size, "%s%s mismatch: expected=%" PRIu32 ", actual=%" PRIu32, head, what, expected, actual);
        return true;
    };
    auto mismatch64 = [&](const char* what, uint64_t expected, uint64_t actual) {
        // The marker is unsigned and stays 4294967295 when widened to 64 bits; it does not become
        // the largest 64-bit value.
        if (expected == kSsyncAny || expected == actual)
            return false;
        snprintf(message, size, "%s%s mismatch: expected=%" PRIu64 ", actual=%" PRIu64, head, what, expected, actual);
        return true;
    };
    if (mismatch32("Command status", status, counters.Status) ||
        mismatch32("Total dirs", totalDirs, counters.TotalDirs) ||
        mismatch32("Total files", totalFiles, counters.TotalFiles) ||
        mismatch64("Total space", totalSpace, counters.TotalSpace) ||
        mismatch32("Sync dirs", syncDirs, counters.SyncDirs) ||
        mismatch32("Sync files", syncFiles, counters.SyncFiles) ||
        mismatch64("Sync space", syncSpace, counters.SyncSpace) ||
        mismatch32("Sync errors", syncErrors, counters.SyncErrors))
        return 0;
    return 1;
}

// Called after the last run of a passed test, so the line shows that run alone. For "Sync Modified
// Files" it has TD=1, TF=5, TS=40960 and zeros for SD, SF, SS and SE.
int TRV_TestSsync::FormatCounters(const Counters& counters, char* message, uint32_t size)
{
    snprintf(message, size,
             "ST=%" PRIu32 ", TD=%" PRIu32 ", TF=%" PRIu32 ", TS=%" PRIu64 ", SD=%" PRIu32 ", SF=%" PRIu32
             ", SS=%" PRIu64 ", SE=%" PRIu32,
             counters.Status, counters.TotalDirs, counters.TotalFiles, counters.TotalSpace, counters.SyncDirs,
             counters.SyncFiles, counters.SyncSpace, counters.SyncErrors);
    return 1;
}

// ---- the test family

int TRV_TestSsync::RunPlan(const TestRecord& test, const Plan& plan, std::vector<std::string>* files, char* message,
                           uint32_t size)
{
    Counters counters;
    // Runs 0 and 1 are the first sync and its repetition; a plan with a change adds run 2 after
    // the change and run 3 as its repetition. In the plans of this family the repetitions must
    // find nothing to do, which shows that the engine recognizes its own result as up to date.
    const int runs = plan.OneRun ? 1 : plan.What == Change::None ? 2 : 4;
    for (int run = 0; run < runs; ++run) {
        // The change comes only after run 1 has shown the trees in step, so whatever run 2
        // synchronizes is due to the change. A rename also rewrites the paths in the list.
        if (run == 2 && !ChangeFiles(test, plan.What, files)) {
            SetMessage(message, size,
                       plan.What == Change::Modify   ? "Cannot modify test files."
                       : plan.What == Change::Delete ? "Cannot delete test files."
                                                     : "Cannot rename test files.");
            return 0;
        }
        const Expected& e = plan.Runs[run];
        if (!RunSync(test.Mode, test.ScanWorkers, test.SyncWorkers, plan.ExcludeDir.c_str(), plan.Rules, &counters,
                     message, size, nullptr))
            return 0;
        if (!CheckCounters(counters, TRV_STATUS_COMPLETED, e.TotalDirs, e.TotalFiles, e.TotalSpace, e.SyncDirs,
                           e.SyncFiles, e.SyncSpace, 0, message, size, nullptr))
            return 0;
        // After the runs that synchronized something, the trees are
        // compared.
        if (plan.OneRun || (run != 0 && run != 2))
            continue;
        const int identical = CompareDirectories(m_SourceDir.c_str(), m_DestDir.c_str());
        // The plans that set TreesDiffer make no change and stop after run 1, so the inverted
        // check is needed for run 0 only.
        if (run == 0 && plan.TreesDiffer) {
            if (identical) {
                SetMessage(message, size, kShouldDiffer);
                return 0;
            }
        } else if (!identical) {
            SetMessage(message, size, kNotIdentical);
            return 0;
        }
    }
    return FormatCounters(counters, message, size);
}

int TRV_TestSsync::ChangeFiles(const TestRecord& test, Change what, std::vector<std::string>* files)
{
    switch (what) {
    case Change::Modify:
        // A new modification time, whatever the file system's resolution.
        Pause(kSsyncChangePause);
        // Modify takes the whole list, while delete and rename take the first test.Files entries.
        // Files of 4096 bytes are rewritten with 8192.
        return ModifyFiles(*files, 2 * test.Size);
    case Change::Delete:
        return DeleteFiles(*files, test.Files);
    case Change::Rename:
        return RenameFiles(files, test.Files);
    case Change::None:
        break;
    }
    return 1;
}

int TRV_TestSsync::BuildContent(const TestRecord& test, Layout layout, Content* content, char* message,
                                uint32_t size)
{
    // Both sides must be empty. A file left in the source would add to the totals, and one left in
    // the destination would be removed by a sync and counted among its processed files.
    if (!ClearTestDirectories()) {
        SetMessage(message, size, "Cannot clear test directories.");
        return 0;
    }
    // The content stays empty, so n and m are 0 and RunFamily expects one directory in total, the
    // source root, and zeros elsewhere.
    if (layout == Layout::None)
        return 1;
    if (layout == Layout::RootFiles) {
        if (!CreateFiles(m_SourceDir.c_str(), "bin", test.Files, test.Size, &content->Files)) {
            SetMessage(message, size, kCannotCreateFiles);
            return 0;
        }
        content->Matching = test.Files;
        return 1;
    }
    const bool tree = layout == Layout::Tree || layout == Layout::TreeByTurns;
    // The overload with a level nests directories, counting levels from 0. Levels=2 with Dirs=3
    // makes 3 + 9 + 27 = 39 directories, and Levels=3 adds 81 more for 120.
    if (!(tree ? CreateDirectories(m_SourceDir.c_str(), 0, test.Levels, test.Dirs, &content->Dirs)
               : CreateDirectories(m_SourceDir.c_str(), test.Dirs, &content->Dirs))) {
        SetMessage(message, size, kCannotCreateDirs);
        return 0;
    }
    if (layout == Layout::FlatDirs || layout == Layout::Tree) {
        if (!CreateFilesInDirectories(content->Dirs, "bin", test.Files, test.Size, &content->Files)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot generate test files");
            return 0;
        }
        // All files are admitted here: 39 directories with 4 files each give 156.
        content->Matching = static_cast<uint32_t>(content->Files.size());
        return 1;
    }
    // "bin" and "dat" files by turns, the first directory "bin".
    for (size_t i = 0; i < content->Dirs.size(); ++i) {
        // The turn follows the position in the list, which for a tree has a directory before its
        // subdirectories. Of 39 directories 20 get "bin" files, so Matching becomes 80; of two
        // flat ones it is the first, with 4.
        const bool bin = i % 2 == 0;
        if (!CreateFiles(content->Dirs[i].c_str(), bin ? "bin" : "dat", test.Files, test.Size, &content->Files)) {
            SetMessage(message, size, "Cannot create test files");
            return 0;
        }
        // The "dat" files are in the list of files but not in this number, since the expected
        // counters cover admitted files only.
        content->Matching += bin ? test.Files : 0;
    }
    return 1;
}

// Sets the expected values of the plain case and then lets fill replace what the test needs. The
// order matters: fill runs after the defaults, so a lambda with an empty body accepts them as they
// are.
template <class Fill>
int TRV_TestSsync::RunFamily(const TestRecord& test, Layout layout, char* message, uint32_t size, Fill fill)
{
    Content content;
    if (!BuildContent(test, layout, &content, message, size))
        return 0;
    // Runs 1 and 2 of the content: all of it copied, then nothing to do.
    const uint32_t n = static_cast<uint32_t>(content.Dirs.size()), m = content.Matching;
    // 64 bits wide, so that the products with m below are computed in 64 bits.
    const uint64_t s = test.Size;
    Plan plan;
    // The source root counts in the total directories but is not synchronized, as the destination
    // root already exists; hence n + 1 against n. "Sync Multiple Dirs" (3 directories, 4 files of
    // 4096 bytes each) expects {4, 12, 49152, 3, 12, 49152} and then {4, 12, 49152, 0, 0, 0}.
    plan.Runs[0] = {n + 1, m, m * s, n, m, m * s};
    plan.Runs[1] = {n + 1, m, m * s, 0, 0, 0};
    fill(n, m, s, content, &plan);
    // The files go by pointer because a rename in the middle of the plan replaces their paths.
    return RunPlan(test, plan, &content.Files, message, size);
}

// One run over two empty directories: one directory in total, nothing synchronized and no error.
// The trees are not compared.
int TRV_TestSsync::TestEmptyDirs(const TestRecord& test, char* message, uint32_t size)
{
    return RunFamily(test, Layout::None, message, size,
                     [](uint32_t, uint32_t, uint64_t, const Content&, Plan* plan) { plan->OneRun = true; });
}

// The defaults of RunFamily are the whole test: all files are copied once, the trees are equal,
// and the second run copies nothing.
int TRV_TestSsync::TestFiles(const TestRecord& test, char* message, uint32_t size)
{
    return RunFamily(test, Layout::RootFiles, message, size, [](uint32_t, uint32_t, uint64_t, const Content&, Plan*) {});
}

int TRV_TestSsync::TestDirs(const TestRecord& test, char* message, uint32_t size)
{
    return RunFamily(test, Layout::FlatDirs, message, size, [](uint32_t, uint32_t, uint64_t, const Content&, Plan*) {});
}

int TRV_TestSsync::TestModifiedFiles(const TestRecord& test, char* message, uint32_t size)
{
    return TestModified(test, Layout::RootFiles, message, size);
}

int TRV_TestSsync::TestModifiedDirs(const TestRecord& test, char* message, uint32_t size)
{
    return TestModified(test, Layout::FlatDirs, message, size);
}

// The same change at all depths: with Levels=2 the 156 files of 1024 bytes grow to 2048, so run 2
// expects 319488 bytes both in total and synchronized.
int TRV_TestSsync::TestDirTree(const TestRecord& test, char* message, uint32_t size)
{
    return TestModified(test, Layout::Tree, message, size);
}

// Deleted and renamed files: the first F files of the list (all of them in
// the source root, those of the first directory otherwise). A sync removes
// them from the destination; an accumulation brings them back, and keeps
// the old names beside the new.
int TRV_TestSsync::TestDeletedFiles(const TestRecord& test, char* message, uint32_t size)
{
    return TestDeleted(test, Layout::RootFiles, 0, message, size);
}

int TRV_TestSsync::TestDeletedFilesEx(const TestRecord& test, char* message, uint32_t size)
{
    return TestDeleted(test, Layout::FlatDirs, 0, message, size);
}

// The argument 1 sets only what the plan expects. The engine gets its mode from the table row,
// which has to be the accumulating one.
int TRV_TestSsync::TestDeletedFilesAcc(const TestRecord& test, char* message, uint32_t size)
{
    return TestDeleted(test, Layout::RootFiles, 1, message, size);
}

int TRV_TestSsync::TestDeletedFilesAccEx(const TestRecord& test, char* message, uint32_t size)
{
    return TestDeleted(test, Layout::FlatDirs, 1, message, size);
}

int TRV_TestSsync::TestRenamedFiles(const TestRecord& test, char* message, uint32_t size)
{
    return TestRenamed(test, Layout::RootFiles, 0, message, size);
}

int TRV_TestSsync::TestRenamedFilesEx(const TestRecord& test, char* message, uint32_t size)
{
    return TestRenamed(test, Layout::FlatDirs, 0, message, size);
}

int TRV_TestSsync::TestRenamedFilesAcc(const TestRecord& test, char* message, uint32_t size)
{
    return TestRenamed(test, Layout::RootFiles, 1, message, size);
}

int TRV_TestSsync::TestRenamedFilesAccEx(const TestRecord& test, char* message, uint32_t size)
{
    return TestRenamed(test, Layout::FlatDirs, 1, message, size);
}

// Every file rewritten with twice its size.
int TRV_TestSsync::TestModified(const TestRecord& test, Layout layout, char* message, uint32_t size)
{
    return RunFamily(test, layout, message, size, [](uint32_t n, uint32_t m, uint64_t s, const Content&, Plan* plan) {
        plan->What = Change::Modify;
        // Directories exist already, so none is synchronized. Five files of 4096 bytes give {1, 5,
        // 40960, 0, 5, 40960}: the bytes synchronized are the new sizes, not the growth.
        plan->Runs[2] = {n + 1, m, 2 * m * s, 0, m, 2 * m * s};
        plan->Runs[3] = {n + 1, m, 2 * m * s, 0, 0, 0};
    });
}

int TRV_TestSsync::TestDeleted(const TestRecord& test, Layout layout, int accumulate, char* message, uint32_t size)
{
    const uint32_t f = test.Files;
    return RunFamily(test, layout, message, size,
                     [f, accumulate](uint32_t n, uint32_t m, uint64_t s, const Content&, Plan* plan) {
                         // Cannot wrap below zero, as the content has at least one directory's
                         // worth of files. In the source root m equals f and nothing is kept; two
                         // directories of 4 files keep 4.
                         const uint32_t kept = m - f;
                         plan->What = Change::Delete;
                         // The same numbers serve both modes: f files are either removed from the
                         // destination or brought back to the source, and the totals are those of
                         // the source without them. Two directories of 4 files of 4096 bytes give
                         // {3, 4, 16384, 0, 4, 16384}.
                         plan->Runs[2] = {n + 1, kept, kept * s, 0, f, f * s};
                         // After an accumulation the deleted files are in the source again, so the
                         // example above counts 8 files and 32768 bytes. After a sync it stays at
                         // 4 and 16384.
                         plan->Runs[3] = accumulate ? Expected{n + 1, m, m * s, 0, 0, 0}
                                                    : Expected{n + 1, kept, kept * s, 0, 0, 0};
                     });
}

int TRV_TestSsync::TestRenamed(const TestRecord& test, Layout layout, int accumulate, char* message, uint32_t size)
{
    const uint32_t f = test.Files;
    return RunFamily(test, layout, message, size,
                     [f, accumulate](uint32_t n, uint32_t m, uint64_t s, const Content&, Plan* plan) {
                         // An accumulation ends with old and new names side by side: 5 files in
                         // the root become 10. A sync ends with 5.
                         const uint32_t after = accumulate ? m + f : m;
                         plan->What = Change::Rename;
                         // Each renamed file counts twice, once for the copy under its new name
                         // and once for the old name, removed or brought back. Five files of 4096
                         // bytes give 10 files and 40960 bytes, while the total is still 5, as the
                         // source held when the run began.
                         plan->Runs[2] = {n + 1, m, m * s, 0, 2 * f, 2 * f * s};
                         plan->Runs[3] = {n + 1, after, after * s, 0, 0, 0};
                     });
}

// The last directory of the list (the last leaf of a tree) is left out of
// every run, with its F files.
int TRV_TestSsync::TestExcludeDirs(const TestRecord& test, char* message, uint32_t size)
{
    return TestExcluded(test, Layout::FlatDirs, message, size);
}

int TRV_TestSsync::TestExcludeDirsEx(const TestRecord& test, char* message, uint32_t size)
{
    return TestExcluded(test, Layout::Tree, message, size);
}

int TRV_TestSsync::TestExcluded(const TestRecord& test, Layout layout, char* message, uint32_t size)
{
    const uint32_t f = test.Files;
    return RunFamily(test, layout, message, size,
                     [f](uint32_t n, uint32_t m, uint64_t s, const Content& content, Plan* plan) {
                         const uint32_t synced = m - f;
                         // The excluded directory is missing from both directory counts, so the
                         // defaults are replaced. For the tree of 39 directories with 4 files of
                         // 1024 bytes this is {39, 152, 155648, 38, 152, 155648}. The directory
                         // has to be a leaf, or more than f files would be missing.
                         plan->Runs[0] = {n, synced, synced * s, n - 1, synced, synced * s};
                         plan->Runs[1] = {n, synced, synced * s, 0, 0, 0};
                         // Directories are listed before their subdirectories, so the last entry
                         // has nothing below it. The check is needed because back() is undefined
                         // for an empty vector.
                         plan->ExcludeDir = content.Dirs.empty() ? std::string() : content.Dirs.back();
                         plan->TreesDiffer = true;
                     });
}

// Only the "bin" files are admitted; every directory is still made.
int TRV_TestSsync::TestSearchRules(const TestRecord& test, char* message, uint32_t size)
{
    return RunFamily(test, Layout::DirsByTurns, message, size,
                     [](uint32_t, uint32_t, uint64_t, const Content&, Plan* plan) {
                         // The default runs fit unchanged, because m counts "bin" files only while
                         // n counts all directories: {3, 4, 16384, 2, 4, 16384}. The trees still
                         // differ, since the second directory arrives without its "dat" files.
                         plan->Rules = "bin";
                         plan->TreesDiffer = true;
                     });
}

int TRV_TestSsync::TestSearchRulesEx(const TestRecord& test, char* message, uint32_t size)
{
    return RunFamily(test, Layout::TreeByTurns, message, size,
                     [](uint32_t, uint32_t, uint64_t, const Content&, Plan* plan) {
                         // The same expectation through a name pattern: 39 directories, 20 of them
                         // with 4 files of 1024 bytes, give {40, 80, 81920, 39, 80, 81920}.
                         plan->Rules = "*.bin";
                         plan->TreesDiffer = true;
                     });
}

int TRV_TestSsync::TestSyncErrors(const TestRecord& test, char* message, uint32_t size)
{
    // Makes its runs itself, because files must stay held during one of them, which a Plan does
    // not do. Run 1 copies everything, run 2 meets changed files that are held open, and run 3
    // follows their release.
    if (!ClearTestDirectories()) {
        SetMessage(message, size, "Cannot clear test directories.");
        return 0;
    }
    std::vector<std::string> dirs, files, locked;
    if (!CreateDirectories(m_SourceDir.c_str(), test.Dirs, &dirs)) {
        SetMessage(message, size, kCannotCreateDirs);
        return 0;
    }
    for (size_t i = 0; i < dirs.size(); ++i) {
        // The files of the second directory form the list to be locked, so the table row needs at
        // least two directories.
        if (!CreateFiles(dirs[i].c_str(), "bin", test.Files, test.Size, i == 1 ? &locked : &files)) {
            SetMessage(message, size, "Cannot create test files");
            return 0;
        }
    }
    // With the table's 2 directories and 4 files of 4096 bytes: d = 2, m = 8, a = 4.
    const uint32_t d = test.Dirs, m = d * test.Files, a = static_cast<uint32_t>(locked.size());
    const uint64_t s = test.Size;
    Counters counters;
    if (!RunSync(test.Mode, test.ScanWorkers, test.SyncWorkers, nullptr, nullptr, &counters, message, size, nullptr) ||
        !CheckCounters(counters, TRV_STATUS_COMPLETED, d + 1, m, m * s, d, m, m * s, 0, message, size, "1"))
        return 0;
    if (!CompareDirectories(m_SourceDir.c_str(), m_DestDir.c_str())) {
        SetMessage(message, size, kNotIdentical);
        return 0;
    }
    Pause(kSsyncChangePause);
    // Comes before the locking, because ModifyFile has to open the same files. It comes after run
    // 1, so that the destination holds older versions and run 2 has a reason to read these files.
    if (!ModifyFiles(locked, 2 * test.Size)) {
        SetMessage(message, size, "Cannot modify test files.");
        return 0;
    }
    std::vector<std::unique_ptr<TRV_File>> held;
    // The files stay held on every way out of this block.
    struct Release {
        // Closes the held files on the early returns below. After the explicit unlock before run 3
        // it finds an empty vector and does nothing.
        TRV_TestSsync* Suite;
        std::vector<std::unique_ptr<TRV_File>>* Held;
        ~Release() { Suite->UnlockFiles(Held); }
    } release{this, &held};
    // If a later file cannot be opened, the earlier ones are already in the vector and Release
    // closes them.
    if (!LockFiles(locked, &held)) {
        SetMessage(message, size, "Cannot lock test files.");
        return 0;
    }
    TRV_ProcessLog log(m_UserConfig);
    // The run has to finish with errors instead of failing: nothing is synchronized, 4 errors are
    // counted and the log names the same 4 files. A doubled file counts as two old ones in the
    // total, (8 + 4) * 4096 = 49152.
    if (!RunSync(test.Mode, test.ScanWorkers, test.SyncWorkers, nullptr, nullptr, &counters, message, size, &log) ||
        !CheckCounters(counters, TRV_STATUS_COMPLETED_WITH_ERRORS, d + 1, m, (m + test.Files) * s, 0, 0, 0, a, message,
                       size, "2") ||
        !CheckSyncErrors(locked, &log, message, size))
        return 0;
    // Has to come before run 3, which expects to read the files that run 2 could not.
    UnlockFiles(&held);
    // Only the files missed before are copied now: 4 of 8192 bytes, 32768 together. This shows
    // that the failed run did not mark them as done.
    if (!RunSync(test.Mode, test.ScanWorkers, test.SyncWorkers, nullptr, nullptr, &counters, message, size, nullptr) ||
        !CheckCounters(counters, TRV_STATUS_COMPLETED, d + 1, m, (m + test.Files) * s, 0, a, 2 * s * a, 0, message,
                       size, "3"))
        return 0;
    if (!CompareDirectories(m_SourceDir.c_str(), m_DestDir.c_str())) {
        SetMessage(message, size, kNotIdentical);
        return 0;
    }
    return FormatCounters(counters, message, size);
}

// ---- clearing

int TRV_TestSsync::ClearTestDirectories()
{
    // NotEmpty is used as a format string and must keep exactly one "%s", for the path.
    const struct {
        const std::string* Directory;
        const char* NotEmpty;
    } directories[] = {{&m_SourceDir, "%s - source directory is not empty"},
                       {&m_DestDir, "%s - Dest directory is not empty"}};
    for (const auto& entry : directories) {
        if (!ClearDirectory(entry.Directory->c_str(), "*")) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot clear directory - %s", entry.Directory->c_str());
            return 0;
        }
        if (!IsDirectoryEmpty(entry.Directory->c_str())) {
            TRV_REPORT(TRV_LEVEL_ERROR, entry.NotEmpty, entry.Directory->c_str());
            return 0;
        }
    }
    return 1;
}

int TRV_TestSsync::ClearDirectory(const char* directory, const char* pattern)
{
    std::vector<SignatureEntry> entries;
    if (!ListEntries(directory, pattern, &entries)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TestSsync::ClearDirectory: Cannot parse directory - %s", directory);
        return 0;
    }
    // The names were collected beforehand, so deleting does not disturb the listing. The first
    // entry that cannot be removed ends the clearing and leaves the rest in place.
    for (const SignatureEntry& entry : entries) {
        // Removed by name inside the directory, a link as a link: nothing
        // outside the directory is reached.
        const char* path = entry.Path.c_str();
        uint32_t error = 0;
        // The entry is tried by itself first, and with everything below it only if that fails. The
        // error reported is the one left after the second attempt.
        if (TRV_DeleteInTree(directory, path, 0, &error) || TRV_DeleteTreeInTree(directory, path, nullptr, &error))
            continue;
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TestSsync::ClearDirectory: cannot delete (ERR:%" PRIu32 ") %s - %s", error,
                   entry.Directory ? "directory" : "file", path);
        return 0;
    }
    return 1;
}

// A directory that cannot be listed also gives 0, so callers treat it as not empty and stop.
int TRV_TestSsync::IsDirectoryEmpty(const char* directory)
{
    std::vector<SignatureEntry> entries;
    if (!ListEntries(directory, "*", &entries)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TestSsync::IsDirectoryEmpty: Cannot parse directory - %s", directory);
        return 0;
    }
    return entries.empty() ? 1 : 0;
}

// ---- generators and changes

int TRV_TestSsync::CreateFile(const char* path, uint32_t size)
{
    TRV_File file;
    uint32_t error = 0;
    if (!file.Open(path, TRV_FILE_CREATE, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TestSsync::CreateFile: Cannot create test file - %s", path);
        return 0;
    }
    const std::vector<char> block(kSsyncWriteBlock, 0x01);
    // Full blocks first, then the rest: 8192 bytes take two writes and 1024 take one short one.
    // Size 0 writes nothing and leaves an empty file.
    for (uint32_t written = 0; written < size;) {
        const uint32_t length = std::min(kSsyncWriteBlock, size - written);
        uint32_t count = 0;
        if (!file.Write(block.data(), length, &count, &error)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TestSsync::CreateFile: Cannot write test file - %s", path);
            return 0;
        }
        written += length;
    }
    // The result of closing is the result of the method, so an error that shows only at the close
    // still fails the test.
    return file.Close();
}

int TRV_TestSsync::CreateFiles(const char* directory, const char* extension, uint32_t count, uint32_t size,
                               std::vector<std::string>* files)
{
    for (uint32_t i = 0; i < count; ++i) {
        // Numbering restarts in each directory, so the same names occur in all of them and only
        // the full path identifies a file.
        const std::string path = JoinTest(directory, "test_file_" + std::to_string(i) + "." + extension);
        // Appends to what the list already holds. The path is added before the file exists, so
        // after a failure the last entry may name no file.
        files->push_back(path);
        if (!CreateFile(path.c_str(), size))
            return 0;
    }
    return 1;
}

int TRV_TestSsync::CreateFilesInDirectories(const std::vector<std::string>& directories, const char* extension,
                                            uint32_t count, uint32_t size, std::vector<std::string>* files)
{
    // Goes directory by directory, which puts the files of the first directory at the head of the
    // list. DeleteFiles and RenameFiles take their files from there.
    for (const std::string& directory : directories)
        if (!CreateFiles(directory.c_str(), extension, count, size, files))
            return 0;
    return 1;
}

int TRV_TestSsync::CreateDirectories(const char* directory, uint32_t count, std::vector<std::string>* directories)
{
    for (uint32_t i = 0; i < count; ++i) {
        const std::string path = JoinTest(directory, "test_dir_" + std::to_string(i));
        uint32_t error = 0;
        if (!TRV_CreateDirectory(path.c_str(), &error)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TestSsync::CreateDirectories: cannot (ERR:%" PRIu32 ") create directory - %s", error,
                       path.c_str());
            return 0;
        }
        directories->push_back(path);
    }
    return 1;
}

int TRV_TestSsync::CreateDirectories(const char* directory, uint32_t level, uint32_t lastLevel, uint32_t count,
                                     std::vector<std::string>* directories)
{
    // The depth is the test table's (at most a few levels).
    for (uint32_t i = 0; i < count; ++i) {
        const std::string path = JoinTest(directory, "test_dir_" + std::to_string(i));
        uint32_t error = 0;
        if (!TRV_CreateDirectory(path.c_str(), &error)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TestSsync::CreateDirectories: cannot (ERR:%" PRIu32 ") create directory - %s", error,
                       path.c_str());
            return 0;
        }
        // Recorded before the descent, so a parent precedes its subdirectories and the last entry
        // of the finished list is a leaf. TestExcluded and the alternating layouts depend on this
        // order.
        directories->push_back(path);
        // The level that equals lastLevel still gets its directories but no deeper ones, so a tree
        // has lastLevel + 1 levels.
        if (level < lastLevel && !CreateDirectories(path.c_str(), level + 1, lastLevel, count, directories))
            return 0;
    }
    return 1;
}

int TRV_TestSsync::ModifyFile(const char* path, uint32_t size)
{
    TRV_File file;
    uint32_t error = 0;
    if (!file.Open(path, TRV_FILE_OPEN_EXISTING, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot open test file - %s", path);
        return 0;
    }
    // Another byte value than CreateFile writes, so the content changes as well as the size. The
    // callers pass twice the old size, which overwrites all the old bytes.
    const std::vector<char> block(kSsyncWriteBlock, 0x02);
    for (uint32_t written = 0; written < size;) {
        const uint32_t length = std::min(kSsyncWriteBlock, size - written);
        uint32_t count = 0;
        if (!file.Write(block.data(), length, &count, &error)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TestSsync::ModifyFile: Cannot write test file - %s", path);
            return 0;
        }
        written += length;
    }
    return file.Close();
}

int TRV_TestSsync::ModifyFiles(const std::vector<std::string>& files, uint32_t size)
{
    for (const std::string& path : files) {
        if (!ModifyFile(path.c_str(), size)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TestSsync::ModifyFiles: cannot modify file - %s", path.c_str());
            return 0;
        }
    }
    return 1;
}

int TRV_TestSsync::RenameFiles(std::vector<std::string>* files, uint32_t count)
{
    // A count above the length of the list stops at its end without an error.
    for (uint32_t i = 0; i < count && i < files->size(); ++i) {
        std::string& path = (*files)[i];
        char directory[TRV_MAX_PATH] = {};
        TRV_GetDirName(path.c_str(), directory, sizeof(directory));
        // "test_file_0.bin" becomes "copy_of_test_file_0.bin" in the same directory. For a path
        // without a slash find_last_of gives npos, and npos + 1 is 0, so the whole text is taken
        // as the name.
        const std::string renamed = JoinTest(directory, "copy_of_" + path.substr(path.find_last_of('/') + 1));
        uint32_t error = 0;
        if (!TRV_RenameFile(path.c_str(), renamed.c_str(), &error)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TestSsync::RenameFiles: cannot rename file - %s", path.c_str());
            return 0;
        }
        // Keeps the list in step with the disk, so that it still names existing files.
        path = renamed;
    }
    return 1;
}

int TRV_TestSsync::DeleteFiles(const std::vector<std::string>& files, uint32_t count)
{
    // The list keeps the deleted paths, so its first entries must not be opened afterwards.
    for (uint32_t i = 0; i < count && i < files.size(); ++i) {
        uint32_t error = 0;
        if (!TRV_DeleteFile(files[i].c_str(), &error)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TestSsync::DeleteFiles: cannot delete file - %s", files[i].c_str());
            return 0;
        }
    }
    return 1;
}

int TRV_TestSsync::LockFiles(const std::vector<std::string>& files, std::vector<std::unique_ptr<TRV_File>>* locked)
{
    for (const std::string& path : files) {
        auto file = std::make_unique<TRV_File>();
        uint32_t error = 0;
        if (!file->Open(path.c_str(), TRV_FILE_OPEN_EXCLUSIVE, &error)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TestSsync::LockFiles: Cannot lock test file - %s", path.c_str());
            return 0;
        }
        // The open object is the lock: the file is held for as long as the object stays in the
        // vector.
        locked->push_back(std::move(file));
    }
    return 1;
}

int TRV_TestSsync::UnlockFiles(std::vector<std::unique_ptr<TRV_File>>* locked)
{
    // Destroying the TRV_File objects is what releases the files, so this relies on their
    // destructor closing them. An empty vector is fine.
    locked->clear();
    return 1;
}

// ---- signatures

int TRV_TestSsync::CompareDirectories(const char* first, const char* second)
{
    // Two equal hashes stand for equal trees. 0 means different trees but also a tree that could
    // not be read; in the second case the reporter has a message.
    std::string left, right;
    if (!CalcDirectorySignature(first, &left)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TestSsync::CompareDirectories: cannot calc source signature");
        return 0;
    }
    if (!CalcDirectorySignature(second, &right)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TestSsync::CompareDirectories: cannot calc dest signature");
        return 0;
    }
    return left == right ? 1 : 0;
}

int TRV_TestSsync::CalcDirectorySignature(const char* directory, std::string* signature)
{
    TRV_Digest digest;
    if (!digest.Init(TRV_SIG_SHA256))
        return 0;
    // Depth first in name order, as a recursive walk would go: each level
    // keeps its sorted entries and the next one to hash.
    struct Level {
        std::vector<SignatureEntry> Entries;
        size_t Next = 0;
    };
    std::vector<Level> stack(1);
    // The root's own name is not hashed, so two trees in differently named directories can give
    // the same signature.
    if (!ListForSignature(directory, &stack.back().Entries))
        return 0;
    std::vector<char> buffer;
    while (!stack.empty()) {
        Level& level = stack.back();
        if (level.Next == level.Entries.size()) {
            stack.pop_back();
            continue;
        }
        // Advanced before the entry is handled, so that after a subdirectory the walk goes on with
        // the next entry of this level.
        const SignatureEntry entry = level.Entries[level.Next++];
        char text[TRV_MAX_PATH + 64];
        if (entry.Directory) {
            const int length = snprintf(text, sizeof(text), "DIRECTORY %s", entry.Name.c_str());
            // snprintf returns the length the full text would have had, so the value is capped at
            // what the buffer really holds.
            digest.Update(text, static_cast<size_t>(std::min<int>(length, sizeof(text) - 1)));
            Level below;
            if (!ListForSignature(entry.Path, &below.Entries))
                return 0;
            // May move the stack's storage and leave the reference "level" dangling, which is why
            // the loop starts over and takes it again.
            stack.push_back(std::move(below));
            continue;
        }
        // Size and modification time go in beside the name, so a copy with equal bytes but another
        // time makes the trees differ.
        const int length = snprintf(text, sizeof(text), "FILE %s %" PRIu64 " %" PRIu64, entry.Name.c_str(), entry.Size,
                                    entry.Modified);
        digest.Update(text, static_cast<size_t>(std::min<int>(length, sizeof(text) - 1)));
        // The content.
        TRV_File file;
        uint32_t error = 0;
        if (!file.Open(entry.Path.c_str(), TRV_FILE_OPEN_READ, &error)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SyncTest::CalcFileSignature: Cannot open file - %s", entry.Path.c_str());
            return 0;
        }
        uint64_t fileSize = 0;
        if (!file.GetFileSize(&fileSize, &error)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SyncTest::CalcFileSignature: cannot get file length from - %s", entry.Path.c_str());
            return 0;
        }
        if (fileSize == 0)
            continue;
        // Allocated at the first file that has content and reused for the others.
        if (buffer.empty())
            buffer.resize(kSsyncHashBlock);
        for (;;) {
            uint32_t count = 0;
            if (!file.Read(buffer.data(), kSsyncHashBlock, &count, &error)) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SyncTest::CalcFileSignature: Cannot read file - %s", entry.Path.c_str());
                return 0;
            }
            // A successful read of zero bytes marks the end of the file. The loop goes by this and
            // not by the size asked for above.
            if (count == 0)
                break;
            digest.Update(buffer.data(), count);
        }
    }
    uint8_t value[TRV_SIG_MAX_LENGTH] = {};
    uint32_t length = 0;
    if (!digest.Finish(value, &length))
        return 0;
    // Reached only after the digest is complete, so a failure on the way leaves the caller's text
    // as it was.
    signature->clear();
    // Two digits and the terminator. The byte 0x0A gives "0A", and the 32 bytes of SHA-256 give 64
    // characters.
    char hex[3];
    for (uint32_t i = 0; i < length; ++i) {
        snprintf(hex, sizeof(hex), "%.2X", value[i]);
        signature->append(hex);
    }
    return 1;
}

int TRV_TestSsync::CheckSyncErrors(const std::vector<std::string>& expected, TRV_ProcessLog* processLog,
                                   char* message, uint32_t size)
{
    const uint32_t errors = processLog->GetErrorCount();
    // Compared first, since the loop below looks only for names that were not expected and would
    // not notice an error missing from the log.
    if (errors != expected.size()) {
        snprintf(message, size, "Sync Error Count Mismatch: expected=%zu, actual=%" PRIu32, expected.size(), errors);
        return 0;
    }
    for (auto* node = processLog->GetOperationList()->GetHead(); node; node = node->m_Next) {
        if (!node->m_Item)
            continue;
        // Both sides are converted to upper case, so a difference in case does not count. The
        // logged name must be the full path, as the expected list holds full paths.
        const std::string name = UpperCase(node->m_Item->GetName());
        const bool found = std::any_of(expected.begin(), expected.end(),
                                       [&](const std::string& path) { return UpperCase(path) == name; });
        if (!found) {
            snprintf(message, size, "Unexpected Sync Error: %s", name.c_str());
            return 0;
        }
    }
    return 1;
}
