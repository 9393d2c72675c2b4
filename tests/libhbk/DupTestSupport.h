// Test helpers of the duplicates tests: a filled duplicate report (sets with
// names that stress the stored forms) and a text dump of a report's sets
// for comparing two reports.
#pragma once

#include <cinttypes>
#include <cstdio>
#include <string>

#include "dup/TRV_DupReport.h"
#include "dup/TRV_DupSet.h"

// One line per set and per file, in list order.
inline std::string DumpSets(const TRV_DupReport& report, bool withSignature = true, bool withAttributes = true)
{
    std::string out;
    // Reused for each line. snprintf cuts a longer line at this size, including its line break,
    // and differences beyond the cut would not show in a comparison.
    char line[16384];
    for (auto* node = report.GetSetList()->GetHead(); node; node = node->m_Next) {
        const TRV_DupSet* set = node->m_Item;
        const TRV_DupFile* original = set->GetOriginalFile();
        // A set without an original prints orig=-1. Without withSignature the field stays in place
        // but empty, so reports that differ only in signatures give equal dumps.
        snprintf(line, sizeof(line), "S id=%u size=%" PRIu64 " space=%" PRIu64 " orig=%d type=%d value=[%s] sig=[%s]\n",
                 set->GetSetId(), set->GetFileSize(), set->GetDiskSpace(),
                 original ? static_cast<int>(original->GetFileId()) : -1, set->GetActionType(),
                 set->GetActionValue(), withSignature ? set->GetSignature() : "");
        out += line;
        for (auto* f = set->GetFileList()->GetHead(); f; f = f->m_Next) {
            const TRV_DupFile* file = f->m_Item;
            // Prints the directory text instead of its path id, so two reports that number their
            // paths differently can still compare equal. An id without a path prints "?" and a
            // null name "(none)". Names go out unescaped: one with a line break spans two lines,
            // so the dump suits comparing whole texts, not splitting by line.
            snprintf(line, sizeof(line),
                     " F id=%u sel=%d c=%" PRIu64 " m=%" PRIu64 " a=%" PRIu64 " uid=%u dir=[%s] attrs=%u size=%" PRIu64
                     " name=[%s]\n",
                     file->GetFileId(), file->GetSelected(), file->GetCreationDate(), file->GetModificationDate(),
                     file->GetLastAccessDate(), file->GetUserId(),
                     report.GetPathHash()->GetPath(file->GetPathId()) ? report.GetPathHash()->GetPath(file->GetPathId())
                                                                       : "?",
                     withAttributes ? file->GetAttributes() : 0u, file->GetFileSize(),
                     file->GetName() ? file->GetName() : "(none)");
            out += line;
        }
    }
    return out;
}

// Whole seconds after 2024-03-05 (the report database keeps seconds).
inline uint64_t DupTestTime(uint32_t seconds)
{
    // Counts in units of 100 ns, 10000000 to the second, so DupTestTime(10) is the base plus
    // 100000000. The product needs 64 bits, as 32 would overflow from 430 seconds on.
    return 133540000000000000ull + static_cast<uint64_t>(seconds) * 10000000ull;
}

// A report of three sets: names with blanks, quotes, commas, a newline,
// a backslash and invalid UTF-8; one set without an action, one without an
// original, one moving to a directory with blanks.
inline void FillDupReport(TRV_DupReport* report)
{
    report->SetDate("2024/03/05");
    report->SetTime("10:11:12");
    report->SetHostName("host");
    report->SetUserName("tester");
    report->SetCommandName("Find, \"dups\"");
    report->SetInputDescription("/srv/a, /srv/b");
    report->SetInputSignature("sig-1");
    report->SetTotalFiles(40);
    report->SetTotalSpace(123456);
    report->SetProcessedFiles(30);
    report->SetProcessedSpace(100000);
    report->GetInputs()->AddItemToTail(0u, "/srv/a");
    report->GetInputs()->AddItemToTail(1u, "/srv/b/file");
    TRV_UserInfo* user = nullptr;
    report->GetUserList()->AddUser("alice", &user);
    report->GetUserList()->AddUser("bob smith", &user);
    TRV_HbkPathHash* paths = report->GetPathHash();
    // Files store only a path id, so the directories are registered before the specs that refer to
    // them.
    const uint32_t a = paths->GetPathId("/srv/a");
    const uint32_t b = paths->GetPathId("/srv/b/with blank");
    const uint32_t c = paths->GetPathId("/srv/c,comma");

    struct FileSpec {
        const char* Name;
        uint32_t Dir;
        uint32_t Time;
        int Selected;
    };
    struct SetSpec {
        uint64_t Size;
        int32_t Action;
        const char* Value;
        const char* Signature;
        bool Original;
        std::vector<FileSpec> Files;
    };
    // In the last set the letter after \xfe ends the escape; a hex digit there would be read as
    // part of it.
    const SetSpec specs[] = {
        {1000, 2, "", "AB01", true, {{"plain.txt", a, 10, 0}, {"  two leading blanks", b, 20, 1}, {"trail ", c, 30, 1}}},
        {5, -1, "", "CD02", true, {{"quote\"d 'name'", a, 5, 0}, {"new\nline\\back", b, 6, 0}}},
        {77, 3, " /srv/dups dir ", "EF03", false, {{"bad\xff\xfeutf8", a, 7, 1}, {"comma,name", c, 8, 1}}},
    };
    uint32_t dupFiles = 0;
    uint64_t dupSpace = 0;
    for (const SetSpec& spec : specs) {
        TRV_DupSet* set = nullptr;
        report->AddSet(&set);
        set->SetFileSize(spec.Size);
        set->SetActionType(spec.Action);
        set->SetActionValue(spec.Value);
        set->SetSignature(spec.Signature);
        for (const FileSpec& f : spec.Files) {
            TRV_DupFile* file = nullptr;
            set->AddFile(TRV_NO_ID, &file);
            file->SetName(f.Name);
            file->SetPathId(f.Dir);
            file->SetFileSize(spec.Size);
            // The three dates lie one second apart, so a mix-up of the fields shows in a dump.
            file->SetDate({DupTestTime(f.Time), DupTestTime(f.Time + 1), DupTestTime(f.Time + 2)});
            file->SetSelected(f.Selected);
            file->SetUserId(1);
            file->SetAttributes(0x20);
        }
        // Comes after the files are added. Skipping it is what leaves set EF03 without an
        // original.
        if (spec.Original)
            set->InitManualSelect();
        set->SetDiskSpace(spec.Size * set->GetFileCount());
        // One file per set counts as the one to keep, even in the set without an original. The
        // sets of 3, 2 and 2 files give 2 + 1 + 1 = 4 duplicates and 2000 + 5 + 77 = 2082 bytes.
        dupFiles += set->GetFileCount() - 1;
        dupSpace += spec.Size * (set->GetFileCount() - 1);
    }
    // The totals are set by hand and have to follow the specs: a set added there needs a new count
    // here. AddHostileSet later builds on these numbers.
    report->SetDupSets(3);
    report->SetDupFiles(dupFiles);
    report->SetDupSpace(dupSpace);
    report->UpdateSelectedCounters();
    report->UpdateResults();
}
