/*
 * Frames an export of rows to a database table. Begin gets the writer connected and its table
 * open, the caller then adds rows through the same writer, and Finish commits them and reports the
 * count. Rows should be added only after Begin returned 1.
 */
#include "exports/TRV_UserTableExport.h"

#include <QMessageBox>
#include <QString>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_HbkDateTime.h"
#include "dialogs/TRV_EntryDlg.h"
#include "results/TRV_UserTableWriter.h"
#include "text/TRV_Time.h"

int TRV_UserTableExportBegin(QWidget* window, TRV_UserTableWriter* writer)
{
    if (!writer->IsEnabled()) {
        TRV_GuiPrompt::Message(window, QMessageBox::Information, "Message",
                               "In order to enable database export, open the 'Options' dialog\n"
                               "and specify a valid ODBC data source, user name and password.");
        return 0;
    }
    if (!writer->Connect()) {
        QString text = "Unable to connect to the specified ODBC data source.";
        if (writer->GetError()[0])
            text += "\n" + QString::fromUtf8(writer->GetError());
        TRV_GuiPrompt::Message(window, QMessageBox::Critical, "Error", text);
        return 0;
    }
    char name[260] = {};
    {
        TRV_EntryDlg entry(window, "Enter SQL Database Table Name", 0);
        entry.AddEntry("Database Table Name:", "", 130);
        entry.SetGeometry();
        if (entry.exec() != QDialog::Accepted || !entry.GetData(0, name, sizeof(name)))
            return 0;
    }
    QByteArray table = QString::fromUtf8(name).trimmed().toUtf8();
    // A name of blanks only is empty after trimming and ends the export silently, like a cancel.
    if (table.isEmpty())
        return 0;
    // The name check comes first, so a name that fails it never reaches OpenTable.
    if (!TRV_UserTableWriter::IsTableName(table.constData()) || !writer->OpenTable(table.constData())) {
        TRV_GuiPrompt::Message(window, QMessageBox::Critical, "Error", "Cannot create SQL database table.");
        return 0;
    }
    return 1;
}

int TRV_UserTableExportFinish(QWidget* window, TRV_UserTableWriter* writer, const char* countFormat)
{
    if (!writer->Commit()) {
        TRV_GuiPrompt::Message(window, QMessageBox::Critical, "Error", QString::fromUtf8(writer->GetError()));
        return 0;
    }
    const uint32_t rows = writer->GetRows();
    // countFormat must take an unsigned long and then a string, in that order; 1 row passes an
    // empty suffix, 0 or 3 rows pass "s".
    TRV_GuiPrompt::Message(window, QMessageBox::Information, "Message",
                           QString::asprintf(countFormat, static_cast<unsigned long>(rows), rows == 1 ? "" : "s"));
    return 1;
}

std::string TRV_UserTableDateTime(uint64_t absTime)
{
    // The time is split once, and each half goes to its own formatter.
    tagTRV_DATE date{};
    tagTRV_TIME time{};
    TRV_ConvertAbsTime(absTime, &date, &time);
    char dateText[64] = {};
    char timeText[64] = {};
    TRV_HbkFormatDateStringND(&date, 1027, dateText, sizeof(dateText));
    TRV_HbkBuildTimeString(&time, timeText, sizeof(timeText));
    return std::string(dateText) + " " + timeText;
}
