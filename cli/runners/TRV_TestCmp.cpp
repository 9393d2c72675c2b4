/*
 * Tests the compare engine on a source tree and a scratch destination. ExecuteTests checks and
 * clears the directories, then calls the method of each table row through a member pointer. The
 * analysis row fills m_Items and the source totals, and the other rows measure the engine's
 * reports against them, so it has to run first. The change rows copy the source to the
 * destination, make a few recorded changes, compare, and require the report to show those changes
 * and no others. m_Counters holds the counters of the latest compare run.
 */
#include "runners/TRV_TestCmp.h"

#include <algorithm>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>

#include "common/TRV_HbkDescrTables.h"
#include "compare/TRV_CmpList.h"
#include "compare/TRV_CmpManager.h"
#include "compare/TRV_CmpReport.h"
#include "compare/export/TRV_CmpReporter.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "digest/TRV_FileVerify.h"
#include "fs/TRV_DirScout.h"
#include "fs/TRV_Directory.h"
#include "fs/TRV_File.h"
#include "fs/TRV_FileAttributes.h"
#include "fs/TRV_FileDates.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_FileTimes.h"
#include "fs/TRV_Path.h"
#include "options/TRV_ProcessOptions.h"
#include "reportstore/TRV_HbkReportFiles.h"
#include "runners/TRV_HbkCopyTest.h"
#include "runners/TRV_HbkRunFrame.h"
#include "runners/TRV_HbkTestScratch.h"
#include "settings/TRV_CmpOperation.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "tool/TRV_HbkTool.h"

namespace {

constexpr uint32_t kCmpTestPath = 4096;
constexpr uint32_t kCmpRowPause = 500;
constexpr uint32_t kCmpPassPause = 1000;
constexpr uint32_t kCmpReporterPoll = 100;
constexpr uint32_t kCmpMaxChanges = 1000000;
// Changes made per step of a row.
constexpr uint32_t kCmpStepMax = 10;
// The scout's listing flags (devices, FIFOs, sockets and hidden names) and
// its link setting.
constexpr uint32_t kCmpScoutFlags = 24;
constexpr int kCmpScoutLinks = 0;
// Change types and object types of the compare report.
constexpr uint32_t kCmpMissing = TRV_CMP_CHANGE_MISSING;
constexpr uint32_t kCmpExtra = TRV_CMP_CHANGE_EXTRA;
constexpr uint32_t kCmpSize = TRV_CMP_CHANGE_SIZE;
constexpr uint32_t kCmpCreation = TRV_CMP_CHANGE_CDATE;
constexpr uint32_t kCmpModification = TRV_CMP_CHANGE_MDATE;
constexpr uint32_t kCmpAttributes = TRV_CMP_CHANGE_ATTRS;
constexpr uint32_t kCmpContents = TRV_CMP_CHANGE_DATA;
// The compare flags of the rows. A copy never keeps its source's creation
// time here, so the creation dates are not compared.
constexpr uint32_t kCmpNoCreation = ~(TRV_CMP_CDATE | TRV_CMP_DIRCD);
constexpr uint32_t kCmpFlagsDch = 415 & kCmpNoCreation;
constexpr uint32_t kCmpFlagsFch = 511 & kCmpNoCreation;
constexpr uint32_t kCmpFlagsExtra = 127 & kCmpNoCreation;
constexpr uint32_t kCmpFlagsMdf = 0xFFFFFFFFu & kCmpNoCreation;
// The copy metadata flags of the synchronized destination: file times, and
// attributes, file times and directory times.
constexpr uint32_t kCmpSyncTimes = 0x4;
constexpr uint32_t kCmpSyncAll = 0x105;
// The planned changes of directories and files (creation times cannot be
// set here).
constexpr uint32_t kCmpPlannedChanges[] = {kCmpModification, kCmpAttributes};
constexpr const char* kCmpExtraFile = "CMP Test Extra File.txt";
constexpr const char* kCmpExtraDir = "CMP Test Extra Dir";
constexpr uint64_t kCmpAddedBytes = 1024;

using CmpRow = TRV_TestCmp::Row;
using CmpSuite = TRV_TestCmp;

// The last two columns are the stream count and the report format; the format matters to
// SaveReportFile alone. The "start" option is an index into this table, so 4 begins at the HTML
// report and 11 at "Compare Dirs DCH 1". The analysis must stay at index 0, because ExecuteTests
// runs kCmpRows[0] when a run starts further down.
constexpr CmpRow kCmpRows[] = {
    {"Analyze Source Dir", &CmpSuite::AnalyzeSourceDir, 1, 0},
    {"Compare Empty Dest", &CmpSuite::CompareEmptyDest, 1, 0},
    {"Compare Empty Dest x2", &CmpSuite::CompareEmptyDest, 2, 0},
    {"Compare Empty Dest x4", &CmpSuite::CompareEmptyDest, 4, 0},
    {"Save HTML Report File", &CmpSuite::SaveReportFile, 1, 0},
    {"Save Text Report File", &CmpSuite::SaveReportFile, 1, 1},
    {"Save CSV Report File", &CmpSuite::SaveReportFile, 1, 2},
    {"Save PDF Report File", &CmpSuite::SaveReportFile, 1, 6},
    {"Save XML Report File", &CmpSuite::SaveReportFile, 1, 5},
    {"Save QRP Report File", &CmpSuite::SaveReportFile, 1, 3},
    {"Compare Dirs NCH 1", &CmpSuite::CompareDirsNCH, 1, 0},
    {"Compare Dirs DCH 1", &CmpSuite::CompareDirsDCH, 1, 0},
    {"Compare Dirs FCH 1", &CmpSuite::CompareDirsFCH, 1, 0},
    {"Compare Dirs EXTRA", &CmpSuite::CompareDirsEXTR, 1, 0},
    {"Compare Dirs MDF 1", &CmpSuite::CompareDirsMDF, 1, 0},
};
// The value the QRP row carries in its format column; it selects the load, save and digest check
// in SaveReportFile.
constexpr uint32_t kCmpNativeFormat = 3;

// The declaration stands apart from the definition to carry the format attribute, which lets the
// compiler check the arguments against the format text.
std::string CmpText(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string CmpText(const char* format, ...)
{
    // Longer text is cut off by vsnprintf, not overrun; the extra 128 bytes leave room for the
    // wording around one path.
    char text[kCmpTestPath + 128];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    return text;
}

// Falls back to the plain number of bytes when the size cannot be formatted.
std::string CmpSize(uint64_t bytes)
{
    char text[TRV_MAX_NAME];
    if (!TRV_FormatSize(bytes, text, sizeof(text)))
        snprintf(text, sizeof(text), "%" PRIu64, bytes);
    return text;
}

const char* CmpPlural(uint64_t count)
{
    return count == 1 ? "" : "s";
}

// Adds a separator only where none is present: "/" and "a" give "/a", "/a" and "b" give "/a/b".
// Both the keys of m_Items and the paths in the change lists are built here and later compared as
// plain text, so the form has to stay the same everywhere.
std::string CmpJoinPath(const std::string& directory, const char* name)
{
    return directory + (!directory.empty() && directory.back() == '/' ? "" : "/") + name;
}

// directory is written only when the path exists, so a caller must not read it after a 0. Links
// are followed: a link to a directory counts as a directory.
int CmpExists(const char* path, int* directory)
{
    tagTRV_FILE_INFO info{};
    uint32_t error = 0;
    if (!TRV_GetFileInfo(path, TRV_FILE_INFO_FOLLOW_LINKS, &info, &error))
        return 0;
    *directory = info.Attributes & TRV_FILE_ATTRIBUTE_DIRECTORY ? 1 : 0;
    return 1;
}

// One level of a destination walk: its subdirectories and files by name.
struct CmpListing {
    std::vector<std::pair<std::string, uint64_t>> Files;
    std::vector<std::string> Dirs;
};

// Fills the listing with full paths, sorted, so that repeated runs over the same tree pick the
// same entries. Links are left out, which keeps the modification routines from changing something
// outside the destination through one. The results are appended, so the caller passes a fresh
// listing.
int CmpList(const std::string& directory, CmpListing* listing)
{
    TRV_Directory dir;
    uint32_t error = 0;
    if (!dir.Parse(directory.c_str(), "*",
                   TRV_DIR_PARSE_FILES | TRV_DIR_PARSE_DIRS | TRV_DIR_PARSE_DETAILS | TRV_DIR_PARSE_HIDDEN, 0, 0,
                   &error))
        return 0;
    dir.Sort();
    for (const tagTRV_DIR_ITEM* item = dir.GetDirList()->First; item; item = item->Next)
        if (!item->LinkFlag)
            listing->Dirs.push_back(CmpJoinPath(directory, item->Name));
    for (const tagTRV_DIR_ITEM* item = dir.GetFileList()->First; item; item = item->Next)
        if (!item->LinkFlag)
            listing->Files.emplace_back(CmpJoinPath(directory, item->Name), item->Size);
    return 1;
}

// The normal form of a path given as an option (no doubled or trailing
// separators): the engine's change names begin with it.
std::string CmpNormal(const std::string& path)
{
    // If the path cannot be normalised, the text is used as it was given.
    char normal[kCmpTestPath];
    return TRV_NormalizePath(path.c_str(), normal, sizeof(normal), 1) ? std::string(normal) : path;
}

// A linear search is enough: a change list grows by at most kCmpStepMax entries per step, and the
// rows that look paths up here make two steps, so it stays within 20.
bool CmpListed(const TRV_TestCmp::ChangeList& list, const std::string& path)
{
    return std::any_of(list.begin(), list.end(), [&](const auto& entry) { return entry.first == path; });
}


// Walks the subdirectories below the directory, depth first in listing
// order, until *count reaches the maximum. visit acts on one: 0 ends the
// walk with 0, 1 counts it, 2 passes it by (its subdirectories are still
// walked).
int CmpWalkDirs(const std::string& directory, uint32_t maximum, uint32_t* count,
                const std::function<int(const std::string&)>& visit)
{
    // The count is shared by all levels of the recursion, so the maximum holds for the whole walk
    // and not for one directory. The starting directory itself is not handed to visit, only what
    // lies below it.
    if (*count >= maximum)
        return 1;
    CmpListing listing;
    if (!CmpList(directory, &listing))
        return 0;
    for (const std::string& path : listing.Dirs) {
        const int visited = visit(path);
        if (!visited)
            return 0;
        if (visited == 1 && ++*count >= maximum)
            return 1;
        // A subdirectory is listed after visit has acted on it, so a directory created inside it
        // by visit would be found and visited too. AddExtraDirs avoids this by recording names
        // without creating anything.
        if (!CmpWalkDirs(path, maximum, count, visit))
            return 0;
        if (*count >= maximum)
            return 1;
    }
    return 1;
}

}  // namespace

int TRV_TestCmp::ExecuteTests()
{
    // Totals of an earlier call are dropped, so a second call on the same object starts from
    // nothing.
    m_Source.clear();
    m_Dest.clear();
    m_SourceDirs = 0;
    m_SourceFiles = 0;
    m_SourceSpace = 0;
    const uint32_t rowCount = static_cast<uint32_t>(std::size(kCmpRows));
    // An option that is absent or empty gives the default: without "i" there is one pass, without
    // "start" the run begins at row 0.
    auto number = [&](const char* name, uint32_t def) {
        const std::string text = m_Tool->GetOption(name, TRV_MAX_NAME);
        return text.empty() ? def : static_cast<uint32_t>(strtoul(text.c_str(), nullptr, 10));
    };
    const uint32_t passes = number("i", 1);
    const uint32_t start = number("start", 0);

    // Normalised before use, because the keys of m_Items begin with this path: "/data//src/" must
    // become "/data/src" to match later look-ups.
    m_Source = CmpNormal(m_Tool->GetOption("source", kCmpTestPath));
    int directory = 0;
    if (m_Source.empty()) {
        printf("Source directory is missing.\n");
        return 0;
    }
    if (!CmpExists(m_Source.c_str(), &directory) || !directory) {
        printf("Source directory does not exist - %s\n", m_Source.c_str());
        return 0;
    }
    if (m_Tool->IsDirectoryEmpty(m_Source.c_str())) {
        printf("The source directory is empty.\n");
        return 0;
    }
    m_Dest = CmpNormal(m_Tool->GetOption("dest", kCmpTestPath));
    if (m_Dest.empty()) {
        printf("Dest directory is missing.\n");
        return 0;
    }
    // Only existence is checked here; a destination that is not a directory is refused by Accept
    // below.
    if (!CmpExists(m_Dest.c_str(), &directory)) {
        printf("Dest directory does not exist - %s\n", m_Dest.c_str());
        return 0;
    }
    // The object lives until this method returns, so its destructor writes the marker after the
    // last row or after an early return, and not between the rows, where it would be one entry too
    // many in the destination.
    TRV_HbkTestScratch scratch;
    if (!scratch.Accept(m_Dest.c_str(), {m_Source}, 0))
        return 0;
    if (!m_Tool->ClearDirectory(m_Dest.c_str(), "*")) {
        printf("Cannot clear dest directory - %s\n", m_Dest.c_str());
        return 0;
    }
    // Prints the row name before the work and flushes it, so a long row can be seen running. A
    // failed row prints the text left in result, which stays empty when the method has only logged
    // its error or given none, and the 0 returned here ends the whole test.
    auto runRow = [&](const CmpRow& row) {
        std::string result;
        printf("%-30s ... ", row.Name);
        fflush(stdout);
        if (!(this->*row.Operation)(row, &result)) {
            printf("Error. (%s)\n", result.c_str());
            fflush(stdout);
            return 0;
        }
        printf("Ok. (%s)\n", result.c_str());
        fflush(stdout);
        TRV_HbkTestScratch::Pause(kCmpRowPause);
        return 1;
    };
    for (uint32_t pass = 0; pass < passes; ++pass) {
        printf("%.4lu --------------------------------\n\n", static_cast<unsigned long>(pass));
        // The rows compare against the source totals: a run that starts
        // past the analysis still needs it once.
        if (pass == 0 && start > 0 && start < rowCount && !runRow(kCmpRows[0]))
            return 0;
        for (uint32_t index = start; index < rowCount; ++index)
            if (!runRow(kCmpRows[index]))
                return 0;
        printf("\n");
        fflush(stdout);
        if (passes > 1)
            TRV_HbkTestScratch::Pause(kCmpPassPause);
    }
    return 1;
}

// Takes an inventory of the source with the scout, independently of the compare engine, so that
// the engine's figures can be checked against a second count. m_Items maps the full path of each
// reported item to 1 for a directory and 0 for anything else.
int TRV_TestCmp::AnalyzeSourceDir(const Row&, std::string* result)
{
    m_Items.clear();
    TRV_DirScout scout(kCmpScoutFlags, kCmpScoutLinks);
    // Returning 1 lets the scout go on. The callback writes to m_Items, so the map is not read
    // until the scout has stopped running.
    scout.SetCallback([this](const char* directory, const char* name, int isDirectory) {
        m_Items[CmpJoinPath(directory, name)] = isDirectory;
        return 1;
    });
    if (!scout.Explore(m_Source.c_str()))
        return 0;
    while (scout.GetStatus() == TRV_STATUS_RUNNING)
        TRV_Sleep(TRV_HBK_POLL_INTERVAL);
    // Any final status other than completed fails the row, since partial totals would make the
    // later rows report false mismatches.
    if (scout.GetStatus() != TRV_STATUS_COMPLETED)
        return 0;
    m_SourceDirs = scout.GetDirCount();
    m_SourceFiles = scout.GetFileCount();
    m_SourceSpace = scout.GetTotalSpace();
    *result = CmpText("Total: %lu Dir%s, %lu File%s, %s, Items %lu", static_cast<unsigned long>(m_SourceDirs),
                      CmpPlural(m_SourceDirs), static_cast<unsigned long>(m_SourceFiles), CmpPlural(m_SourceFiles),
                      CmpSize(m_SourceSpace).c_str(), static_cast<unsigned long>(m_Items.size()));
    return 1;
}

// The settings shared by all compare rows; the rows differ in the compare flags and in the stream
// count taken from the table.
void TRV_TestCmp::SetupOperation(const Row& row, uint32_t compareFlags, TRV_CmpOperation* operation) const
{
    operation->SetSourceDir(m_Source.c_str());
    operation->SetDestDir(m_Dest.c_str());
    operation->GetProcessOptions()->SetStreamCount(row.Streams);
    operation->SetMaxChangeCount(kCmpMaxChanges);
    operation->SetCompareFlags(compareFlags);
}

// Runs one compare and leaves its report in the caller's object and its counters in m_Counters. A
// 1 means that a report was obtained, not that it holds what was expected: the callers judge that
// with CheckCounters and CheckChanges.
int TRV_TestCmp::DoCompare(const Row& row, TRV_CmpOperation* operation, TRV_CmpReport* report)
{
    auto manager = std::make_unique<TRV_CmpManager>(m_Tool->GetConfig(), m_Tool->GetUserConfig(), m_Tool->GetParams());
    if (!manager->Init(operation, row.Name) || !manager->StartProcess())
        return 0;
    TRV_HbkRunFrame::WatchProgress(manager.get(), true);
    manager->UpdateStatusString();
    // Cleared before the update, so no figure of an earlier row can remain and satisfy
    // CheckCounters.
    TRV_HbkClearCounters(&m_Counters);
    manager->UpdateCounters(&m_Counters);
    // The manager is local to this method, so the report is copied into the caller's object before
    // the manager goes away.
    if (!report->SetContent(manager->GetCmpReport())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TestCmp::DoCompare: cannot copy CMP report object");
        return 0;
    }
    return 1;
}

// The totals are expected to equal the source analysis whatever the destination holds; the changed
// figures are the caller's. With 10 re-dated and 10 re-attributed directories, the caller passes
// 20 directories, 0 files, 0 bytes and 20 changes. The first mismatch is written to result and
// ends the check.
int TRV_TestCmp::CheckCounters(const TRV_CmpReport* report, uint32_t dirs, uint32_t files, uint64_t space,
                               uint32_t changes, int processed, std::string* result) const
{
    auto check32 = [&](const char* what, uint32_t expected, uint32_t actual) {
        if (expected == actual)
            return 1;
        *result = CmpText("%s Mismatch: Expected %lu, Actual %lu", what, static_cast<unsigned long>(expected),
                          static_cast<unsigned long>(actual));
        return 0;
    };
    auto check64 = [&](const char* what, uint64_t expected, uint64_t actual) {
        if (expected == actual)
            return 1;
        *result = CmpText("%s Mismatch: Expected %" PRIu64 ", Actual %" PRIu64, what, expected, actual);
        return 0;
    };
    if (!check32("Total Dirs", m_SourceDirs, report->GetTotalDirs()) ||
        !check32("Total Files", m_SourceFiles, report->GetTotalFiles()) ||
        !check64("Total Space", m_SourceSpace, report->GetTotalSpace()))
        return 0;
    // processed is 0 where the row is about something else, as in SaveReportFile; the run's
    // counters are then left unchecked.
    if (processed && (!check32("Processed Dirs", m_SourceDirs, m_Counters.ProcessedDirs) ||
                      !check32("Processed Files", m_SourceFiles, m_Counters.ProcessedFiles) ||
                      !check64("Processed Space", m_SourceSpace, m_Counters.ProcessedSpace)))
        return 0;
    return check32("Changed Dirs", dirs, report->GetChangedDirs()) &&
                   check32("Changed Files", files, report->GetChangedFiles()) &&
                   check64("Changed Space", space, report->GetChangedSpace()) &&
                   check32("Change Count", changes, report->GetChangeCount())
               ? 1
               : 0;
}

// Each list entry holds a path and one number, and a negative argument says what that number is.
// With objectType -1 it is the object type, as in the extra items row; with changeType -1 it is
// the change type, as in the date, attribute and data rows. The argument that is not negative is
// required of every change.
int TRV_TestCmp::CheckChanges(const TRV_CmpReport* report, const ChangeList& list, int64_t objectType,
                              int64_t changeType, std::string* result) const
{
    // The loop finds reported changes that are not in the list. A listed change that was not
    // reported shows up in the change count instead, which CompareChanged checks beforehand.
    std::map<std::string, uint32_t> expected(list.begin(), list.end());
    for (auto* node = report->GetChangeList()->GetChangeList()->GetHead(); node; node = node->m_Next) {
        const tagTRV_CMP_CHANGE* change = node->m_Item;
        if (!change)
            continue;
        const char* name = change->ObjectName ? change->ObjectName : "";
        auto found = expected.find(name);
        if (found == expected.end()) {
            *result = CmpText("Unexpected Change: %s", name);
            return 0;
        }
        const uint32_t wantObject = objectType < 0 ? found->second : static_cast<uint32_t>(objectType);
        if (change->ObjectType != wantObject) {
            *result = CmpText("Change Object Type Mismatch: Expected %lu, Actual %lu",
                              static_cast<unsigned long>(wantObject), static_cast<unsigned long>(change->ObjectType));
            return 0;
        }
        const uint32_t wantChange = changeType < 0 ? found->second : static_cast<uint32_t>(changeType);
        if (change->ChangeType != wantChange) {
            *result = CmpText("Change Type Mismatch: Expected %lu, Actual %lu", static_cast<unsigned long>(wantChange),
                              static_cast<unsigned long>(change->ChangeType));
            return 0;
        }
    }
    return 1;
}

std::string TRV_TestCmp::ChangedText(const TRV_CmpReport* report)
{
    return CmpText("Changed: %lu Dir%s, %lu File%s, %s, Changes %lu",
                   static_cast<unsigned long>(report->GetChangedDirs()), CmpPlural(report->GetChangedDirs()),
                   static_cast<unsigned long>(report->GetChangedFiles()), CmpPlural(report->GetChangedFiles()),
                   CmpSize(report->GetChangedSpace()).c_str(), static_cast<unsigned long>(report->GetChangeCount()));
}

// Needs an empty destination: it expects every item of the source to be reported as a change, so
// the changed figures equal the source totals and the change count equals the size of m_Items.
int TRV_TestCmp::CompareSourceTree(const Row& row, int processed, TRV_CmpReport* report, std::string* result)
{
    TRV_CmpOperation operation(m_Tool->GetUserConfig());
    SetupOperation(row, TRV_CMP_DEFAULT_FLAGS, &operation);
    if (!DoCompare(row, &operation, report))
        return 0;
    const uint32_t items = static_cast<uint32_t>(m_Items.size());
    return CheckCounters(report, m_SourceDirs, m_SourceFiles, m_SourceSpace, items, processed, result);
}

// Clears the destination, checks the figures through CompareSourceTree, and then checks that each
// reported change is a missing item known from the analysis.
int TRV_TestCmp::CompareEmptyDest(const Row& row, std::string* result)
{
    if (!m_Tool->ClearDirectory(m_Dest.c_str(), "*")) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot clear dest directory - %s", m_Dest.c_str());
        return 0;
    }
    TRV_CmpReport report(m_Tool->GetConfig(), m_Tool->GetUserConfig(), m_Tool->GetParams());
    if (!CompareSourceTree(row, 1, &report, result))
        return 0;
    for (auto* node = report.GetChangeList()->GetChangeList()->GetHead(); node; node = node->m_Next) {
        const tagTRV_CMP_CHANGE* change = node->m_Item;
        if (!change)
            continue;
        // A change is named by its path below the destination and is translated back to the source
        // for the look-up. With source /s and destination /d, "/d/a/b.txt" loses "/d", then the
        // leading slash, and becomes "/s/a/b.txt".
        const std::string name = change->ObjectName ? change->ObjectName : "";
        // The same item below the source.
        std::string rest = name.compare(0, m_Dest.size(), m_Dest) == 0 ? name.substr(m_Dest.size()) : name;
        while (!rest.empty() && rest.front() == '/')
            rest.erase(0, 1);
        const auto item = m_Items.find(CmpJoinPath(m_Source, rest.c_str()));
        if (item == m_Items.end()) {
            *result = CmpText("Unexpected Change: %s", name.c_str());
            return 0;
        }
        // The object type is checked for items the scout did not report as directories; for
        // directories only the change type below is checked.
        if (!item->second && change->ObjectType != TRV_CMP_OBJECT_FILE) {
            *result = CmpText("Change Object Type Mismatch: Expected %lu, Actual %lu",
                              static_cast<unsigned long>(TRV_CMP_OBJECT_FILE),
                              static_cast<unsigned long>(change->ObjectType));
            return 0;
        }
        if (change->ChangeType != kCmpMissing) {
            *result = CmpText("Change Type Mismatch: Expected %lu, Actual %lu", static_cast<unsigned long>(kCmpMissing),
                              static_cast<unsigned long>(change->ChangeType));
            return 0;
        }
    }
    *result = ChangedText(&report);
    return 1;
}

// Exports the report of a fresh compare in the row's format and requires the export to complete.
// Only the native format is also read back; for the others a completed export is the whole test.
int TRV_TestCmp::SaveReportFile(const Row& row, std::string* result)
{
    char fileName[TRV_MAX_PATH];
    int generated = 0;
    if (!TRV_HbkBuildReportFileName(row.Format, "Compare", nullptr, &generated, fileName, sizeof(fileName)))
        return 0;
    TRV_CmpReport report(m_Tool->GetConfig(), m_Tool->GetUserConfig(), m_Tool->GetParams());
    if (!CompareSourceTree(row, 0, &report, result))
        return 0;
    {
        // The inner block destroys the reporter before the exported file is loaded and hashed
        // below.
        TRV_CmpReporter reporter(m_Tool->GetConfig(), m_Tool->GetUserConfig());
        reporter.SetManageReports(generated);
        reporter.SetCompress(0);
        if (!reporter.StartExport(&report, row.Format, fileName))
            return 0;
        while (reporter.GetProcessStatus() == TRV_STATUS_RUNNING)
            TRV_Sleep(kCmpReporterPoll);
        if (reporter.GetProcessStatus() != TRV_STATUS_COMPLETED)
            return 0;
    }
    const char* shortName = TRV_GetFileName(fileName);
    // The round trip: the file is loaded, its figures are compared with the report in memory, it
    // is saved again under another name, and the two files must have the same digest. Equal
    // figures alone would not show a loss in the list of changes; equal files do show that a load
    // and a save reproduce the file.
    if (row.Format == kCmpNativeFormat) {
        TRV_CmpReport loaded(m_Tool->GetConfig(), m_Tool->GetUserConfig(), m_Tool->GetParams());
        uint32_t error = 0;
        if (!loaded.Load(fileName, 1, nullptr, &error)) {
            *result = CmpText("Cannot Load Report File: %s", shortName);
            return 0;
        }
        auto check = [&](const char* what, uint64_t expected, uint64_t actual) {
            if (expected == actual)
                return 1;
            *result = CmpText("Loaded %s Mismatch: Expected %" PRIu64 ", Actual %" PRIu64, what, expected, actual);
            return 0;
        };
        auto check32 = [&](const char* what, uint32_t expected, uint32_t actual) {
            if (expected == actual)
                return 1;
            *result = CmpText("Loaded %s Mismatch: Expected %lu, Actual %lu", what,
                              static_cast<unsigned long>(expected), static_cast<unsigned long>(actual));
            return 0;
        };
        if (!check32("Total Dirs", report.GetTotalDirs(), loaded.GetTotalDirs()) ||
            !check32("Total Files", report.GetTotalFiles(), loaded.GetTotalFiles()) ||
            !check("Total Space", report.GetTotalSpace(), loaded.GetTotalSpace()) ||
            !check32("Changed Dirs", report.GetChangedDirs(), loaded.GetChangedDirs()) ||
            !check32("Changed Files", report.GetChangedFiles(), loaded.GetChangedFiles()) ||
            !check("Changed Space", report.GetChangedSpace(), loaded.GetChangedSpace()) ||
            !check32("Change Count", report.GetChangeCount(), loaded.GetChangeCount()))
            return 0;
        // The last four characters, the extension, are replaced: "Compare.qrp" becomes
        // "Compare_copy.qrp". The size test keeps the subtraction from wrapping on a name shorter
        // than four characters.
        std::string copy(fileName);
        copy = copy.substr(0, copy.size() >= 4 ? copy.size() - 4 : 0) + "_copy.qrp";
        const char* copyName = TRV_GetFileName(copy.c_str());
        if (!loaded.Save(copy.c_str(), nullptr, nullptr, &error)) {
            *result = CmpText("Cannot Save Report File Copy: %s", copyName);
            return 0;
        }
        char first[TRV_MAX_NAME];
        char second[TRV_MAX_NAME];
        if (!TRV_CalcFileSHA256(fileName, first, sizeof(first), &error)) {
            *result = CmpText("Cannot Calc Report File Signature: %s", shortName);
            return 0;
        }
        if (!TRV_CalcFileSHA256(copy.c_str(), second, sizeof(second), &error)) {
            *result = CmpText("Cannot Calc Copy Report File Signature: %s", copyName);
            return 0;
        }
        if (!TRV_IsSameDigestText(first, second)) {
            *result = "Report File and Report Copy Signatures Mismatch";
            return 0;
        }
    }
    *result = shortName;
    return 1;
}

// Each change row starts from a new copy of the source, so changes left by an earlier row cannot
// appear in its report. copyMetaData decides which metadata the copy takes over, and so which
// differences a later compare would see even without a change.
int TRV_TestCmp::PrepareDest(uint32_t copyMetaData, std::string* result)
{
    if (!m_Tool->ClearDirectory(m_Dest.c_str(), "*")) {
        *result = CmpText("Cannot clear dest directory - %s", m_Dest.c_str());
        return 0;
    }
    if (!TRV_HbkCopyTest(m_Tool).SyncDirectories(m_Source.c_str(), m_Dest.c_str(), copyMetaData)) {
        *result = CmpText("Cannot sync dest directory - %s", m_Dest.c_str());
        return 0;
    }
    return 1;
}

// The negative test: a fresh copy must give a report without any change, while the totals and the
// processed counters still have to match the source, which shows that the trees were really read.
int TRV_TestCmp::CompareDirsNCH(const Row& row, std::string* result)
{
    if (!PrepareDest(kCmpSyncTimes, result))
        return 0;
    TRV_CmpOperation operation(m_Tool->GetUserConfig());
    SetupOperation(row, TRV_CMP_DEFAULT_FLAGS, &operation);
    TRV_CmpReport report(m_Tool->GetConfig(), m_Tool->GetUserConfig(), m_Tool->GetParams());
    if (!DoCompare(row, &operation, &report)) {
        *result = "Cannot compare directories";
        return 0;
    }
    if (!CheckCounters(&report, 0, 0, 0, 0, 1, result))
        return 0;
    *result = ChangedText(&report);
    return 1;
}

// Compares the source with the changed destination and checks that the
// report counts the given items and lists exactly the changes made.
int TRV_TestCmp::CompareChanged(const Row& row, uint32_t flags, uint32_t dirs, uint32_t files, uint64_t bytes,
                                const ChangeList& list, int64_t objectType, int64_t changeType, std::string* result)
{
    TRV_CmpOperation operation(m_Tool->GetUserConfig());
    SetupOperation(row, flags, &operation);
    TRV_CmpReport report(m_Tool->GetConfig(), m_Tool->GetUserConfig(), m_Tool->GetParams());
    if (!DoCompare(row, &operation, &report))
        return 0;
    // The length of the list is the expected change count, so a modification routine has to add
    // exactly one entry for each change it makes. The counters come first, because CheckChanges
    // alone would accept a report that lists too little.
    if (!CheckCounters(&report, dirs, files, bytes, static_cast<uint32_t>(list.size()), 1, result) ||
        !CheckChanges(&report, list, objectType, changeType, result))
        return 0;
    *result = ChangedText(&report);
    return 1;
}

// Gives up to 10 subdirectories a new modification date and up to 10 others a new attribute, then
// expects one change for each.
int TRV_TestCmp::CompareDirsDCH(const Row& row, std::string* result)
{
    if (!PrepareDest(kCmpSyncAll, result))
        return 0;
    ChangeList list;
    for (uint32_t changeType : kCmpPlannedChanges) {
        // Starts at 0 for each change type, so each has its own allowance of kCmpStepMax. The
        // shared list keeps the second step away from directories the first one changed. A tree
        // with a single subdirectory therefore fails in the second step, where nothing is left to
        // modify.
        uint32_t count = 0;
        if (!ModifyDirectories(m_Dest, kCmpStepMax, changeType, &count, &list) || !count) {
            *result = CmpText(changeType == kCmpAttributes ? "Cannot modify dirs attributes in - %s"
                                                           : "Cannot modify dirs timestamps in - %s",
                              m_Dest.c_str());
            return 0;
        }
    }
    const uint32_t changes = static_cast<uint32_t>(list.size());
    return CompareChanged(row, kCmpFlagsDch, changes, 0, 0, list, TRV_CMP_OBJECT_DIR, -1, result);
}

// The file counterpart of the directory row. bytes adds up the full sizes of the changed files,
// even though only metadata changes: files of 100 and 300 bytes make an expected changed space of
// 400.
int TRV_TestCmp::CompareDirsFCH(const Row& row, std::string* result)
{
    if (!PrepareDest(kCmpSyncAll, result))
        return 0;
    ChangeList list;
    uint64_t bytes = 0;
    for (uint32_t changeType : kCmpPlannedChanges) {
        uint32_t count = 0;
        if (!ModifyFiles(m_Dest, kCmpStepMax, changeType, &count, &bytes, &list) || !count) {
            *result = CmpText(changeType == kCmpAttributes ? "Cannot modify files attributes in - %s"
                                                           : "Cannot modify files timestamps in - %s",
                              m_Dest.c_str());
            return 0;
        }
    }
    const uint32_t changes = static_cast<uint32_t>(list.size());
    return CompareChanged(row, kCmpFlagsFch, 0, changes, bytes, list, TRV_CMP_OBJECT_FILE, -1, result);
}

// Files are added first and directories last, and the list holds object types here instead of
// change types, since all the changes are of the same kind.
int TRV_TestCmp::CompareDirsEXTR(const Row& row, std::string* result)
{
    if (!PrepareDest(kCmpSyncAll, result))
        return 0;
    ChangeList list;
    uint32_t files = 0;
    uint64_t bytes = 0;
    // Up to 10 files of 1024 bytes each, so at most 10240 bytes of changed space are expected.
    if (!AddExtraFiles(m_Dest, kCmpStepMax, &files, &bytes, &list) || !files) {
        *result = CmpText("Cannot add files to - %s", m_Dest.c_str());
        return 0;
    }
    uint32_t dirs = 0;
    if (!AddExtraDirs(m_Dest, kCmpStepMax, &dirs, &list) || !dirs) {
        *result = CmpText("Cannot add directories to - %s", m_Dest.c_str());
        return 0;
    }
    // The directories are created now that the walk which chose their places is over. The files in
    // the list exist already, so those entries are passed by.
    for (const auto& [path, objectType] : list) {
        uint32_t error = 0;
        if (objectType == TRV_CMP_OBJECT_DIR && !TRV_CreateDirectory(path.c_str(), &error)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TestCmp::CompareDirsEXTR: cannot create extra directory - %s",
                       path.c_str());
            return 0;
        }
    }
    return CompareChanged(row, kCmpFlagsExtra, dirs, files, bytes, list, -1, kCmpExtra, result);
}

int TRV_TestCmp::CompareDirsMDF(const Row& row, std::string* result)
{
    if (!PrepareDest(kCmpSyncAll, result))
        return 0;
    ChangeList list;
    uint64_t bytes = 0;
    // The first step overwrites data without changing the length, the second makes other files
    // longer. Each needs at least one file of five bytes or more that the list does not hold yet.
    for (uint32_t changeType : {kCmpContents, kCmpSize}) {
        uint32_t count = 0;
        if (!ModifyData(m_Dest, kCmpStepMax, changeType, &count, &bytes, &list) || !count) {
            *result = CmpText("Cannot modify files data in - %s", m_Dest.c_str());
            return 0;
        }
    }
    const uint32_t changes = static_cast<uint32_t>(list.size());
    return CompareChanged(row, kCmpFlagsMdf, 0, changes, bytes, list, TRV_CMP_OBJECT_FILE, -1, result);
}

// ---- the modification routines

int TRV_TestCmp::ModifyDirectories(const std::string& directory, uint32_t maximum, uint32_t changeType,
                                   uint32_t* count, ChangeList* list)
{
    // A directory that is already listed gives 2: it is not changed again and does not count, but
    // the walk still goes down into it to find others. This keeps one change for each path, which
    // the change count relies on.
    return CmpWalkDirs(directory, maximum, count, [&](const std::string& path) {
        if (CmpListed(*list, path))
            return 2;
        if (!ModifyDirectory(path.c_str(), changeType))
            return 0;
        list->emplace_back(path, changeType);
        return 1;
    });
}

// The common walk of the file routines: the files of a level come before its subdirectories, and
// files that are too small or already listed are passed over. change does the work on one file and
// reports the bytes to count for it. A 0 from it stops the whole walk, and the file is then
// neither listed nor counted.
int TRV_TestCmp::ChangeFiles(const std::string& directory, uint32_t maximum, uint64_t minSize, uint32_t changeType,
                             uint32_t* count, uint64_t* bytes, ChangeList* list, const FileChange& change)
{
    if (*count >= maximum)
        return 1;
    CmpListing listing;
    if (!CmpList(directory, &listing))
        return 0;
    for (const auto& [path, size] : listing.Files) {
        if (size < minSize || CmpListed(*list, path))
            continue;
        uint64_t counted = 0;
        if (!change(path, size, &counted))
            return 0;
        list->emplace_back(path, changeType);
        *bytes += counted;
        if (++*count >= maximum)
            return 1;
    }
    for (const std::string& path : listing.Dirs) {
        // count, bytes and list are handed down unchanged, so the limit and the sums cover the
        // whole tree.
        if (!ChangeFiles(path, maximum, minSize, changeType, count, bytes, list, change))
            return 0;
        if (*count >= maximum)
            return 1;
    }
    return 1;
}

int TRV_TestCmp::ModifyFiles(const std::string& directory, uint32_t maximum, uint32_t changeType, uint32_t* count,
                             uint64_t* bytes, ChangeList* list)
{
    // A minimum of 0 lets empty files take part, since their dates and attributes can be changed
    // as well; they add nothing to bytes.
    return ChangeFiles(directory, maximum, 0, changeType, count, bytes, list,
                       [&](const std::string& path, uint64_t size, uint64_t* counted) {
                           *counted = size;
                           return ModifyFile(path.c_str(), changeType);
                       });
}

int TRV_TestCmp::ModifyData(const std::string& directory, uint32_t maximum, uint32_t changeType, uint32_t* count,
                            uint64_t* bytes, ChangeList* list)
{
    // The first four bytes change: a file needs a fifth to stay the same
    // size.
    constexpr uint64_t kSmallest = 5;
    return ChangeFiles(directory, maximum, kSmallest, changeType, count, bytes, list,
                       [&](const std::string& path, uint64_t, uint64_t* counted) {
                           // Calls the overload that changes a single file; this one only chooses
                           // the files.
                           if (ModifyData(path.c_str(), changeType, counted))
                               return 1;
                           TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TestCmp::ModifyData: Cannot modify file data - %s",
                                      path.c_str());
                           return 0;
                       });
}

int TRV_TestCmp::AddExtraFiles(const std::string& directory, uint32_t maximum, uint32_t* count, uint64_t* bytes,
                               ChangeList* list)
{
    // One file goes into each visited subdirectory. The walk does not visit its starting
    // directory, so a destination without subdirectories gets no file, and the calling row fails
    // on the count of 0.
    return CmpWalkDirs(directory, maximum, count, [&](const std::string& path) {
        const std::string file = CmpJoinPath(path, kCmpExtraFile);
        uint64_t size = 0;
        if (!AddFile(file.c_str(), &size))
            return 0;
        list->emplace_back(file, TRV_CMP_OBJECT_FILE);
        *bytes += size;
        return 1;
    });
}

int TRV_TestCmp::AddExtraDirs(const std::string& directory, uint32_t maximum, uint32_t* count, ChangeList* list)
{
    // Only records the paths. Creating the directories here would let the walk go down into each
    // new one and place another inside it; CompareDirsEXTR creates them afterwards.
    return CmpWalkDirs(directory, maximum, count, [&](const std::string& path) {
        list->emplace_back(CmpJoinPath(path, kCmpExtraDir), TRV_CMP_OBJECT_DIR);
        return 1;
    });
}

namespace {

// ModifyDirectory and ModifyFile: one change of a directory or a file,
// logged under its own routine's name.
int CmpModifyEntry(const char* path, uint32_t changeType, const char* routine, const char* kind)
{
    uint32_t error = 0;
    // The present time serves as the new date, which sets the entry apart from the date the copy
    // took over from its source.
    const uint64_t now = TRV_GetAbsTime();
    switch (changeType) {
    case kCmpCreation:
        if (!TRV_SetFileDates(path, &now, nullptr, nullptr, 0, &error)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TestCmp::%s: Cannot change creation date for - %s", routine, path);
            return 0;
        }
        return 1;
    case kCmpModification:
        if (!TRV_SetFileModificationDate(path, now, &error)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TestCmp::%s: Cannot change modification date for - %s", routine, path);
            return 0;
        }
        return 1;
    // The attributes are read first and the read-only bit is added to them, so the others are kept
    // and the change is confined to one bit.
    case kCmpAttributes: {
        tagTRV_FILE_INFO info{};
        if (!TRV_GetFileInfo(path, 0, &info, &error)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TestCmp::%s: Cannot get %s attributes from - %s", routine, kind, path);
            return 0;
        }
        // The attribute this file system lets a program set.
        if (!TRV_SetFileAttributes(path, info.Attributes | TRV_FILE_ATTRIBUTE_READONLY, &error)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TestCmp::%s: Cannot set %s attributes to - %s", routine, kind, path);
            return 0;
        }
        return 1;
    }
    // Content and size changes end up here as invalid, because they are made by ModifyData.
    default:
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TestCmp::%s: invalid change type - %lu", routine,
                   static_cast<unsigned long>(changeType));
        return 0;
    }
}

}  // namespace

int TRV_TestCmp::ModifyDirectory(const char* path, uint32_t changeType)
{
    return CmpModifyEntry(path, changeType, "ModifyDirectory", "directory");
}

int TRV_TestCmp::ModifyFile(const char* path, uint32_t changeType)
{
    return CmpModifyEntry(path, changeType, "ModifyFile", "file");
}

// Changes the data of one file and then puts its times back, so the compare has to notice the data
// or the size and cannot go by the date. size receives the length before the change.
int TRV_TestCmp::ModifyData(const char* path, uint32_t changeType, uint64_t* size)
{
    tagTRV_FILE_INFO info{};
    uint32_t error = 0;
    if (!TRV_GetFileInfo(path, 0, &info, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TestCmp::ModifyData: cannot get timestamps from - %s", path);
        return 0;
    }
    // Checked before the file is opened, so an invalid type leaves the file untouched.
    if (changeType != kCmpSize && changeType != kCmpContents) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TestCmp::ModifyData: invalid change type - %lu",
                   static_cast<unsigned long>(changeType));
        return 0;
    }
    TRV_File file;
    if (!file.Open(path, TRV_FILE_FLAG_OPEN_EXISTING | TRV_FILE_FLAG_READ | TRV_FILE_FLAG_WRITE, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TestCmp::ModifyData: cannot open file - %s", path);
        return 0;
    }
    uint64_t length = 0;
    if (!file.GetFileSize(&length, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TestCmp::ModifyData: cannot get file size for - %s", path);
        return 0;
    }
    uint32_t count = 0;
    if (changeType == kCmpSize) {
        // Written, not a hole: the copy keeps the allocation of its source.
        const std::string zeros(kCmpAddedBytes, '\0');
        // The zeros are appended at the old end: a file of 5000 bytes grows to 6024, while 5000,
        // the length it has in the source, is what gets reported to the caller.
        if (!file.Seek(length, &error) ||
            !file.Write(zeros.data(), static_cast<uint32_t>(zeros.size()), &count, &error)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TestCmp::ModifyData: cannot set file size for - %s", path);
            return 0;
        }
    } else {
        unsigned char bytes[4] = {};
        // A read of fewer than four bytes is a failure; the minimum size in the calling overload
        // keeps such small files away.
        if (!file.Read(bytes, sizeof(bytes), &count, &error) || count != sizeof(bytes)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TestCmp::ModifyData: cannot read file - %s", path);
            return 0;
        }
        // Inverting all bits makes every byte differ from what it was, for example 0x41 becomes
        // 0xBE, so the change cannot be lost on some particular content.
        for (unsigned char& byte : bytes)
            byte = static_cast<unsigned char>(~byte);
        // The read moved the file position, so it goes back to the start to overwrite the same
        // four bytes.
        if (!file.Seek(0, &error) || !file.Write(bytes, sizeof(bytes), &count, &error)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TestCmp::ModifyData: cannot write file - %s", path);
            return 0;
        }
    }
    // Closed before the times are restored, so that the writing is over and cannot move the
    // modification date again.
    file.Close();
    if (!TRV_SetFileTimes(path, info.FileDate.LastAccessDate, info.FileDate.ModificationDate, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TestCmp::ModifyData: cannot set timestamps to - %s", path);
        return 0;
    }
    *size = length;
    return 1;
}

// Creates a file with a fixed length and no written data, and reports that length, which the
// caller adds to the changed space it expects.
int TRV_TestCmp::AddFile(const char* path, uint64_t* size)
{
    TRV_File file;
    uint32_t error = 0;
    if (!file.Open(path, TRV_FILE_FLAG_CREATE | TRV_FILE_FLAG_WRITE, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TestCmp::AddFile: cannot create file - %s", path);
        return 0;
    }
    if (!file.SetFileSize(kCmpAddedBytes, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_TestCmp::AddFile: cannot set file size - %s", path);
        return 0;
    }
    file.Close();
    *size = kCmpAddedBytes;
    return 1;
}
