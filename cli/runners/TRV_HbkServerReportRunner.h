// TRV_HbkServerReportRunner: the utility's commands over a running
// hbkserver's stored reports: "server_show_reports" (the report index),
// "server_delete_report" (one report by id), and the analyses of the
// stored disk space reports by user ("server_analyze_users") and by host
// ("server_analyze_hosts"), printed and, with "save_pdf_report", saved as
// a PDF document. One connection per command (TRV_HbkServerRunner); the
// report view an analysis makes on the server is deleted on every path.
//
// The commands over many reports hand them to a report loader
// (TRV_HbkReportLoader) and show its status text until it ends (Esc stops
// it): "server_delete_reports" (all, after a Y), "server_export_reports"
// (native report files into "reports_dir"), "server_import_reports" (the
// "*.qrp" files of "reports_dir"), "server_send_reports" (to the server
// "dest_host"), "server_delete_old_reports", "server_archive_reports" and
// "server_archive_old_reports" (downloaded into "reports_dir", then
// deleted on the server). A loader run that fails ends the command with
// exit code 1. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "runners/TRV_HbkServerRunner.h"

class TRV_HarbrookInterface;
class TRV_HbkReportIndex;
class TRV_HbkReportLoader;
class TRV_HbkTool;

class TRV_HbkServerReportRunner {
public:
    explicit TRV_HbkServerReportRunner(TRV_HbkTool* tool) : m_Tool(tool), m_Server(tool) {}

    int CmdShowReports();
    int CmdDeleteReport();
    int CmdAnalyzeUsers();
    int CmdAnalyzeHosts();
    int CmdDeleteReports();
    int CmdExportReports();
    int CmdImportReports();
    int CmdSendReports();
    int CmdDeleteOldReports();
    int CmdArchiveReports();
    int CmdArchiveOldReports();

private:
    // The server's report index into the index; 0 with the line printed.
    int GetReportIndex(TRV_HarbrookInterface* connection, TRV_HbkReportIndex* index);
    // "reports_dir" when given and existing; "" with the line printed.
    std::string GetReportsDir(const char* missingLine);
    // Deletes or archives the old reports, or all (old 0).
    int ArchiveReports(int old);
    // Shows the loader's status text while it runs, its last text after
    // StopAll; Esc stops it (loop A: no failure; loop B: "Operation
    // Canceled." and 0). 0 as well when the run failed; then the server's
    // reason comes first when the connection the loader asks through is
    // given (a refused deletion names read-only mode).
    int FollowLoaderA(TRV_HbkReportLoader* loader, TRV_HarbrookInterface* connection = nullptr);
    int FollowLoaderB(TRV_HbkReportLoader* loader, TRV_HarbrookInterface* connection = nullptr);
    // analysisMode 1 users, 0 hosts.
    int AnalyzeReports(uint32_t analysisMode);

    TRV_HbkTool* m_Tool;
    TRV_HbkServerRunner m_Server;
};
