/*
 * Builds the menu of ranked directory and file listings, and turns a menu mode into search rules.
 * Two constant tables drive it, joined only by the mode number: one holds what the menu shows, the
 * other the rule parameters of the modes that narrow down the files. The mode travels as the
 * action's data, so whoever handles the triggered action can hand it back here to have the
 * matching rules appended to a list.
 */
#include "size/TRV_HbkTopFiles.h"

#include <QIcon>
#include <QMenu>

#include <ctime>

#include "rules/TRV_SearchRule.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "rules/TRV_SearchRuleList.h"
#include "rules/kinds/TRV_SearchRuleClass.h"
#include "rules/kinds/TRV_SearchRuleTime.h"

namespace {

// One menu line, shown in table order; for a separator only Icon is read.
struct TopFilesEntry {
    const char* Icon;  // null: a separator
    const char* Text;
    unsigned long Mode;
};

const TopFilesEntry kTopFilesMenu[] = {
    {":/images/top_dirs_16px.png", "View Top Directories Sorted By Disk Space ...", 0},
    {nullptr, nullptr, 0},
    {":/images/top_files_16px.png", "View Top Files Sorted By File Size ...", 1},
    {":/images/file_jpg_16px.png", "View Top Images Sorted By File Size ...", 9},
    {":/images/file_pdf_16px.png", "View Top Documents Sorted By File Size ...", 10},
    {":/images/music_16px.png", "View Top Music Files Sorted By File Size ...", 11},
    {":/images/video_16px.png", "View Top Video Files Sorted By File Size ...", 12},
    {":/images/size_16px.png", "View Top Archive Files Sorted By File Size ...", 13},
    {nullptr, nullptr, 0},
    {":/images/date_16px.png", "View Top Files Created or Modified Today ...", 2},
    {":/images/date_16px.png", "View Top Files Created or Modified This Week ...", 3},
    {":/images/date_16px.png", "View Top Files Created or Modified This Month ...", 4},
    {":/images/date_16px.png", "View Top Files Created or Modified This Year ...", 5},
    {nullptr, nullptr, 0},
    {":/images/time_16px.png", "View Top Files Accessed More Than 1 Year Ago ...", 6},
    {":/images/time_16px.png", "View Top Files Accessed More Than 3 Years Ago ...", 7},
    {":/images/time_16px.png", "View Top Files Accessed More Than 5 Years Ago ...", 8},
};

const char* const kDefaultPlugin = "Default File Classification Plugin";

// What each mode asks of the rule engine.
struct TopFilesRules {
    unsigned long Mode;
    int Or;              // the list's logic becomes OR (created or modified)
    uint32_t Operator;   // time rules
    uint32_t Time1;
    uint32_t Units;
    const char* Category;  // a category rule instead
};

// A row uses either its time fields or Category: the category branch returns before the zero time
// fields are read. Mode 3 asks for files created or modified at most 7 days ago, mode 6 for files
// last accessed more than 1 year ago.
const TopFilesRules kTopFilesRules[] = {
    {2, 1, TRV_RULE_OP_EQ, 0, TRV_TIME_UNITS_DAYS, nullptr},
    {3, 1, TRV_RULE_OP_LE, 7, TRV_TIME_UNITS_DAYS, nullptr},
    {4, 1, TRV_RULE_OP_LE, 30, TRV_TIME_UNITS_DAYS, nullptr},
    {5, 1, TRV_RULE_OP_LE, 0, TRV_TIME_UNITS_DAYS, nullptr},  // Time1: the days since New Year
    {6, 0, TRV_RULE_OP_GT, 1, TRV_TIME_UNITS_YEARS, nullptr},
    {7, 0, TRV_RULE_OP_GT, 3, TRV_TIME_UNITS_YEARS, nullptr},
    {8, 0, TRV_RULE_OP_GT, 5, TRV_TIME_UNITS_YEARS, nullptr},
    {9, 0, 0, 0, 0, "Images, Pictures and Graphic Files"},
    {10, 0, 0, 0, 0, "Documents, Books and Help Files"},
    {11, 0, 0, 0, 0, "Music and Audio Files"},
    {12, 0, 0, 0, 0, "Movies, Clips and Video Files"},
    {13, 0, 0, 0, 0, "Archive, Backup and Disk Image Files"},
};

// Whole days since 1 January in local time: 0 on that day, 31 on 1 February.
uint32_t DaysSinceNewYear()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<uint32_t>(local.tm_yday);
}

}  // namespace

int TRV_HbkAddTopFilesAction(QMenu* menu, const char* iconPath, const char* text, unsigned long mode)
{
    QAction* action = menu->addAction(QIcon(QString::fromLatin1(iconPath)), QString::fromUtf8(text));
    // Stored as qulonglong, so the variant's type does not depend on the width of unsigned long.
    action->setData(QVariant::fromValue(static_cast<qulonglong>(mode)));
    return 1;
}

int TRV_HbkInitTopFilesMenu(QMenu* menu)
{
    for (const TopFilesEntry& entry : kTopFilesMenu) {
        if (!entry.Icon)
            menu->addSeparator();
        else
            TRV_HbkAddTopFilesAction(menu, entry.Icon, entry.Text, entry.Mode);
    }
    return 1;
}

int TRV_HbkInitTopFilesRules(TRV_HbkConfigUser* user, TRV_SearchRuleList* rules, unsigned long mode)
{
    const TopFilesRules* wanted = nullptr;
    for (const TopFilesRules& entry : kTopFilesRules) {
        if (entry.Mode == mode)
            wanted = &entry;
    }
    // Left before the list is touched, so a mode without a row adds nothing.
    if (!wanted)
        return 0;
    TRV_SearchRuleFactory factory(user, 1);
    TRV_SearchRule* rule = nullptr;
    if (wanted->Category) {
        // The rule type requested must fit the class cast to below, because static_cast checks
        // nothing at run time.
        if (!rules->AddRule(&factory, TRV_RULE_TYPE_CATEGORY, &rule, TRV_RULE_APPEND, TRV_RULE_NEXT_ID) || !rule)
            return 0;
        auto* category = static_cast<TRV_SearchRuleClass*>(rule);
        category->SetOperator(TRV_RULE_OP_EQ);
        category->SetModuleName(kDefaultPlugin);
        category->SetGroupName(wanted->Category);
        category->SetDisplayName(wanted->Category);
        return 1;
    }
    // Mode 5 replaces the table's 0 with a value computed at each call: on 1 February it allows an
    // age of up to 31 days, which reaches back to 1 January.
    const uint32_t time1 = mode == 5 ? DaysSinceNewYear() : wanted->Time1;
    const uint32_t kinds[2] = {TRV_RULE_TYPE_CTIME, TRV_RULE_TYPE_MTIME};
    const uint32_t count = wanted->Or ? 2 : 1;
    // Creation and modification time become two rules. If both had to match, a file created last
    // year and modified today would be left out of mode 2.
    if (wanted->Or)
        rules->SetRuleLogic(0);
    for (uint32_t i = 0; i < count; ++i) {
        // Modes 6 to 8 make a single pass and test the access time instead.
        const uint32_t kind = wanted->Or ? kinds[i] : TRV_RULE_TYPE_ATIME;
        if (!rules->AddRule(&factory, kind, &rule, TRV_RULE_APPEND, TRV_RULE_NEXT_ID) || !rule)
            return 0;
        auto* time = static_cast<TRV_SearchRuleTime*>(rule);
        time->SetOperator(wanted->Operator);
        time->SetTime1(time1);
        time->SetUnits(wanted->Units);
    }
    return 1;
}
