#include "runners/TRV_HbkServerReportRunner.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "config/TRV_HbkConfigUser.h"
#include "core/TRV_Types.h"
#include "fs/TRV_Dir.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "platform/TRV_ConsoleKeyboard.h"
#include "remote/TRV_HarbrookInterface.h"
#include "reportdocs/TRV_HbkReportLoader.h"
#include "reports/TRV_HbkReportIndex.h"
#include "reports/TRV_HbkReportInfo.h"
#include "reports/TRV_ReportKinds.h"
#include "reportstore/TRV_HbkReportView.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "tool/TRV_HbkTool.h"

namespace {

constexpr uint32_t kReportSpaceReports = TRV_REPORT_TYPE_DISK_SPACE;
constexpr uint32_t kReportAnalyzeUsers = 1;

}  // namespace

int TRV_HbkServerReportRunner::CmdShowReports()
{
    std::unique_ptr<TRV_HarbrookInterface> connection;
    if (!m_Server.ConnectToServer(&connection))
        return 0;
    TRV_HbkReportIndex index(m_Tool->GetConfig(), m_Tool->GetUserConfig());
    if (!connection->GetReportIndex(&index)) {
        m_Server.ShowServerDebugLog(connection.get());
        printf("Cannot get report index.\n");
        return 0;
    }
    // The index says "No reports to display." itself when it holds none.
    return index.Show();
}

int TRV_HbkServerReportRunner::CmdDeleteReport()
{
    const std::string text = m_Tool->GetOption("id", 64);
    char* end = nullptr;
    const unsigned long id = text.empty() ? 0 : strtoul(text.c_str(), &end, 10);
    if (text.empty() || !end || *end || id > 0xFFFFFFFEul) {
        printf("Please, specify the report Id.\n");
        return 0;
    }
    std::unique_ptr<TRV_HarbrookInterface> connection;
    if (!m_Server.ConnectToServer(&connection))
        return 0;
    if (!connection->DeleteReport(static_cast<uint32_t>(id))) {
        m_Server.ShowServerDebugLog(connection.get());
        printf("Cannot delete report - %lu\n", id);
        return 0;
    }
    printf("Report %lu deleted.\n", id);
    return 1;
}

int TRV_HbkServerReportRunner::CmdAnalyzeUsers()
{
    return AnalyzeReports(kReportAnalyzeUsers);
}

int TRV_HbkServerReportRunner::CmdAnalyzeHosts()
{
    return AnalyzeReports(0);
}

int TRV_HbkServerReportRunner::AnalyzeReports(uint32_t analysisMode)
{
    const bool users = analysisMode == kReportAnalyzeUsers;
    const std::string pdf = m_Tool->GetOption("save_pdf_report", TRV_MAX_PATH);
    std::unique_ptr<TRV_HarbrookInterface> connection;
    if (!m_Server.ConnectToServer(&connection))
        return 0;
    uint32_t viewId = 0;
    if (!connection->AddReportView(kReportSpaceReports, 0, 0, 0, "", &viewId)) {
        m_Server.ShowServerDebugLog(connection.get());
        printf("Cannot create reports view.\n");
        return 0;
    }
    if (!connection->AnalyzeReports(viewId, analysisMode)) {
        printf(users ? "Cannot perform users analysis operation.\n" : "Cannot perform hosts analysis operation.\n");
        connection->DeleteReportView(viewId);
        return 0;
    }
    TRV_HbkReportView view(nullptr, kReportSpaceReports);
    if (!connection->GetReportView(viewId, &view)) {
        printf(users ? "Cannot get users analysis results.\n" : "Cannot get hosts analysis results.\n");
        connection->DeleteReportView(viewId);
        return 0;
    }
    connection->DeleteReportView(viewId);
    connection.reset();
    printf(users ? "Users Analysis Operation Completed.\n\n" : "Hosts Analysis Operation Completed.\n\n");
    const uint32_t count = users ? view.GetUsers()->Count() : view.GetHosts()->Count();
    if (count > 1) {
        printf(users ? "%lu - Unique Users In the Reports Database.\n\n" : "%lu - Unique Hosts In the Reports Database.\n\n",
               static_cast<unsigned long>(count));
        if (users)
            view.ShowUsers();
        else
            view.ShowHosts();
        if (!pdf.empty()) {
            if (users)
                view.SaveUsersReport(m_Tool->GetConfig(), pdf.c_str());
            else
                view.SaveHostsReport(m_Tool->GetConfig(), pdf.c_str(), "Disk Space Usage Per Host");
        }
    } else if (users) {
        printf("No users analysis results to display.\n");
        printf("Please, enable processing of user names and try again.\n");
    } else {
        printf("No hosts analysis results to display.\n");
        printf("Please, analyze multiple servers or NAS storage devices and try again.\n");
    }
    return 1;
}

// ---- commands over many reports, through the report loader

namespace {

constexpr uint32_t kLoaderPoll = 200;

const char* ReportPlural(uint64_t count)
{
    return count == 1 ? "" : "s";
}

// The report types that are exported and sent.
bool IsTransferredType(uint32_t type)
{
    return TRV_ReportKindHas(type, TRV_RK_TRANSFERRED) != 0;
}

// One Esc waiting at the console (other keys are consumed).
bool LoaderEscPressed()
{
    bool esc = false;
    while (TRV_ConsoleKeyboard::KbHit()) {
        if (TRV_ConsoleKeyboard::GetChar() == TRV_KEY_ESC)
            esc = true;
    }
    return esc;
}

// The reports of the index that pass the test, in index order (the index
// keeps them).
template <typename Test>
void SelectReports(TRV_HbkReportIndex* index, TRV_List<TRV_HbkReportInfo*>* list, Test test)
{
    for (auto* node = index->GetHead(); node; node = node->m_Next)
        if (node->m_Item && test(node->m_Item))
            list->AddItemToTail(node->m_Item);
}

std::unique_ptr<TRV_HbkReportLoader> MakeLoader(TRV_HbkTool* tool, TRV_HarbrookInterface* connection)
{
    return std::make_unique<TRV_HbkReportLoader>(tool->GetConfig(), tool->GetUserConfig(), tool->GetParams(),
                                                 connection);
}

}  // namespace

int TRV_HbkServerReportRunner::GetReportIndex(TRV_HarbrookInterface* connection, TRV_HbkReportIndex* index)
{
    if (!connection->GetReportIndex(index)) {
        m_Server.ShowServerDebugLog(connection);
        printf("Cannot get report index.\n");
        return 0;
    }
    return 1;
}

std::string TRV_HbkServerReportRunner::GetReportsDir(const char* missingLine)
{
    const std::string dir = m_Tool->GetOption("reports_dir", TRV_MAX_PATH);
    if (dir.empty()) {
        if (missingLine)
            printf("%s", missingLine);
        return "";
    }
    if (!TRV_IsDirExists(dir.c_str())) {
        printf("The specified reports directory does not exist.\n");
        return "";
    }
    return dir;
}

int TRV_HbkServerReportRunner::FollowLoaderA(TRV_HbkReportLoader* loader, TRV_HarbrookInterface* connection)
{
    while (loader->GetProcessStatus() == 11) {
        const std::string line = std::string(loader->GetStatusString()) + "      ";
        printf("%s", line.c_str());
        fflush(stdout);
        TRV_Sleep(kLoaderPoll);
        printf("%s", std::string(line.size(), '\b').c_str());
        if (LoaderEscPressed())
            break;
    }
    const uint32_t status = loader->GetProcessStatus();
    loader->StopAll();
    if (status == 0 && connection)
        m_Server.ShowServerDebugLog(connection);
    printf("%s            \n\n", loader->GetStatusString());
    fflush(stdout);
    return status == 0 ? 0 : 1;
}

int TRV_HbkServerReportRunner::FollowLoaderB(TRV_HbkReportLoader* loader, TRV_HarbrookInterface* connection)
{
    while (loader->GetProcessStatus() == 11) {
        const std::string line = loader->GetStatusString();
        printf("%s", line.c_str());
        fflush(stdout);
        TRV_Sleep(kLoaderPoll);
        if (LoaderEscPressed()) {
            loader->StopAll();
            printf("\nOperation Canceled.\n");
            return 0;
        }
        printf("%s", std::string(line.size(), '\b').c_str());
    }
    const uint32_t status = loader->GetProcessStatus();
    loader->StopAll();
    if (status == 0 && connection)
        m_Server.ShowServerDebugLog(connection);
    printf("%s        \n", loader->GetStatusString());
    fflush(stdout);
    return status == 0 ? 0 : 1;
}

int TRV_HbkServerReportRunner::CmdDeleteReports()
{
    printf("WARNING: All reports stored in the Harbrook database will be deleted!\n\n");
    printf("Are you sure you want to delete all Harbrook reports?\n\n");
    printf("Press Y to confirm ... ");
    fflush(stdout);
    const int key = TRV_ConsoleKeyboard::ReadKey();
    if (key != 'Y' && key != 'y') {
        printf("\n\nOperation Aborted.\n");
        return 0;
    }
    printf("\n\n");
    std::unique_ptr<TRV_HarbrookInterface> connection;
    if (!m_Server.ConnectToServer(&connection))
        return 0;
    TRV_HbkReportIndex index(m_Tool->GetConfig(), m_Tool->GetUserConfig());
    if (!GetReportIndex(connection.get(), &index))
        return 0;
    if (index.Count() == 0) {
        printf("No reports to delete.\n");
        return 1;
    }
    TRV_List<TRV_HbkReportInfo*> reports;
    SelectReports(&index, &reports, [](TRV_HbkReportInfo*) { return true; });
    printf("Deleting %lu Harbrook Report%s:\n\n", static_cast<unsigned long>(reports.Count()),
           ReportPlural(reports.Count()));
    auto loader = MakeLoader(m_Tool, connection.get());
    if (!loader->DeleteReports(&reports))
        return 0;
    return FollowLoaderA(loader.get(), connection.get());
}

int TRV_HbkServerReportRunner::CmdExportReports()
{
    const std::string dir = GetReportsDir("Please, specify a directory to export reports to.\n");
    if (dir.empty())
        return 0;
    std::unique_ptr<TRV_HarbrookInterface> connection;
    if (!m_Server.ConnectToServer(&connection))
        return 0;
    TRV_HbkReportIndex index(m_Tool->GetConfig(), m_Tool->GetUserConfig());
    if (!GetReportIndex(connection.get(), &index))
        return 0;
    TRV_List<TRV_HbkReportInfo*> reports;
    SelectReports(&index, &reports, [](TRV_HbkReportInfo* info) { return IsTransferredType(info->GetReportType()); });
    if (reports.Count() == 0) {
        printf("No reports to export.\n");
        return 1;
    }
    printf("Exporting %lu Harbrook Report%s:\n\n", static_cast<unsigned long>(reports.Count()),
           ReportPlural(reports.Count()));
    auto loader = MakeLoader(m_Tool, connection.get());
    if (!loader->ExportReports(&reports, 3, dir.c_str()))
        return 0;
    return FollowLoaderA(loader.get());
}

int TRV_HbkServerReportRunner::CmdImportReports()
{
    const std::string dir = GetReportsDir(nullptr);
    if (dir.empty())
        return 0;
    TRV_Dir listing;
    uint32_t error = 0;
    if (!listing.Parse(dir.c_str(), "*.qrp", &error)) {
        printf("Cannot parse the specified reports directory  - %s\n", dir.c_str());
        return 0;
    }
    TRV_List<uint32_t> files;
    for (auto* node = listing.GetHead(); node; node = node->m_Next) {
        char path[TRV_MAX_PATH] = {};
        if (node->m_Name && TRV_PathJoin(dir.c_str(), node->m_Name, path, sizeof(path)))
            files.AddItemToTail(0, path);
    }
    if (files.Count() == 0) {
        printf("No reports to import.\n");
        return 1;
    }
    std::unique_ptr<TRV_HarbrookInterface> connection;
    if (!m_Server.ConnectToServer(&connection))
        return 0;
    printf("Importing %lu Harbrook Report%s:\n\n", static_cast<unsigned long>(files.Count()),
           ReportPlural(files.Count()));
    auto loader = MakeLoader(m_Tool, connection.get());
    if (!loader->ImportReports(&files))
        return 0;
    const int followed = FollowLoaderA(loader.get());
    const uint32_t imported = loader->GetProcessedReports();
    const uint32_t skipped = loader->GetSkippedReports();
    printf("%lu Report%s Imported, %lu Report%s Skipped\n", static_cast<unsigned long>(imported),
           ReportPlural(imported), static_cast<unsigned long>(skipped), ReportPlural(skipped));
    return followed;
}

int TRV_HbkServerReportRunner::CmdSendReports()
{
    const std::string destination = m_Tool->GetOption("dest_host", TRV_MAX_NAME);
    if (destination.empty()) {
        printf("Please, specify a destination host name.\n");
        return 0;
    }
    std::unique_ptr<TRV_HarbrookInterface> connection;
    if (!m_Server.ConnectToServer(&connection))
        return 0;
    std::unique_ptr<TRV_HarbrookInterface> target;
    TRV_HbkServerRunner targetServer(m_Tool);
    if (!targetServer.ConnectToServer(&target, destination.c_str()))
        return 0;
    TRV_HbkReportIndex index(m_Tool->GetConfig(), m_Tool->GetUserConfig());
    if (!GetReportIndex(connection.get(), &index))
        return 0;
    TRV_List<TRV_HbkReportInfo*> reports;
    SelectReports(&index, &reports, [](TRV_HbkReportInfo* info) { return IsTransferredType(info->GetReportType()); });
    if (reports.Count() == 0) {
        printf("No reports to send.\n");
        return 1;
    }
    printf("Sending %lu Harbrook Report%s:\n\n", static_cast<unsigned long>(reports.Count()),
           ReportPlural(reports.Count()));
    auto loader = MakeLoader(m_Tool, connection.get());
    if (!loader->SendReports(&reports, target.get()))
        return 0;
    const int followed = FollowLoaderA(loader.get());
    const uint32_t sent = loader->GetProcessedReports();
    const uint32_t skipped = loader->GetSkippedReports();
    printf("%lu Report%s Submitted, %lu Report%s Skipped\n", static_cast<unsigned long>(sent), ReportPlural(sent),
           static_cast<unsigned long>(skipped), ReportPlural(skipped));
    return followed;
}

int TRV_HbkServerReportRunner::CmdDeleteOldReports()
{
    std::unique_ptr<TRV_HarbrookInterface> connection;
    if (!m_Server.ConnectToServer(&connection))
        return 0;
    TRV_HbkReportIndex index(m_Tool->GetConfig(), m_Tool->GetUserConfig());
    if (!GetReportIndex(connection.get(), &index))
        return 0;
    TRV_List<TRV_HbkReportInfo*> reports;
    SelectReports(&index, &reports, [&](TRV_HbkReportInfo* info) { return index.IsNewerReportExists(info) != 0; });
    if (reports.Count() == 0) {
        printf("No reports to delete.\n");
        return 1;
    }
    auto loader = MakeLoader(m_Tool, connection.get());
    if (!loader->DeleteReports(&reports)) {
        m_Server.ShowServerDebugLog(connection.get());
        printf("Cannot delete reports.\n");
        return 0;
    }
    return FollowLoaderB(loader.get(), connection.get());
}

int TRV_HbkServerReportRunner::CmdArchiveReports()
{
    return ArchiveReports(0);
}

int TRV_HbkServerReportRunner::CmdArchiveOldReports()
{
    return ArchiveReports(1);
}

int TRV_HbkServerReportRunner::ArchiveReports(int old)
{
    const std::string dir = GetReportsDir("Please, specify a directory to archive reports to.\n");
    if (dir.empty())
        return 0;
    std::unique_ptr<TRV_HarbrookInterface> connection;
    if (!m_Server.ConnectToServer(&connection))
        return 0;
    TRV_HbkReportIndex index(m_Tool->GetConfig(), m_Tool->GetUserConfig());
    if (!GetReportIndex(connection.get(), &index))
        return 0;
    TRV_List<TRV_HbkReportInfo*> reports;
    SelectReports(&index, &reports, [&](TRV_HbkReportInfo* info) { return !old || index.IsNewerReportExists(info); });
    if (reports.Count() == 0) {
        printf(old ? "No old reports to archive.\n" : "No reports to archive.\n");
        return 1;
    }
    auto loader = MakeLoader(m_Tool, connection.get());
    if (!loader->ArchiveReports(&reports, dir.c_str())) {
        printf("Cannot archive reports.\n");
        return 0;
    }
    return FollowLoaderB(loader.get(), connection.get());
}
