/*
 * Supplies the table of action kinds for the integrity action editor and leaves the editing itself
 * to the base class template. Each row joins a combo entry (text, icon, action code) with a text
 * constant and a flag; the flag is true for the two e-mail notifications only, and the SQL row has
 * nullptr in place of the text. Because a row carries its own code, rows can be reordered without
 * changing which action a text stands for.
 */
#include "opdialogs/integrity/TRV_FimActionDlg.h"

#include <iterator>

#include "opdialogs/TRV_ChangeActionTexts.h"

namespace {

using namespace TRV_ChangeActionTexts;

// The list order is not the code order: PDF second among the reports, the
// commands last.
constexpr TRV_ChangeActionType kFimTypes[] = {
    {{"Send HTML Notification To", ":/images/email_16px.png", TRV_FIM_ACTION_EMAIL_HTML}, kNeedAddress, true},
    {{"Send Text Notification To", ":/images/email_16px.png", TRV_FIM_ACTION_EMAIL_TEXT}, kNeedAddress, true},
    {{"Send Error to Event Log", ":/images/error_log_16px.png", TRV_FIM_ACTION_EVENT_LOG_ERROR}, kNeedEventMessage,
     false},
    {{"Send Warning to Event Log", ":/images/error_log_16px.png", TRV_FIM_ACTION_EVENT_LOG_WARNING},
     kNeedEventMessage, false},
    {{"Send Message to Event Log", ":/images/error_log_16px.png", TRV_FIM_ACTION_EVENT_LOG_MESSAGE},
     kNeedEventMessage, false},
    {{"Save HTML Report To", ":/images/file_html_16px.png", TRV_FIM_ACTION_REPORT_HTML}, kNeedFile, false},
    {{"Save PDF Report To", ":/images/file_pdf_16px.png", TRV_FIM_ACTION_REPORT_PDF}, kNeedFile, false},
    {{"Save Text Report To", ":/images/file_text_16px.png", TRV_FIM_ACTION_REPORT_TEXT}, kNeedFile, false},
    {{"Save CSV Report To", ":/images/file_csv_16px.png", TRV_FIM_ACTION_REPORT_CSV}, kNeedFile, false},
    {{"Save XML Report To", ":/images/file_xml_16px.png", TRV_FIM_ACTION_REPORT_XML}, kNeedFile, false},
    {{"Save To SQL Database", ":/images/database_16px.png", TRV_FIM_ACTION_REPORT_SQL}, nullptr, false},
    {{"Execute User Command", ":/images/play_16px.png", TRV_FIM_ACTION_USER_CMD}, kNeedUserCommand, false},
    {{"Execute Custom Command", ":/images/play_16px.png", TRV_FIM_ACTION_CUSTOM_CMD}, kNeedCustomCommand, false},
};

}  // namespace

// The count goes along with the table through std::size, so a new row needs no second edit. The
// table has static storage duration and outlives a dialog that refers to it.
TRV_FimActionDlg::TRV_FimActionDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                   TRV_ConfigObj* profile, TRV_FimAction* action)
    : TRV_ChangeActionDlgOf<TRV_FimAction>(parent, config, userConfig, profile, action,
                                           "File Integrity Monitoring Action", 420, kFimTypes, std::size(kFimTypes))
{
}
