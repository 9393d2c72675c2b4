// A client window that hands a report format code to an export as its
// last argument.
int TRV_ChangeReportDlg::ExportSheet(uint32_t id, const char* path)
{
    return ExportReport(id, path, 6);
}
