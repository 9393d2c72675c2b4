/*
 * Holds the steps that the runners share for report files and the report database. One table of
 * options drives both the early directory check and the list of files to write, so a new report
 * option is added there. For the database, PrepareDatabase connects, copies the title, label and
 * host into the report and turns away a report already stored; FinishDatabase then turns the
 * export status into a message and a result. Failures are printed here, and callers only pass on
 * the 0.
 */
#include "runners/TRV_HbkReportOutput.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "common/TRV_HbkDirs.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "reportdb/TRV_SqlDataSource.h"
#include "reports/TRV_HbkReportInfo.h"

namespace {

// The plain file list of the search and the JSON report of the
// classification.
constexpr uint32_t kFormatFileList = 7;
constexpr uint32_t kFormatJson = 21;

// Every report option, in the order the files are saved, with the longest
// value each takes; Extra marks those only some runners offer.
struct ReportOptionRow {
    TRV_HbkReportOption Option;
    // 0 offers the option to every runner; otherwise it is a flag that the runner's texts must
    // carry too.
    uint32_t Extra;
};

// Requested hands out pointers into this table, which stay valid because it lives as long as the
// program.
constexpr ReportOptionRow kReportOptions[] = {
    {{"save_text_report", TRV_REPORT_FORMAT_TEXT, TRV_MAX_PATH}, 0},
    {{"save_input_list", kFormatFileList, TRV_MAX_NAME}, TRV_HBK_REPORT_INPUT_LIST},
    {{"save_csv_report", TRV_REPORT_FORMAT_CSV, TRV_MAX_NAME}, 0},
    {{"save_xml_report", TRV_REPORT_FORMAT_XML, TRV_MAX_NAME}, 0},
    {{"save_pdf_report", TRV_REPORT_FORMAT_PDF, TRV_MAX_NAME}, 0},
    {{"save_xlsx_report", TRV_REPORT_FORMAT_XLSX, TRV_MAX_NAME}, 0},
    {{"save_html_report", TRV_REPORT_FORMAT_HTML, TRV_MAX_NAME}, 0},
    {{"save_json_report", kFormatJson, TRV_MAX_NAME}, TRV_HBK_REPORT_JSON},
    {{"save_report", TRV_REPORT_FORMAT_NATIVE, TRV_MAX_NAME}, 0},
};

}  // namespace

// Looks at the whole table, whatever extra options the runner offers, and creates nothing. An
// option given without a value names no directory and is skipped.
int TRV_HbkReportOutput::CheckReportDirectories(TRV_HbkTool* tool)
{
    for (const ReportOptionRow& row : kReportOptions) {
        if (!tool->HasOption(row.Option.Name))
            continue;
        const std::string value = tool->GetOption(row.Option.Name, row.Option.Capacity);
        if (value.empty())
            continue;
        std::string directory;
        // A trailing slash means the value is itself the directory: "/tmp/out/" checks "/tmp/out",
        // while "/tmp/out/r.html" checks its parent, also "/tmp/out". The size test keeps a lone
        // "/" from being cut to an empty name.
        if (value.size() > 1 && value.back() == '/') {
            directory = value.substr(0, value.size() - 1);
        } else {
            char parent[TRV_MAX_PATH] = "";
            // A bare file name has no directory part to check.
            if (!TRV_GetDirName(value.c_str(), parent, sizeof(parent)) || !*parent)
                continue;
            directory = parent;
        }
        if (!TRV_IsDirExists(directory.c_str())) {
            printf("\nCannot save the report to %s: the directory %s does not exist\n", value.c_str(),
                   directory.c_str());
            fflush(stdout);
            return 0;
        }
    }
    return 1;
}

std::vector<const TRV_HbkReportOption*> TRV_HbkReportOutput::Requested() const
{
    std::vector<const TRV_HbkReportOption*> given;
    for (const ReportOptionRow& row : kReportOptions) {
        // With an Extra of 0 in the texts the JSON row is left out even when the option was given;
        // with the JSON flag set it is returned.
        if ((!row.Extra || (row.Extra & m_Texts.Extra)) && m_Tool->HasOption(row.Option.Name))
            given.push_back(&row.Option);
    }
    return given;
}

void TRV_HbkReportOutput::CopyReportOptions(TRV_HbkReportInfo* report) const
{
    const std::string title = m_Tool->GetOption("title", TRV_MAX_NAME);
    const std::string label = m_Tool->GetOption("label", TRV_MAX_NAME);
    const std::string host = m_Tool->GetOption("host", TRV_MAX_NAME);
    // Empty values are not copied, so what the report already holds is kept.
    if (!title.empty())
        report->SetReportTitle(title.c_str());
    if (!label.empty())
        report->SetLabel(label.c_str());
    if (!host.empty())
        report->SetHostName(host.c_str());
}

// The fallback applies only when the option is absent; one given without a number yields 0.
uint32_t TRV_HbkReportOutput::NumberOption(const char* name, uint32_t fallback) const
{
    return m_Tool->HasOption(name) ? Decimal(m_Tool->GetOption(name, TRV_MAX_NAME)) : fallback;
}

uint32_t TRV_HbkReportOutput::Decimal(const std::string& text)
{
    // Reading stops at the first character that is not a digit: "12abc" gives 12, "abc" gives 0,
    // and "010" is decimal 10.
    return static_cast<uint32_t>(strtoul(text.c_str(), nullptr, 10));
}

int TRV_HbkReportOutput::FinishFile(uint32_t status, const std::string& target) const
{
    if (status != TRV_HBK_REPORTER_DONE) {
        TRV_HbkReportTargets::PrintFailure(target, nullptr);
        return 0;
    }
    TRV_HbkReportTargets::AddWritten(target);
    // The text is used as the format itself, so each runner's Saved message must hold exactly one
    // %s.
    printf(m_Texts.Saved, target.c_str());
    return 1;
}

int TRV_HbkReportOutput::PrepareDatabase(TRV_SqlManager* sql, TRV_HbkReportInfo* report, const char* globalId,
                                         std::string* dataSource) const
{
    // The connection comes first because the lookup of the global id below goes through it. A 0
    // from here has already been explained to the user.
    if (!ConnectReportDatabase(m_Tool, sql, dataSource))
        return 0;
    CopyReportOptions(report);
    uint32_t existing = 0;
    // The same report is the same global id; another run that started in
    // the same second is another report.
    if (sql->IsReportExists(globalId, &existing)) {
        printf("This report is already in the database.\n");
        return 0;
    }
    return 1;
}

int TRV_HbkReportOutput::FinishDatabase(uint32_t status, const std::string& dataSource, const char* statusText)
{
    if (status != TRV_HBK_REPORTER_DONE) {
        PrintDatabaseFailure(dataSource, statusText);
        return 0;
    }
    printf("\nExport Successfully Completed.\n\n");
    return 1;
}

int TRV_HbkReportOutput::ConnectReportDatabase(TRV_HbkTool* tool, TRV_SqlManager* sql, std::string* dataSource)
{
    TRV_HbkConfigUser* user = tool->GetUserConfig();
    // A data source the user named counts only while enabled; without one
    // the embedded SQLite database is used.
    if (TRV_SqlDataSource::IsSwitchedOff(user)) {
        printf("In order to enable database export, open the 'Options' dialog\n");
        printf("and specify a valid ODBC data source, user name and password.\n");
        return 0;
    }
    *dataSource = GetDataSource(tool);
    // The password in the settings wins; the environment variable is consulted only when that one
    // is missing or empty.
    std::string password = user->GetOdbcPassword() ? user->GetOdbcPassword() : "";
    const char* fromEnvironment = getenv(TRV_HBK_TOOL_ODBC_PASSWORD_ENV);
    if (password.empty() && fromEnvironment)
        password = fromEnvironment;
    if (dataSource->empty()) {
        PrintDatabaseFailure(*dataSource, "no report database is configured");
        return 0;
    }
    // Starts empty, so a failure without driver text falls back to the general wording in
    // PrintDatabaseFailure.
    char errorText[TRV_MAX_PATH] = "";
    // The failure's one line below carries the driver's text; the database
    // layer's own report of it shows with -debug only. Its warnings (the
    // incomplete reports it removed on opening) show.
    const bool quiet = !tool->HasOption("debug") && TRV_GetReportLevel() <= TRV_LEVEL_ERROR;
    TRV_ReportSink shown;
    if (quiet) {
        // Setting an empty sink first returns the current one, so shown is filled before the
        // filter below, which holds it by reference, can be called.
        shown = TRV_SetReportSink(TRV_ReportSink());
        TRV_SetReportSink([&shown](const tagTRV_REPORT_MESSAGE& message) {
            if (message.Level == TRV_LEVEL_WARNING && shown)
                shown(message);
        });
    }
    const int connected =
        sql->Connect(dataSource->c_str(), user->GetOdbcUser(), password.c_str(), errorText, sizeof(errorText));
    // Put back on success and failure alike, and before this function returns: the filter refers
    // to a local variable that ends here.
    if (quiet)
        TRV_SetReportSink(shown);
    if (!connected) {
        PrintDatabaseFailure(*dataSource, errorText);
        return 0;
    }
    return 1;
}

void TRV_HbkReportOutput::PrintDatabaseFailure(const std::string& dataSource, const char* reason)
{
    // Only a name that begins with a slash is taken for a file whose disk can be full. The reason
    // printed is the full disk if there is one, else the text passed in, else a general sentence,
    // so a null or empty reason is allowed.
    const std::string name = TRV_HbkReportTargets::DatabaseName(dataSource);
    // A database file on a full disk: that is why, whatever the driver said.
    const std::string full = name.empty() || name[0] != '/' ? std::string() : TRV_HbkReportTargets::FullDiskReason(name);
    printf("Cannot save the report to %s: %s\n", name.c_str(),
           !full.empty() ? full.c_str() : reason && *reason ? reason : "the report database refused it");
    fflush(stdout);
}

std::string TRV_HbkReportOutput::GetDataSource(TRV_HbkTool* tool)
{
    return TRV_SqlDataSource::Get(tool->GetUserConfig());
}
