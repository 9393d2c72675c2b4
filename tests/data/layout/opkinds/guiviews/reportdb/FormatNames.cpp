// A result window that tells report formats apart by number in a switch on
// the format, where the format rows say what each is.
const char* SheetName(uint32_t format)
{
    switch (format) {
    case 16:
        return "Excel Workbook";
    default:
        return "";
    }
}

// A switch on a column is no format's: its numbered cases stay.
int ColumnWidth(int column)
{
    switch (column) {
    case 2:
        return 80;
    default:
        return 40;
    }
}
