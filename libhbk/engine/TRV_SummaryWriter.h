// TRV_SummaryWriter: the frame of the statistics summary writers (report
// mode 0) of the duplicate, search and classification reports. It owns what
// every summary writer keeps - the output sink, the chart list, the product
// and user configurations, the parameters, the reporter and the XLSX row and
// cell formats - and runs what every summary writes alike:
//
// - DoExport into a file: HTML, text, CSV and XML (and JSON where the writer
//   has it) through lines into a plain file, the UTF-8 mark first when the
//   user's "Add UTF-8 Header to Text and CSV Reports" option is on; PDF and
//   XLSX through the writer's document bodies; another format is reported
//   and gives 0. A file replaces an older one only when the whole summary
//   was written.
// - DoExport into a string list (an e-mail body): the line formats.
// - ExportBody: the writer's body of one line format.
// - The chart loop (ExportCharts): per chart, the writer's ClassifyReport
//   gives the two category lists, folded to the limit; a stop request of the
//   reporter ends the loop with 0 (before each chart, and after it when the
//   writer asks); the reporter's progress is the share of charts done.
// - The classification of one mode (WaitForClassifier, TakeCategories): the
//   classifier runs on its own thread and is waited for in 100 ms steps; a
//   stop request of the reporter stops it and the mode is left out.
//
// Each writer derives as TRV_SummaryWriter<Writer, Report, Reporter> and
// supplies the traits record Writer::Shape:
//   ClassName                     the writer's class, in every message
//   StopAfterChart                looks at the stop request after each chart
//   SpaceCaption, FilesCaption,   where present: the captions of the two
//   FilesFirst, ClassifiedBase    sections, their order and the base of
//                                 the shares (see TRV_ExportSummary::ChartRun)
//   InitCharts                    the chart list (none: the standard charts)
//   ClassifyReport                the two lists of one mode and their totals
//   Html, Text, Xml               the line bodies (Text writes text, or CSV
//                                 with its csv argument 1)
//   Json, JsonFormat              a JSON body and its format code, where written
//   Pdf, Workbook                 the document bodies
// and its own sections per format. Each format is a row of the frame's
// writers, made from the shape (LineBodies, FileWriters): the frame holds no
// choice by format of its own. The frame adds no virtual operation: the
// writers keep TRV_Object's. One writer thread.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "config/TRV_HbkConfigUser.h"
#include "containers/TRV_List.h"
#include "core/TRV_Object.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "docs/TRV_PdfDocument.h"
#include "docs/TRV_XlsWorkbook.h"
#include "engine/TRV_CategoryClassifier.h"
#include "engine/TRV_ExportSink.h"
#include "engine/TRV_ExportSummary.h"
#include "engine/TRV_ExportValueList.h"
#include "engine/TRV_ExportValueSection.h"
#include "engine/TRV_HbkFormatWriters.h"
#include "engine/TRV_SummaryCharts.h"
#include "fs/TRV_File.h"
#include "reports/TRV_ReportFormats.h"
#include "settings/actions/TRV_ReportAction.h"
#include "text/TRV_String.h"
#include "threads/TRV_Event.h"

class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_StringList;

// Steps in which a summary waits for its classifier.
constexpr uint32_t TRV_SUMMARY_CLASSIFY_POLL_MS = 100;

template <class Writer, class Report, class Reporter>
class TRV_SummaryWriter : public TRV_Object {
public:
    explicit TRV_SummaryWriter(Reporter* reporter)
        : m_Config(reporter ? reporter->GetConfig() : nullptr),
          m_UserConfig(reporter ? reporter->GetUserConfig() : nullptr),
          m_Params(reporter ? reporter->GetParams() : nullptr),
          m_Reporter(reporter),
          m_Row(1),
          m_Formats()
    {
        m_Valid = 1;
    }
    ~TRV_SummaryWriter() override { ClearCharts(); }
    TRV_SummaryWriter(const TRV_SummaryWriter&) = delete;
    TRV_SummaryWriter& operator=(const TRV_SummaryWriter&) = delete;

    int DoExport(Report* report, uint32_t format, const char* path)
    {
        if (!report || !path || !FillCharts(report))
            return 0;
        const int utf8 = TRV_ReportFormatHas(format, TRV_RF_UTF8_MARK) && m_UserConfig &&
                         m_UserConfig->GetAdvancedOption("Add UTF-8 Header to Text and CSV Reports");
        static constexpr auto kWriters = FileWriters();
        const int written = TRV_HbkRunFormatWriter(kWriters, format, Self(), report, path, utf8);
        return written >= 0 ? written : InvalidFormat(format);
    }
    // The line formats (HTML, text, CSV, XML) into the string list, one
    // line per string; another format (JSON among them) is refused.
    int DoExport(Report* report, uint32_t format, TRV_StringList* list)
    {
        if (!report || !list)
            return 0;
        static constexpr auto kBodies = LineBodies();
        if (!TRV_ReportFormatHas(format, TRV_RF_LINES) || !TRV_HbkHasFormatWriter(kBodies, format))
            return InvalidFormat(format);
        return m_Sink.WithStringList(list, [&] { return FillCharts(report) && ExportBody(report, format); });
    }

    int WriteString(const char* text) { return m_Sink.WriteString(text); }
    int WriteString(const std::string& text) { return m_Sink.WriteString(text); }

    TRV_List<tagTRV_SUMMARY_REPORT_CHART*>* GetCharts() { return &m_Charts; }

    // Keeps the limit - 1 largest items and "Other" with the sum of the rest.
    static int NormalizeValueList(TRV_List<uint64_t>* list, uint32_t limit)
    {
        const std::string message = TRV_FormatString(
            "%s::NormalizeValueList: cannot add other category to the value list", Writer::Shape::ClassName);
        return TRV_ExportValueList::Fold(list, limit, message.c_str());
    }

protected:
    // The standard charts (the owner chart when the report holds owners).
    int InitCharts(Report* report)
    {
        return TRV_SummaryCharts::Init(&m_Charts, report->GetShowUsers(), Writer::Shape::ClassName);
    }
    int AddChart(uint32_t mode, const char* title)
    {
        return TRV_SummaryCharts::Add(&m_Charts, mode, title ? title : "", Writer::Shape::ClassName);
    }
    void ClearCharts() { TRV_SummaryCharts::Clear(&m_Charts); }

    // The body of a line format; 0 for another format.
    int ExportBody(Report* report, uint32_t format)
    {
        static constexpr auto kBodies = LineBodies();
        const int written = TRV_HbkRunFormatWriter(kBodies, format, Self(), report);
        return written < 0 ? 0 : written;
    }

    // The chart loop of every format: per chart that yields categories, the
    // space list and the file list (folded to limit when limit is not 0) go
    // to the section writer (caption, chart title, kind, base, values); with
    // stopOnFailure a failed section fails the export.
    int ExportCharts(Report* report, uint32_t limit, int stopOnFailure, const TRV_ExportSummary::Section& writer)
    {
        using Shape = typename Writer::Shape;
        TRV_ExportSummary::ChartRun run;
        run.ClassName = Shape::ClassName;
        run.Limit = limit;
        run.StopOnFailure = stopOnFailure;
        run.StopAfterChart = Shape::StopAfterChart;
        run.Stopped = [this] { return IsStopRequested(); };
        run.Progress = m_Reporter;
        if constexpr (requires { Shape::FilesCaption; }) {
            run.SpaceCaption = Shape::SpaceCaption;
            run.FilesCaption = Shape::FilesCaption;
            run.FilesFirst = Shape::FilesFirst;
            run.ClassifiedBase = Shape::ClassifiedBase;
        }
        return TRV_ExportSummary::ExportCharts(
            &m_Charts, run,
            [&](uint32_t mode, TRV_List<uint64_t>* space, TRV_List<uint64_t>* files, uint64_t* totalSpace,
                uint64_t* totalFiles) {
                return (Self()->*Shape::ClassifyReport)(report, mode, space, files, totalSpace, totalFiles);
            },
            writer);
    }

    // The PDF's chart pages: a new page, then a pie chart per section of
    // every chart, not folded; a chart that cannot be drawn is reported
    // ("<class>::AddPieChartPdf: cannot close PDF pie chart") and the
    // document goes on.
    int ExportPdfPieCharts(Report* report, TRV_PdfDocument* document)
    {
        const std::string message =
            TRV_FormatString("%s::AddPieChartPdf: cannot close PDF pie chart", Writer::Shape::ClassName);
        document->AddPage();
        return ExportCharts(report, 0, 0,
                            [&](const char* caption, const char*, uint32_t kind, uint64_t, TRV_List<uint64_t>* values) {
                                return TRV_ExportValueSection::AddPdfPieChart(document, caption, kind, values,
                                                                              message.c_str());
                            });
    }

    // 1 when the reporter was asked to stop.
    int IsStopRequested() const
    {
        TRV_Event* stop = m_Reporter ? m_Reporter->GetStopEvent() : nullptr;
        return stop && stop->Wait(0) == TRV_WAIT_OBJECT ? 1 : 0;
    }

    // Empties the two lists and the totals of one mode.
    static void ResetCategories(TRV_List<uint64_t>* spaceList, TRV_List<uint64_t>* filesList, uint64_t* totalSpace,
                                uint64_t* totalFiles)
    {
        spaceList->Clear();
        filesList->Clear();
        *totalSpace = 0;
        *totalFiles = 0;
    }
    // Waits for a classifier started on its own thread, in steps, looking at
    // the reporter's stop event between them: a stop request stops the
    // classifier (its thread ends before this returns). 1 when it completed.
    int WaitForClassifier(TRV_CategoryClassifier& classifier) const
    {
        TRV_Event* stop = m_Reporter ? m_Reporter->GetStopEvent() : nullptr;
        while (classifier.GetProcessStatus() == TRV_STATUS_RUNNING) {
            if (stop && stop->Wait(0) == TRV_WAIT_OBJECT) {
                classifier.StopProcess();
                return 0;
            }
            classifier.Wait(TRV_SUMMARY_CLASSIFY_POLL_MS);
        }
        return classifier.GetProcessStatus() == TRV_STATUS_COMPLETED ? 1 : 0;
    }
    // The two lists of a completed classifier (largest first) and its totals.
    static int TakeCategories(TRV_CategoryClassifier& classifier, TRV_List<uint64_t>* spaceList,
                              TRV_List<uint64_t>* filesList, uint64_t* totalSpace, uint64_t* totalFiles,
                              const char* allocMessage)
    {
        if (!TRV_ExportValueList::Fill(classifier.GetCatHash(), spaceList, filesList, allocMessage))
            return 0;
        *totalSpace = classifier.GetTotalSpace();
        *totalFiles = classifier.GetTotalFiles();
        return 1;
    }

    TRV_ExportSink m_Sink;
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Params;
    Reporter* m_Reporter;
    TRV_List<tagTRV_SUMMARY_REPORT_CHART*> m_Charts;
    uint32_t m_Row;
    tagTRV_XLS_REPORT_FORMATS m_Formats;

private:
    static constexpr bool HasJson() { return requires { Writer::Shape::Json; }; }

    using Body = TRV_HbkFormatWriter<Writer, Report*>;
    using FileWriter = TRV_HbkFormatWriter<Writer, Report*, const char*, int>;
    static int HtmlBody(Writer* w, Report* r) { return (w->*Writer::Shape::Html)(r); }
    static int TextBody(Writer* w, Report* r) { return (w->*Writer::Shape::Text)(r, 0); }
    static int CsvBody(Writer* w, Report* r) { return (w->*Writer::Shape::Text)(r, 1); }
    static int XmlBody(Writer* w, Report* r) { return (w->*Writer::Shape::Xml)(r); }
    static int JsonBody(Writer* w, Report* r)
    {
        if constexpr (HasJson())
            return (w->*Writer::Shape::Json)(r);
        else
            return 0;
    }
    // A body of lines into a plain file, replacing an older one only when
    // the whole body was written; the UTF-8 mark first with utf8.
    template <int (*BodyOf)(Writer*, Report*)>
    static int PlainFile(Writer* w, Report* r, const char* path, int utf8)
    {
        TRV_SummaryWriter* frame = w;
        return frame->m_Sink.ExportPlain(path, TRV_FILE_CREATE_WRITE, utf8, Writer::Shape::ClassName, "DoExport",
                                         [&] { return BodyOf(w, r); });
    }
    static int PdfFile(Writer* w, Report* r, const char* path, int) { return (w->*Writer::Shape::Pdf)(r, path); }
    static int WorkbookFile(Writer* w, Report* r, const char* path, int)
    {
        return (w->*Writer::Shape::Workbook)(r, path);
    }
    // The writer's line bodies: HTML, text, CSV, XML and, where it has one,
    // JSON.
    static constexpr auto LineBodies()
    {
        if constexpr (HasJson())
            return std::array<Body, 5>{{{TRV_REPORT_FORMAT_HTML, &HtmlBody},
                                        {TRV_REPORT_FORMAT_TEXT, &TextBody},
                                        {TRV_REPORT_FORMAT_CSV, &CsvBody},
                                        {TRV_REPORT_FORMAT_XML, &XmlBody},
                                        {Writer::Shape::JsonFormat, &JsonBody}}};
        else
            return std::array<Body, 4>{{{TRV_REPORT_FORMAT_HTML, &HtmlBody},
                                        {TRV_REPORT_FORMAT_TEXT, &TextBody},
                                        {TRV_REPORT_FORMAT_CSV, &CsvBody},
                                        {TRV_REPORT_FORMAT_XML, &XmlBody}}};
    }
    // The writer of each format into a file: the line bodies into a plain
    // file, PDF and XLSX through the writer's document bodies.
    static constexpr auto FileWriters()
    {
        constexpr FileWriter kLines[] = {
            {TRV_REPORT_FORMAT_HTML, &PlainFile<&HtmlBody>},
            {TRV_REPORT_FORMAT_TEXT, &PlainFile<&TextBody>},
            {TRV_REPORT_FORMAT_CSV, &PlainFile<&CsvBody>},
            {TRV_REPORT_FORMAT_XML, &PlainFile<&XmlBody>},
            {TRV_REPORT_FORMAT_PDF, &PdfFile},
            {TRV_REPORT_FORMAT_XLSX, &WorkbookFile},
        };
        if constexpr (HasJson())
            return std::array<FileWriter, 7>{{kLines[0], kLines[1], kLines[2], kLines[3], kLines[4], kLines[5],
                                              {Writer::Shape::JsonFormat, &PlainFile<&JsonBody>}}};
        else
            return std::to_array(kLines);
    }
    // "<class>::DoExport: invalid report format - <format>", 0.
    static int InvalidFormat(uint32_t format)
    {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::DoExport: invalid report format - %lu", Writer::Shape::ClassName,
                   static_cast<unsigned long>(format));
        return 0;
    }

    Writer* Self() { return static_cast<Writer*>(this); }
    int FillCharts(Report* report)
    {
        if constexpr (requires { Writer::Shape::InitCharts; })
            return (Self()->*Writer::Shape::InitCharts)(report);
        else
            return InitCharts(report);
    }
};
