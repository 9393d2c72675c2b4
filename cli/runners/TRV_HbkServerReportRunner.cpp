#include "runners/TRV_HbkServerReportRunner.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "config/TRV_HbkConfigUser.h"
#include "core/TRV_Types.h"
#include "remote/TRV_HarbrookInterface.h"
#include "reports/TRV_HbkReportIndex.h"
#include "reportstore/TRV_HbkReportView.h"
#include "text/TRV_String.h"
#include "tool/TRV_HbkTool.h"

namespace {

constexpr uint32_t kReportSpaceReports = 202;
constexpr uint32_t kReportAnalyzeUsers = 1;

}  // namespace

int TRV_HbkServerReportRunner::CmdShowReports()
{
    std::unique_ptr<TRV_HarbrookInterface> connection;
    if (!m_Server.ConnectToServer(&connection))
        return 0;
    TRV_HbkReportIndex index(m_Tool->GetConfig(), m_Tool->GetUserConfig());
    if (!connection->GetReportIndex(&index)) {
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
