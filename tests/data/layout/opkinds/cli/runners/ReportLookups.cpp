// A report kind's row looked up by a number.
const char* PreviewText()
{
    return TRV_ReportKindText(215);
}
