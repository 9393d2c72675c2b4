// Test helpers of the duplicate report writers: a product setup with a
// report that holds hostile names (quotes, '<', '&', ';', ',', a leading
// '=', a line break, a backslash, bytes that are not UTF-8), a reporter over
// it, runs of one writer or of the reporter thread, a category table, and a
// CSV reader that gives the bytes back exactly.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "containers/TRV_NameHashTable.h"
#include "dup/TRV_DupReport.h"
#include "dup/export/TRV_DupReporter.h"
#include "libhbk/CategoryTable.h"
#include "libhbk/DupTestSupport.h"
#include "libhbk/SizeTestSupport.h"
#include "records/TRV_Categories.h"
#include "support/CsvRows.h"
#include "support/PythonRunner.h"
#include "support/TempDir.h"

// The hostile names of the fourth set and the report title.
constexpr const char* kDupFormulaName = "=HYPERLINK(\"http://x\";\"y\")";
constexpr const char* kDupMarkupName = "<script>alert(1)</script> & a;b.txt";
constexpr const char* kDupTitle = "Dups <b>bold</b> & \"quoted\" 'x'";
// A command text that a spreadsheet would run.
constexpr const char* kDupCommand = "=1+2, \"find\"; <dups>";

// A fourth set (two files, no owner) added to the report of FillDupReport.
inline void AddHostileSet(TRV_DupReport* report)
{
    const uint32_t dir = report->GetPathHash()->GetPathId("/srv/<dir> & co");
    TRV_DupSet* set = nullptr;
    report->AddSet(&set);
    set->SetFileSize(10);
    const char* names[] = {kDupFormulaName, kDupMarkupName};
    for (uint32_t i = 0; i < 2; ++i) {
        TRV_DupFile* file = nullptr;
        set->AddFile(TRV_NO_ID, &file);
        file->SetName(names[i]);
        file->SetPathId(dir);
        file->SetFileSize(10);
        file->SetDate({DupTestTime(100 + i), DupTestTime(101 + i), DupTestTime(102 + i)});
        file->SetUserId(0);
    }
    set->InitManualSelect();
    set->SetDiskSpace(20);
    report->SetDupSets(report->GetDupSets() + 1);
    report->SetDupFiles(report->GetDupFiles() + 1);
    report->SetDupSpace(report->GetDupSpace() + 10);
    report->UpdateResults();
}

struct DupExportSetup {
    TRV_HbkConfig Product{23};
    TRV_ConfigObj Params{"Params", nullptr};
    TRV_HbkConfigUser User{&Product, &Params};
    TRV_DupReport Report{&Product, &User, &Params};
    TRV_DupReporter Reporter{&Product, &User, &Params};
    TempDir Dir;

    DupExportSetup()
    {
        FillDupReport(&Report);
        AddHostileSet(&Report);
        Report.SetReportTitle(kDupTitle);
        Report.SetCommandName(kDupCommand);
        Report.UpdateResults();
    }

    std::string Path(const std::string& name) const { return Dir / name; }

    // Runs the reporter thread to its end: its final status, or 0xFFFF when
    // it did not start.
    uint32_t Run(uint32_t format, uint32_t mode, const std::string& path)
    {
        if (!Reporter.StartExport(&Report, format, mode, path.c_str()))
            return 0xFFFF;
        while (Reporter.GetProcessStatus() == TRV_DUP_REPORTER_RUNNING)
            Reporter.Wait(100);
        Reporter.StopAll();
        return Reporter.GetProcessStatus();
    }
};

// The directory and name of a file joined as the writers write them.
inline std::string DupPath(const TRV_DupReport& report, const TRV_DupFile* file)
{
    const char* dir = report.GetPathHash()->GetPath(file->GetPathId());
    return std::string(dir ? dir : "") + "/" + (file->GetName() ? file->GetName() : "");
}

// Every file path of the report, in list order.
inline std::vector<std::string> AllDupPaths(const TRV_DupReport& report)
{
    std::vector<std::string> paths;
    for (auto* s = report.GetSetList()->GetHead(); s; s = s->m_Next) {
        for (auto* f = s->m_Item->GetFileList()->GetHead(); f; f = f->m_Next)
            paths.push_back(DupPath(report, f->m_Item));
    }
    return paths;
}

// The duplicate writers' categories: count categories named "cat<i>" (the
// first one hostile), category i holding i files and 1000 x (i + 1) bytes.
struct DupCategoryTable : CategoryTable {
    explicit DupCategoryTable(size_t count)
        : CategoryTable(
              count, [](size_t i) { return i == 0 ? std::string(kHostileCategory) : "cat" + std::to_string(i); },
              [](size_t i) { return static_cast<uint32_t>(i); }, [](size_t i) { return 1000 * (i + 1); })
    {
    }
    void AttachTo(TRV_DupReporter* reporter) { CategoryTable::AttachTo(reporter, 1); }
};
