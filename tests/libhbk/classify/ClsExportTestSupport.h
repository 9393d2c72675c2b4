// Test helpers of the classification report writers: a report holding
// hostile names (quotes, delimiters, markup, a line break, bytes that are
// not UTF-8, a formula) over grouped classes, a category table, a reporter
// set up for a writer, and the readers that check a written file with a
// real parser (json, csv, xmllint).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "classify/TRV_ClsReport.h"
#include "classify/export/TRV_ClsReporter.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "containers/TRV_NameHashTable.h"
#include "libhbk/CategoryTable.h"
#include "libhbk/classify/ClsReportTestSupport.h"
#include "records/TRV_Categories.h"
#include "support/CsvRows.h"
#include "support/ExportTestSupport.h"
#include "support/PythonRunner.h"
#include "support/TempDir.h"

namespace cls_test {

constexpr const char* kHostileTitle = "Classes <b>bold</b> & \"quoted\" 'x', \\ back";
// A file name that is not UTF-8 and holds a control character, a quote, a
// delimiter and a formula start.
constexpr const char* kHostileFile = "=bad\xE9\x01 \"name\",;<i>.txt";
constexpr const char* kHostileDir = "/srv/<dir> & \"co\"";

// The classification writers' categories: category i of n holds n - i
// files and 1000 x (n - i) bytes, so the first one - whose name is hostile -
// is the largest.
struct ClsCategoryTable : CategoryTable {
    explicit ClsCategoryTable(size_t count)
        : CategoryTable(
              count, [](size_t i) { return i == 0 ? std::string(kHostileCategory) : "cat" + std::to_string(i); },
              [count](size_t i) { return static_cast<uint32_t>(count - i); },
              [count](size_t i) { return static_cast<uint64_t>(1000 * (count - i)); })
    {
    }
    void AttachTo(TRV_ClsReporter* reporter) { CategoryTable::AttachTo(reporter, 0); }
};

// A report of FillReport with a hostile title and one hostile file, sorted
// by space (largest first, groups and categories alike), and a reporter in
// mode 5 with every level and ten files per class.
struct ClsExportSetup {
    TRV_HbkConfig Product{23};
    TRV_ConfigObj Params{"Params", nullptr};
    TRV_HbkConfigUser User{&Product, &Params};
    TRV_ClsReport Report{&Product, &User, &Params};
    TRV_ClsReporter Reporter{&Product, &User, &Params};
    ReportPlugin Plugin;
    TempDir Dir;

    explicit ClsExportSetup(int files = 12)
    {
        FillReport(&Report, &Plugin, files);
        FileSpec spec = Spec(std::string(kHostileDir) + "/" + kHostileFile, 5000, 8192, "user 1");
        auto task = MakeTask(spec);
        Report.GetResultsModule()->AddFile(1000u, &Plugin.Plugin, Plugin.Line, Report.GetMemPool(),
                                           Report.GetPathHash(), Report.GetUserList(), task.get(), nullptr);
        Report.SetTotalFiles(Report.GetTotalFiles() + 1);
        Report.SetReportTitle(kHostileTitle);
        Report.SetShowUsers(1);
        Report.SetSortingMode(0);
        Report.UpdateResults();
        Reporter.SetReportMode(TRV_CLS_MODE_FULL_FILES);
        Reporter.SetExportLevels(0xFFFFFFFF);
        Reporter.SetFilesPerClass(10);
    }

    std::string Path(const std::string& name) const { return Dir / name; }
};

// Runs a reporter thread to its end; its final status.
inline uint32_t RunReporter(TRV_ClsReporter* reporter, TRV_ClsReport* report, uint32_t format, uint32_t mode,
                            const std::string& path)
{
    if (!reporter->StartExport(report, format, mode, path.c_str()))
        return 0xFFFFFFFF;
    while (reporter->GetProcessStatus() == TRV_CLS_REPORTER_RUNNING)
        reporter->Wait(20);
    reporter->StopAll();
    return reporter->GetProcessStatus();
}

// Python's json module on the file: "OK" and a canonical dump, or the error.
inline std::string JsonCheck(const std::string& path, const std::string& expression = "")
{
    static const char kScript[] = R"PY(
import sys, json
try:
    with open(sys.argv[1], encoding='utf-8') as f:
        doc = json.load(f)
except Exception as e:
    print('ERROR', e)
    sys.exit(0)
print('OK')
if sys.argv[2]:
    print(json.dumps(eval(sys.argv[2]), ensure_ascii=False, sort_keys=True))
)PY";
    return RunPython(kScript, {path, expression});
}

// xmllint's verdict on a file: empty when well-formed.
inline std::string XmlLint(const std::string& path, bool html = false)
{
    if (html)
        return CommandOutput("xmllint --html --noout '" + path + "' 2>&1");
    return CommandOutput("xmllint --noout '" + path + "' 2>&1");
}

inline std::string ReadAll(const std::string& path)
{
    std::string text;
    if (FILE* f = fopen(path.c_str(), "rb")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof(buffer), f)) > 0)
            text.append(buffer, n);
        fclose(f);
    }
    return text;
}

}  // namespace cls_test
