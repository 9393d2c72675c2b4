// Test helpers of the disk space analysis tests: scanned file tasks as the
// scanner fills them, and a text dump of a size tree (every node's counters
// and every item's fields) for comparing two trees.
#pragma once

#include <cinttypes>
#include <algorithm>
#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "TRV_FileTask.h"
#include "TRV_SizeAction.h"
#include "TRV_SizeOperation.h"
#include "TRV_ConfigObj.h"
#include "TRV_HbkConfig.h"
#include "TRV_HbkConfigUser.h"
#include "TRV_SizeReport.h"
#include "TRV_SizeReporter.h"
#include "TRV_StringList.h"
#include "support/CommandOutput.h"
#include "support/TempDir.h"
#include "TRV_SizeTree.h"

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

// The rows of a CSV file as Python's csv module reads them (RFC 4180), with
// the delimiter given. Python prints each field hex-encoded, so any text
// comes back unchanged.
inline std::vector<std::vector<std::string>> ParseCsvWithPython(const std::string& path, char delimiter = ',')
{
    std::string script =
        "import csv,sys\n"
        "with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:\n"
        "    for row in csv.reader(f, delimiter=sys.argv[2]):\n"
        "        print(' '.join(['x' + c.encode().hex() for c in row]))\n";
    std::string scriptPath = path + ".py";
    {
        std::ofstream out(scriptPath);
        out << script;
    }
    std::string command = "python3 '" + scriptPath + "' '" + path + "' '" + std::string(1, delimiter) + "'";
    std::vector<std::vector<std::string>> rows;
    std::string output = CommandOutput(command);
    std::remove(scriptPath.c_str());
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> row;
        std::istringstream fields(line);
        std::string field;
        while (fields >> field) {
            std::string text;
            for (size_t i = 1; i + 1 < field.size(); i += 2)
                text.push_back(static_cast<char>(std::stoi(field.substr(i, 2), nullptr, 16)));
            row.push_back(text);
        }
        rows.push_back(row);
    }
    return rows;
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
