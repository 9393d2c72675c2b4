// TRV_HbkServerReportRunner: the utility's commands over a running
// hbkserver's stored reports: "server_show_reports" (the report index),
// "server_delete_report" (one report by id), and the analyses of the
// stored disk space reports by user ("server_analyze_users") and by host
// ("server_analyze_hosts"), printed and, with "save_pdf_report", saved as
// a PDF document. One connection per command (TRV_HbkServerRunner); the
// report view an analysis makes on the server is deleted on every path.
// Main thread only.
#pragma once

#include <cstdint>

#include "runners/TRV_HbkServerRunner.h"

class TRV_HbkTool;

class TRV_HbkServerReportRunner {
public:
    explicit TRV_HbkServerReportRunner(TRV_HbkTool* tool) : m_Tool(tool), m_Server(tool) {}

    int CmdShowReports();
    int CmdDeleteReport();
    int CmdAnalyzeUsers();
    int CmdAnalyzeHosts();

private:
    // analysisMode 1 users, 0 hosts.
    int AnalyzeReports(uint32_t analysisMode);

    TRV_HbkTool* m_Tool;
    TRV_HbkServerRunner m_Server;
};
