/*
 * Describes the action types of a directory compare in one table and passes it to the shared
 * change-action dialog; no behaviour is added here. Each row joins a caption and an action code
 * with the kind of target the type needs: an address, a user command, a custom command or a file.
 * The database row needs none and has a null there.
 */
#include "opdialogs/compare/TRV_CmpActionDlg.h"

#include <iterator>

#include "opdialogs/TRV_ChangeActionTexts.h"

namespace {

using namespace TRV_ChangeActionTexts;

// The list order is not the code order: PDF comes before the database.
constexpr TRV_ChangeActionType kCmpTypes[] = {
    {{"Send HTML Notification To", nullptr, TRV_CMP_ACTION_EMAIL_HTML}, kNeedAddress, true},
    {{"Send Text Notification To", nullptr, TRV_CMP_ACTION_EMAIL_TEXT}, kNeedAddress, true},
    {{"Execute User Command", nullptr, TRV_CMP_ACTION_USER_CMD}, kNeedUserCommand, false},
    {{"Execute Custom Command", nullptr, TRV_CMP_ACTION_CUSTOM_CMD}, kNeedCustomCommand, false},
    {{"Save HTML Report To", nullptr, TRV_CMP_ACTION_REPORT_HTML}, kNeedFile, false},
    {{"Save Text Report To", nullptr, TRV_CMP_ACTION_REPORT_TEXT}, kNeedFile, false},
    {{"Save CSV Report To", nullptr, TRV_CMP_ACTION_REPORT_CSV}, kNeedFile, false},
    {{"Save XML Report To", nullptr, TRV_CMP_ACTION_REPORT_XML}, kNeedFile, false},
    {{"Save PDF Report To", nullptr, TRV_CMP_ACTION_REPORT_PDF}, kNeedFile, false},
    {{"Save To SQL Database", nullptr, TRV_CMP_ACTION_REPORT_SQL}, nullptr, false},
};

}  // namespace

// The table has static storage, so it outlives each dialog that is given it. std::size takes the
// count from the table, so a new row needs no change here.
TRV_CmpActionDlg::TRV_CmpActionDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                   TRV_ConfigObj* profile, TRV_CmpAction* action)
    : TRV_ChangeActionDlgOf<TRV_CmpAction>(parent, config, userConfig, profile, action,
                                           "Compare Directories Action", 400, kCmpTypes, std::size(kCmpTypes))
{
}
