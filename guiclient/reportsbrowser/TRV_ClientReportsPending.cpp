#include "reportsbrowser/TRV_ClientReportsDlg.h"
void TRV_ClientReportsDlg::AnalyzeHosts() {}
void TRV_ClientReportsDlg::AnalyzeUsers() {}
void TRV_ClientReportsDlg::ExportSizeData() {}
void TRV_ClientReportsDlg::SaveConsReportPdf() {}
void TRV_ClientReportsDlg::SaveConsReportHtml() {}
void TRV_ClientReportsDlg::SaveConsReportExcel() {}
int TRV_ClientReportsDlg::SaveConsReport(uint32_t) { return 0; }
