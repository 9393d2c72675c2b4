// Test helpers of the file search tests: a filled search report (results
// whose names and texts stress the stored forms) and a text dump of a
// report's live results for comparing two reports.
#pragma once

#include <cinttypes>
#include <cstdio>
#include <string>

#include "fs/TRV_FileSystem.h"
#include "reports/TRV_UserInfo.h"
#include "search/TRV_SearchReport.h"

// Whole seconds after 2024-03-05 (the report database keeps seconds).
inline uint64_t SearchTestTime(uint32_t seconds)
{
    return 133540000000000000ull + static_cast<uint64_t>(seconds) * 10000000ull;
}

// One line per live result, in index order, with its directory's path and
// its owner's name.
inline std::string DumpResults(TRV_SearchReport& report, bool withTexts = true)
{
    std::string out;
    char line[16384];
    for (uint32_t i = 0; i < report.GetResultCount(); ++i) {
        tagTRV_FILE_FIND_RESULT* r = nullptr;
        if (!report.GetResult(i, &r)) {
            out += "?\n";
            continue;
        }
        if (r->ResultId == TRV_SEARCH_RESULT_DELETED)
            continue;
        const char* dir = report.GetPathHash()->GetPath(r->DirId);
        TRV_UserInfo* owner = nullptr;
        report.GetUserList()->GetUserInfo(r->UserId, &owner);
        snprintf(line, sizeof(line),
                 "type=%u dir=[%s] size=%" PRIu64 " attrs=%u owner=[%s] c=%" PRIu64 " m=%" PRIu64 " a=%" PRIu64
                 " name=[%s] rule=[%s] match=[%s] sel=%u\n",
                 r->ResultType, dir ? dir : "?", r->Size, r->Attributes, owner ? owner->GetUserName() : "",
                 r->CreationTime, r->ModificationTime, r->AccessTime, r->Name ? r->Name : "(none)",
                 withTexts && r->RuleName ? r->RuleName : (r->RuleName ? "*" : "(none)"),
                 withTexts && r->MatchData ? r->MatchData : (r->MatchData ? "*" : "(none)"), r->Selected);
        out += line;
    }
    return out;
}

// The names of hostile results: blanks, quotes, commas, a newline, a
// backslash, markup and invalid UTF-8.
inline const char* const* HostileNames()
{
    static const char* const names[] = {"plain.txt", "with blank, comma.csv", "quote \"double\" 'single'.doc",
                                        "new\nline.txt", "back\\slash.txt", "<b>&amp;</b>.html", "bad\xff\xfe.bin",
                                        "NA", nullptr};
    return names;
}

// A report of eight results in three directories with two owners; rule and
// match texts on some results only; one directory result. Search flags
// 0x08 | 0x10 (rule and match texts stored).
inline void FillSearchReport(TRV_SearchReport* report)
{
    report->SetDate("2024/03/05");
    report->SetTime("10:11:12");
    report->SetHostName("host");
    report->SetUserName("tester");
    report->SetCommandName("Find, \"files\"");
    report->SetLabel("label");
    report->SetInputDescription("/srv/a, /srv/b");
    report->SetInputSignature("sig-1");
    report->SetTotalFiles(40);
    report->SetTotalSpace(123456);
    report->SetSearchFlags(0x08 | 0x10);
    report->GetInputs()->AddItemToTail(0u, "/srv/a");
    report->GetInputs()->AddItemToTail(1u, "/srv/b/file");
    TRV_UserInfo* unknown = nullptr;
    TRV_UserInfo* alice = nullptr;
    TRV_UserInfo* bob = nullptr;
    // As a search does: the first owner (id 0) stands for none.
    report->GetUserList()->AddUser("Unknown", &unknown);
    report->GetUserList()->AddUser("alice", &alice);
    report->GetUserList()->AddUser("bob smith", &bob);
    TRV_HbkPathHash* paths = report->GetPathHash();
    const uint32_t dirs[] = {paths->GetPathId("/srv/a"), paths->GetPathId("/srv/b/with blank"),
                             paths->GetPathId("/srv/c,comma")};
    uint64_t space = 0;
    const char* const* names = HostileNames();
    for (uint32_t i = 0; names[i]; ++i) {
        const tagTRV_FILE_DATE dates{SearchTestTime(i), SearchTestTime(100 + i), SearchTestTime(200 + i)};
        const char* rule = i == 4 ? "NA" : (i % 2 ? "Name Like *.txt" : nullptr);
        const char* match = i % 3 == 0 ? "...<match>, \"here\"..." : "";
        uint32_t error = 0;
        report->GetFilePool()->AddResult(report->GetMemPool(), names[i], i == 7 ? 1 : 0, dirs[i % 3],
                                         i % 2 ? alice->GetUserId() : bob->GetUserId(), 0x20 + i, 1000ull * i + 7,
                                         &dates, rule, match, &error);
        space += 1000ull * i + 7;
    }
    report->SetResultsSpace(space);
    report->SetResultFiles(report->GetLiveResultCount());
    report->UpdateResults();
}

// ---- exports through the reporter's format switch

#include <fstream>
#include <functional>
#include <iterator>

#include "containers/TRV_StringList.h"
#include "search/export/TRV_SearchReporter.h"

// Exports the report in the format and mode into the path with a reporter
// of its own (set up by the callback first); the final process status.
inline uint32_t ExportSearch(TRV_SearchReport* report, uint32_t format, uint32_t mode, const std::string& path,
                             TRV_HbkConfigUser* user = nullptr,
                             const std::function<void(TRV_SearchReporter*)>& setup = {})
{
    TRV_SearchReporter reporter(nullptr, user, nullptr);
    if (setup)
        setup(&reporter);
    if (!reporter.StartExport(report, format, mode, path.c_str()))
        return 0xFFFF;
    return reporter.WaitDone();
}

// The same into a string list; the lines joined with "\n".
inline std::string ExportSearchLines(TRV_SearchReport* report, uint32_t format, uint32_t mode, uint32_t* status)
{
    TRV_SearchReporter reporter(nullptr, nullptr, nullptr);
    TRV_StringList lines;
    *status = reporter.StartExport(report, format, mode, &lines) ? reporter.WaitDone() : 0xFFFF;
    std::string out;
    for (auto* node = lines.GetHead(); node; node = node->m_Next)
        out += std::string(node->m_Item ? node->m_Item : "") + "\n";
    return out;
}

inline std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Selects the results of the indexes (and unselects the others).
inline void SelectResults(TRV_SearchReport* report, std::initializer_list<uint32_t> indexes)
{
    for (uint32_t i = 0; i < report->GetResultCount(); ++i) {
        tagTRV_FILE_FIND_RESULT* r = nullptr;
        if (report->GetResult(i, &r))
            r->Selected = 0;
    }
    for (uint32_t i : indexes) {
        tagTRV_FILE_FIND_RESULT* r = nullptr;
        if (report->GetResult(i, &r))
            r->Selected = 1;
    }
}
