// A client window that names report formats by number: a save member handed
// one, and a format compared with one.
void TRV_ChangeReportDlg::SavePdfReport() { SaveReport(6); }

int IsSheet(uint32_t format)
{
    return format == 16;
}
