// summary_dump: writes the statistics summary (report mode 0) of a saved
// report file in every summary format, into a directory, so that two builds
// can be compared file by file (bench/compare_summaries.sh).
//
//   summary_dump <dup|search|classify|analyze> <report.qrp> <out-dir>
//
// Files: summary.html, .txt, .csv, .xml, .pdf, .xlsx, and summary-mail.<ext>
// for the line formats written into a string list (the e-mail body).
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "classify/TRV_ClsReport.h"
#include "classify/export/TRV_ClsReporter.h"
#include "clsmodel/TRV_ClsModuleInfo.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "containers/TRV_StringList.h"
#include "dup/TRV_DupReport.h"
#include "dup/export/TRV_DupReporter.h"
#include "search/TRV_SearchReport.h"
#include "search/export/TRV_SearchReporter.h"
#include "settings/actions/TRV_ReportAction.h"
#include "size/TRV_SizeReport.h"
#include "size/export/TRV_SizeReporter.h"

namespace {

// One export format. Lines marks those that can also be written into a string list, which Dump
// uses for the mail body.
struct Format {
    uint32_t Code;
    const char* Ext;
    bool Lines;
};
constexpr Format kFormats[] = {{TRV_REPORT_FORMAT_HTML, "html", true}, {TRV_REPORT_FORMAT_TEXT, "txt", true},
                               {TRV_REPORT_FORMAT_CSV, "csv", true},   {TRV_REPORT_FORMAT_XML, "xml", true},
                               {TRV_REPORT_FORMAT_PDF, "pdf", false},  {TRV_REPORT_FORMAT_XLSX, "xlsx", false}};

// The export may still be running when StartExport returns, so this polls in waits of 50 until the
// status leaves 11, stops the reporter and then reads the status again. Dump takes 1 as success
// and any other value as failure.
template <class Reporter>
uint32_t Finish(Reporter& reporter)
{
    while (reporter.GetProcessStatus() == 11)
        reporter.Wait(50);
    reporter.StopAll();
    return reporter.GetProcessStatus();
}

// Writes one line per node. A null item becomes an empty line, since a null char pointer must not
// reach the stream. Binary mode keeps the line ends as written, so that outputs can be compared
// byte for byte.
void WriteList(TRV_StringList* list, const std::string& path)
{
    std::ofstream out(path, std::ios::binary);
    for (auto* node = list->GetHead(); node; node = node->m_Next)
        out << (node->m_Item ? node->m_Item : "") << "\n";
}

// One reporter per export (a reporter runs one export).
template <class Reporter, bool WithList, class Report>
int Dump(Report& report, TRV_HbkConfig* product, TRV_HbkConfigUser* user, TRV_ConfigObj* params,
         const std::string& dir)
{
    // Failures are counted and don't stop the loop, so one broken format still leaves the others
    // to compare. A run with lists makes ten exports: six files, and the four line formats again
    // as mail.
    int failures = 0;
    for (const Format& format : kFormats) {
        const std::string path = dir + "/summary." + format.Ext;
        Reporter reporter{product, user, params};
        if (!reporter.StartExport(&report, format.Code, 0, path.c_str()) || Finish(reporter) != 1) {
            std::fprintf(stderr, "summary %s failed\n", format.Ext);
            ++failures;
        }
        // Decided at compile time: with WithList false this branch isn't instantiated, so such a
        // Reporter needs no StartExport that takes a string list.
        if constexpr (WithList) {
            if (!format.Lines)
                continue;
            TRV_StringList list;
            Reporter mailer{product, user, params};
            if (!mailer.StartExport(&report, format.Code, 0, &list) || Finish(mailer) != 1) {
                std::fprintf(stderr, "mail summary %s failed\n", format.Ext);
                ++failures;
            }
            // Written even after a failed export, so the file then holds whatever lines the list
            // had received.
            WriteList(&list, dir + "/summary-mail." + format.Ext);
        }
    }
    return failures;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: summary_dump <dup|search|classify|analyze> <report.qrp> <out-dir>\n");
        return 2;
    }
    const std::string kind = argv[1];
    const std::string dir = argv[3];
    TRV_HbkConfig product{23};
    TRV_ConfigObj params{"Params", nullptr};
    TRV_HbkConfigUser user{&product, &params};
    // The default classification plug-in, as an installation registers it.
    TRV_ClsModuleInfo plugin;
    plugin.SetModuleName("Default File Classification Plugin");
    // HBK_PLUGIN_DIR has to be a string literal, since the compiler joins it to the file name.
    plugin.SetFileName(HBK_PLUGIN_DIR "/Default File Classification Plugin.qly");
    user.GetModuleList()->AddModule(&plugin);
    uint32_t error = 0;
    int failures = 0;
    if (kind == "dup") {
        TRV_DupReport report{&product, &user, &params};
        if (!report.Load(argv[2], 1, nullptr, &error))
            return 1;
        failures = Dump<TRV_DupReporter, true>(report, &product, &user, &params, dir);
    } else if (kind == "search") {
        TRV_SearchReport report{&product, &user, &params};
        if (!report.Load(argv[2], 1, nullptr, &error))
            return 1;
        failures = Dump<TRV_SearchReporter, true>(report, &product, &user, &params, dir);
    } else if (kind == "classify") {
        TRV_ClsReport report{&product, &user, &params};
        if (!report.Load(argv[2], 1, nullptr, &error))
            return 1;
        // No string list for classification reports, so this kind yields the six summary files and
        // no summary-mail files.
        failures = Dump<TRV_ClsReporter, false>(report, &product, &user, &params, dir);
    } else if (kind == "analyze") {
        TRV_SizeReport report{&product, &user, &params};
        if (!report.Load(argv[2], 1, nullptr, &error))
            return 1;
        failures = Dump<TRV_SizeReporter, true>(report, &product, &user, &params, dir);
    } else {
        // An unknown kind ends like a usage error, with 2; 1 is kept for a report that won't load
        // or an export that failed.
        return 2;
    }
    return failures ? 1 : 0;
}
