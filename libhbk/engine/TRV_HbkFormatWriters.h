// TRV_HbkFormatWriter: one row of a reporter's writers - a report format and
// the writer that puts the reporter's report into it. A reporter keeps its
// writers as such rows and hands its report to the row of the format asked
// (TRV_HbkRunFormatWriter); it holds no choice by format of its own, so a
// new format is a writer class and its row. Plain data; any thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "reports/TRV_ReportStoreGuard.h"
#include "settings/actions/TRV_ReportAction.h"

template <typename Reporter, typename... Args>
struct TRV_HbkFormatWriter {
    uint32_t Format;
    // The writer's result (1 written, 0 failed), or -1 when the writer
    // refuses the job (a target it cannot write, such as a string list).
    // Args: what the reporter's call adds (a layout, for instance).
    int (*Write)(Reporter* reporter, Args... args);
};

// A row's writer that is a member function of the reporter, called with
// the row's arguments: {format, TRV_HbkMemberWriter<&Reporter::Method>}.
template <auto Method>
struct TRV_HbkMemberCall;

template <typename Reporter, typename... Args, int (Reporter::*Method)(Args...)>
struct TRV_HbkMemberCall<Method> {
    static int Write(Reporter* reporter, Args... args) { return (reporter->*Method)(args...); }
};

template <auto Method>
constexpr auto TRV_HbkMemberWriter = &TRV_HbkMemberCall<Method>::Write;

// The result of the row of the format; -1 when no row has it. The rows are
// an array or a std::array (rows made at compile time); the reporter's
// arguments take the rows' types.
template <typename Rows, typename Reporter, typename... Args>
int TRV_HbkRunFormatRows(const Rows& writers, uint32_t format, Reporter* reporter, Args... args)
{
    for (const auto& writer : writers) {
        if (writer.Format == format)
            return writer.Write(reporter, args...);
    }
    return -1;
}

template <typename Reporter, typename... Args, size_t N>
int TRV_HbkRunFormatWriter(const TRV_HbkFormatWriter<Reporter, Args...> (&writers)[N], uint32_t format,
                           Reporter* reporter, Args... args)
{
    return TRV_HbkRunFormatRows(writers, format, reporter, args...);
}

template <typename Reporter, typename... Args, size_t N>
int TRV_HbkRunFormatWriter(const std::array<TRV_HbkFormatWriter<Reporter, Args...>, N>& writers, uint32_t format,
                           Reporter* reporter, Args... args)
{
    return TRV_HbkRunFormatRows(writers, format, reporter, args...);
}

// The two ways a writer class writes a report: into the reporter's file or
// its string list (HTML, text, CSV and the like), or into a file only, -1
// for a string list (PDF, XLSX). The writer is made on the reporter.
template <typename Writer, typename Reporter, typename Report, typename List>
int TRV_HbkWriteStream(Reporter* reporter, Report* report, List* list, const char* fileName)
{
    Writer writer(reporter);
    return list ? writer.DoExport(report, list) : writer.DoExport(report, fileName);
}

template <typename Writer, typename Reporter, typename Report, typename List>
int TRV_HbkWriteFile(Reporter* reporter, Report* report, List* list, const char* fileName)
{
    if (list)
        return -1;
    Writer writer(reporter);
    return writer.DoExport(report, fileName);
}

// The native report file (the report's own Save, which writes a temporary
// and renames it), never into a string list.
template <typename Reporter, typename Report, typename List>
int TRV_HbkWriteNative(Reporter* reporter, Report* report, List* list, const char* fileName)
{
    if (list)
        return -1;
    uint32_t error = 0;
    return report->Save(fileName, reporter, nullptr, &error);
}

// 1 when a row has the format.
template <typename Rows>
int TRV_HbkHasFormatWriter(const Rows& writers, uint32_t format)
{
    for (const auto& writer : writers) {
        if (writer.Format == format)
            return 1;
    }
    return 0;
}

// The report's own file when the format is the native one (its Save, a
// temporary renamed into place); -1 for every other format.
template <typename Report>
int TRV_HbkSaveOwnFile(Report* report, const char* fileName, uint32_t format, uint32_t* error)
{
    static const TRV_HbkFormatWriter<Report, const char*, uint32_t*> kOwnFile[] = {
        {TRV_REPORT_FORMAT_NATIVE,
         [](Report* r, const char* file, uint32_t* e) { return r->Save(file, nullptr, nullptr, e); }},
    };
    return TRV_HbkRunFormatWriter(kOwnFile, format, report, fileName, error);
}

// A stored report into a file of a format: its own file for the native
// format, every other format through the report's Export and its writers.
// Never a file of the user's report store (TRV_ReportStoreGuard, reported,
// TRV_ERR_CANNOT_CREATE).
template <typename Report>
int TRV_HbkWriteReportFile(Report* report, const char* fileName, uint32_t format, uint32_t exportMode,
                           uint32_t* error)
{
    std::string refusal;
    if (!TRV_ReportStoreGuard(report->GetUserConfig()).Allows(fileName, &refusal)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s", refusal.c_str());
        if (error)
            *error = TRV_ERR_CANNOT_CREATE;
        return 0;
    }
    const int saved = TRV_HbkSaveOwnFile(report, fileName, format, error);
    return saved >= 0 ? saved : report->Export(fileName, format, exportMode, error);
}

// The five documents of a list report (HTML, text, CSV, PDF, XLSX), each
// written by the list's member of its name (SaveReportHtml, SaveReportText,
// SaveReportCsv, SaveReportPdf, SaveReportXls) into the file; -1 for
// another format.
template <typename List>
int TRV_HbkSaveListDocument(List* list, uint32_t format, const char* path)
{
    static const TRV_HbkFormatWriter<List, const char*> kWriters[] = {
        {TRV_REPORT_FORMAT_HTML, TRV_HbkMemberWriter<&List::SaveReportHtml>},
        {TRV_REPORT_FORMAT_TEXT, TRV_HbkMemberWriter<&List::SaveReportText>},
        {TRV_REPORT_FORMAT_CSV, TRV_HbkMemberWriter<&List::SaveReportCsv>},
        {TRV_REPORT_FORMAT_PDF, TRV_HbkMemberWriter<&List::SaveReportPdf>},
        {TRV_REPORT_FORMAT_XLSX, TRV_HbkMemberWriter<&List::SaveReportXls>},
    };
    return TRV_HbkRunFormatWriter(kWriters, format, list, path);
}
