// Test helpers of the disk space analysis tests: scanned file tasks as the
// scanner fills them, and a text dump of a size tree (every node's counters
// and every item's fields) for comparing two trees.
#pragma once

#include <signal.h>
#include <sys/resource.h>

#include <cinttypes>
#include <cstdlib>
#include <functional>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "containers/TRV_NameHashTable.h"
#include "containers/TRV_StringList.h"
#include "fs/TRV_FileTask.h"
#include "records/TRV_Categories.h"
#include "settings/actions/TRV_SizeAction.h"
#include "settings/TRV_SizeOperation.h"
#include "size/export/TRV_SizeReporter.h"
#include "size/TRV_SizeReport.h"
#include "size/TRV_SizeTree.h"
#include "libhbk/CategoryTable.h"
#include "support/CommandOutput.h"
#include "support/CsvRows.h"
#include "support/PythonRunner.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

// A file task for the file dir + "/" + name.
inline void FillFileTask(TRV_FileTask* task, const std::string& dir, const std::string& name, uint64_t size,
                         const char* owner = "", uint64_t time = 133500000000000000ull)
{
    task->Reset(TRV_FILE_TASK_SCAN);
    task->SetDirName(dir.c_str());
    task->SetFileName(name.c_str());
    task->SetFullName((dir == "/" ? dir + name : dir + "/" + name).c_str());
    task->SetSizeOnDisk(size);
    task->SetSize(size);
    task->SetAttributes(0x20);
    task->SetFileDate(time, time + 10000000, time + 20000000);
    task->SetUserName(owner);
    task->SetDirUserName(owner);
    task->SetDirAttributes(0x10);
    task->SetDirDate({time - 10000000, time - 20000000, time - 30000000});
}

// One line per node and per item, depth first; with sorted, the items of
// each node in name order (the table form keeps directories and files apart).
inline std::string DumpTree(const TRV_SizeTree* node, bool sorted = false, int depth = 0)
{
    char line[8192];
    snprintf(line, sizeof(line), "%*sT %s id=%u dirs=%u lfiles=%u files=%u space=%" PRIu64 " actions=%u items=%u\n",
             depth * 2, "", node->GetName() ? node->GetName() : "ROOT", node->GetTreeId(), node->GetTotalDirs(),
             node->GetFileCount(), node->GetTotalFiles(), node->GetTotalSpace(), node->GetActionCount(),
             node->GetItemCount());
    std::vector<std::string> blocks;
    for (const tagTRV_SIZE_LIST_ITEM* item = node->GetItemList(); item; item = item->Next) {
        char itemLine[8192];
        snprintf(itemLine, sizeof(itemLine),
                 "%*s[%s] size=%" PRIu64 " attrs=%u uid=%u c=%" PRIu64 " m=%" PRIu64 " a=%" PRIu64 "\n",
                 depth * 2 + 1, "", item->Name, item->Size, item->Attributes, item->UserId, item->CreationDate,
                 item->ModificationDate, item->LastAccessDate);
        std::string block = itemLine;
        if (item->SubTree)
            block += DumpTree(item->SubTree, sorted, depth + 1);
        blocks.push_back(block);
    }
    if (sorted)
        std::sort(blocks.begin(), blocks.end());
    std::string out = line;
    for (const std::string& block : blocks)
        out += block;
    return out;
}

// A finished analysis: odd names, an empty file, owners, an action result
// whose value holds blanks, header totals.
inline void FillReport(TRV_SizeReport* report)
{
    TRV_SizeOperation operation(nullptr);
    TRV_FileTask task;
    struct File {
        const char* Dir;
        const char* Name;
        uint64_t Size;
        const char* Owner;
    } files[] = {
        {"/srv/share", "report.pdf", 4096, "alice"},
        {"/srv/share/a b", "with blank", 10, "bob"},
        {"/srv/share/a b", "quote\"'s, comma", 20, "alice"},
        {"/srv/share/a b/x", "new\nline", 30, ""},
        {"/srv/share/a b/x", "empty", 0, "alice"},
        {"/srv/other", " lead", 5, "bob"},
    };
    report->GetUserList()->AddUser("Unknown", nullptr);
    for (const File& f : files) {
        FillFileTask(&task, f.Dir, f.Name, f.Size, f.Owner);
        ASSERT_EQ(report->AddFile(&operation, &task), 1);
    }
    TRV_SizeAction action;
    action.SetActionType(3);
    action.SetActionValue("notify admin now");
    action.SetCondValue(1);
    ASSERT_EQ(report->AddActionResult(&action, "/srv/share/a b"), 1);
    report->SetTotalFiles(report->GetSizeTree()->GetTotalFiles());
    report->SetTotalSpace(report->GetSizeTree()->GetTotalSpace());
    report->SetTotalDirs(5);
    report->SetDate("2024/03/05");
    report->SetTime("12:34:56");
    report->SetHostName("host-1");
    report->SetUserName("alice");
    report->SetCommandName("Analyse, \"shares\"");
    report->SetInputDescription("/srv/share; /srv/other");
    report->SetSortingMode(2);
    report->GetInputs()->AddItemToTail(0u, "/srv/share");
    report->GetInputs()->AddItemToTail(1u, "/srv/other/ lead");
}

// The whole content of a file ("" when it cannot be read).
inline std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The lines of a text (without their "\n").
inline std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// Marks the files the predicate accepts as filter matches and sets the
// filtered figures of every node, as a size filter pass does.
inline void MarkMatches(TRV_SizeTree* node, const std::function<bool(const std::string&)>& accept)
{
    uint32_t files = 0;
    uint64_t space = 0;
    for (tagTRV_SIZE_LIST_ITEM* item = node->GetItemList(); item; item = item->Next) {
        if (item->SubTree) {
            MarkMatches(item->SubTree, accept);
            item->Match = item->SubTree->GetFilterFiles() ? 1 : 0;
            files += item->SubTree->GetFilterFiles();
            space += item->SubTree->GetFilterSpace();
        } else {
            item->Match = accept(item->Name) ? 1 : 0;
            files += item->Match ? 1 : 0;
            space += item->Match ? item->Size : 0;
        }
    }
    node->SetFilterFiles(files);
    node->SetFilterSpace(space);
}

// Configurations and a filled report for export tests.
struct SizeExportSetup {
    TRV_HbkConfig Product{23};
    TRV_ConfigObj Params{"Params", nullptr};
    TRV_HbkConfigUser User{&Product, &Params};
    TRV_SizeReport Report{&Product, &User, &Params};
    TempDir Dir;

    SizeExportSetup() { FillReport(&Report); }
};

// Runs one export (into a file path or a string list) to its end: the
// reporter's final status, or 0xFFFF when it did not start.
template <typename Target>
uint32_t RunExport(TRV_SizeReporter* reporter, TRV_SizeReport* report, uint32_t format, uint32_t mode,
                   const Target& target)
{
    int started;
    if constexpr (std::is_same_v<Target, std::string>)
        started = reporter->StartExport(report, format, mode, target.c_str());
    else
        started = reporter->StartExport(report, format, mode, target);
    if (!started)
        return 0xFFFF;
    while (reporter->GetProcessStatus() == TRV_SIZE_REPORTER_RUNNING)
        reporter->Wait(100);
    reporter->StopAll();
    return reporter->GetProcessStatus();
}

// Names that markup must not take for its own: tags, entities, both quotes,
// a comma, a control character and a byte that is not UTF-8; added to a
// filled report's /srv/share.
constexpr const char* kMarkupName = "<b>bold</b> & \"q\" 'a'.txt";
constexpr const char* kControlName = "ctl\x01\x7f.bin";
constexpr const char* kLatin1Name = "caf\xe9.txt";

inline void AddOddNames(TRV_SizeReport* report)
{
    TRV_SizeOperation operation(nullptr);
    TRV_FileTask task;
    for (const char* name : {kMarkupName, kControlName, kLatin1Name}) {
        FillFileTask(&task, "/srv/share", name, 3, "carol <c>");
        ASSERT_EQ(report->AddFile(&operation, &task), 1);
    }
}

// Runs a command line with standard error joined to its output; the exit
// status goes to *status.
inline std::string RunTool(const std::string& command, int* status)
{
    std::string output = CommandOutput("(" + command + ") 2>&1; echo \"#rc=$?\"");
    size_t mark = output.rfind("#rc=");
    *status = mark == std::string::npos ? -1 : std::atoi(output.c_str() + mark + 4);
    return mark == std::string::npos ? output : output.substr(0, mark);
}

// What xmllint --html reports about a document, without its complaints
// about HTML5 elements (its HTML 4 parser knows no "footer").
inline std::string HtmlLint(const std::string& path)
{
    int status = 0;
    std::string output = RunTool("xmllint --html --noout '" + path + "'", &status);
    std::string errors;
    std::vector<std::string> lines = SplitLines(output);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find("Tag footer invalid") != std::string::npos) {
            i += 2;  // the quoted source line and the caret line
            continue;
        }
        errors += lines[i] + "\n";
    }
    return errors;
}

// An XPath value of a document read by xmllint (with --html for HTML),
// without the line end xmllint adds.
inline std::string XPath(const std::string& path, const std::string& expression, bool html = false)
{
    std::string value = CommandOutput(std::string("xmllint ") + (html ? "--html " : "") + "--xpath \"" + expression +
                                      "\" '" + path + "' 2>/dev/null");
    if (!value.empty() && value.back() == '\n')
        value.pop_back();
    return value;
}

// Runs one writer's file entry point for a report mode (the flat one for
// modes 6 and 7), as the reporter's dispatch does.
template <class Writer>
int ExportWith(TRV_SizeReporter* reporter, TRV_SizeReport* report, uint32_t mode, const std::string& path)
{
    reporter->SetReportMode(mode);
    Writer writer(reporter);
    return (mode == 6 || mode == 7) ? writer.DoExportFlat(report, path.c_str()) : writer.DoExport(report, path.c_str());
}

// The same into a string list.
template <class Writer>
int ExportWith(TRV_SizeReporter* reporter, TRV_SizeReport* report, uint32_t mode, TRV_StringList* list)
{
    reporter->SetReportMode(mode);
    Writer writer(reporter);
    return (mode == 6 || mode == 7) ? writer.DoExportFlat(report, list) : writer.DoExport(report, list);
}

// A writer that cannot create its output (its directory is missing) fails
// with a message that starts as given and names the path, leaving nothing
// in the directory. With compress the ZIP entry point runs.
template <class Writer>
void ExpectCreateFailure(TRV_SizeReporter* reporter, TRV_SizeReport* report, const TempDir& dir, uint32_t mode,
                         int compress, const std::string& message)
{
    ReportCapture capture;
    std::string missing = dir / "no such dir/report";
    reporter->SetCompress(compress);
    EXPECT_EQ(ExportWith<Writer>(reporter, report, mode, missing), 0);
    reporter->SetCompress(0);
    EXPECT_TRUE(capture.Contains(message)) << message;
    EXPECT_TRUE(capture.Contains(missing)) << missing;
    EXPECT_TRUE(dir.Entries().empty());
}

// Exports from the directory at path only.
inline void SetExportRoot(TRV_SizeReport* report, const char* path)
{
    TRV_SizeTree* node = nullptr;
    ASSERT_EQ(report->GetDirectory(path, &node), 1);
    report->SetExportTree(node);
}

// A writer whose output stops growing part-way (the file size limit of the
// process, as a full disk would) fails, leaves the earlier file of that
// name as it was and no temporary file beside it, and says so.
template <class Writer>
void ExpectFailedWriteKeepsTheOldFile(TRV_SizeReporter* reporter, TRV_SizeReport* report, const TempDir& dir,
                                      uint32_t mode)
{
    std::string path = dir.WriteFile("old report", "earlier report\n");
    ReportCapture capture;
    struct rlimit previous {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    sighandler_t handler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = previous;
    small.rlim_cur = 600;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    int result = ExportWith<Writer>(reporter, report, mode, path);
    setrlimit(RLIMIT_FSIZE, &previous);
    signal(SIGXFSZ, handler);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(capture.Contains(path));
    EXPECT_EQ(ReadText(path), "earlier report\n");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"old report"});
}

// The member names of a ZIP archive and the text of its one member.
inline std::vector<std::string> ZipMembers(const std::string& path)
{
    return SplitLines(CommandOutput("unzip -Z1 '" + path + "' 2>/dev/null"));
}

inline std::string ZipText(const std::string& path)
{
    return CommandOutput("unzip -p '" + path + "' 2>/dev/null");
}

// The lines of a string list.
inline std::vector<std::string> ListLines(TRV_StringList* list)
{
    std::vector<std::string> lines;
    for (auto* node = list->GetHead(); node; node = node->m_Next)
        lines.push_back(node->m_Item);
    return lines;
}
