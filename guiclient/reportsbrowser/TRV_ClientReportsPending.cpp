// The per-host and per-user statistics windows are not in this version of
// the client: their menu entries are shown disabled (IsPending).
#include "reportsbrowser/TRV_ClientReportsDlg.h"

void TRV_ClientReportsDlg::AnalyzeHosts() {}
void TRV_ClientReportsDlg::AnalyzeUsers() {}
