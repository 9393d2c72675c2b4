// Test helpers of the classification engine tests: a report filled with
// odd names over grouped classes, and canonical texts of its parts.
#pragma once

#include <string>

#include "classify/TRV_ClsReport.h"
#include "libhbkl/clsmodel/ClsResultsTestSupport.h"

namespace cls_test {

using namespace clsres_test;

// A plug-in with grouped classes, as the result tree tests build it.
struct ReportPlugin {
    ReportPlugin()
    {
        Shared = PluginClass(Plugin, "Class, 1 \"x\"", {{"Top, \"one\""}, {"Top, \"one\"", "Sub 'a'\nline", "Deep"}});
        Plain = PluginClass(Plugin, "Plain", {{"Top, \"one\"", "Sub 'a'\nline"}});
        Line = PluginClass(Plugin, "Other <&> class", {{"Second group"}});
    }
    TRV_ClsModule Plugin{nullptr, nullptr, nullptr};
    TRV_ClsClass* Shared = nullptr;
    TRV_ClsClass* Plain = nullptr;
    TRV_ClsClass* Line = nullptr;
};

// Adds `count` files spread over the three classes to the report and sets
// its header; two input directories and one input file.
inline void FillReport(TRV_ClsReport* report, ReportPlugin* plugin, int count = 12)
{
    TRV_ClsClass* classes[] = {plugin->Shared, plugin->Plain, plugin->Line};
    const char* dirs[] = {"/srv/share", "/srv/share/a b", "/srv/other,dir", "/"};
    const char* names[] = {"report.pdf", "x \"quoted\".txt", "comma,name.csv", "<tag>&.xml"};
    uint64_t space = 0;
    for (int i = 0; i < count; ++i) {
        FileSpec spec = Spec(std::string(dirs[i % 4]) + (i % 4 == 3 ? "" : "/") + std::to_string(i) + names[i % 4],
                             100 + 17 * i, 4096, i % 3 ? "user " + std::to_string(i % 2) : "");
        spec.Times[0] = kTime + i * kSecond;
        auto task = MakeTask(spec);
        report->GetResultsModule()->AddFile(1000u, &plugin->Plugin, classes[i % 3], report->GetMemPool(),
                                            report->GetPathHash(), report->GetUserList(), task.get(), nullptr);
        space += 4096;
    }
    report->GetResultsModule()->SetModuleName("Test Plug-in");
    report->SetPluginName("Test Plug-in");
    report->SetTotalFiles(static_cast<uint32_t>(count));
    report->SetTotalSpace(space);
    report->SetCommandName("Classify, \"shares\"");
    report->SetHostName("host1");
    report->SetUserName("tester");
    report->SetDate("2024/03/05");
    report->SetTime("10:11:12");
    report->SetInputDescription("/srv/share; /srv/other,dir");
    report->SetInputSignature("sig");
    report->SetSortingMode(2);
    report->GetInputs()->AddItemToTail(0u, "/srv/share");
    report->GetInputs()->AddItemToTail(0u, "/srv/other,dir");
    report->GetInputs()->AddItemToTail(1u, "/srv/single.txt");
    report->UpdateResults();
}

inline std::string Inputs(TRV_ClsReport* report)
{
    std::string out;
    for (auto* node = report->GetInputs()->GetHead(); node; node = node->m_Next)
        out += std::string(node->m_Name ? node->m_Name : "") + "=" + std::to_string(node->m_Item) + "\n";
    return out;
}

inline std::string ReportText(TRV_ClsReport* report, bool withEntries = true)
{
    return Snapshot(*report->GetResultsModule(), report->GetPathHash(), report->GetUserList(), withEntries, true) +
           UsersText(*report->GetUserList()) + Inputs(report);
}

}  // namespace cls_test
