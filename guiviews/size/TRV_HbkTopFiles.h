// The top-files menu of the disk space windows and the rules of its modes:
// mode 0 the top directories, 1 all files by size, 2 to 5 files created or
// modified today, this week, this month, this year, 6 to 8 files not
// accessed for 1, 3 or 5 years, 9 to 13 images, documents, music, video and
// archives by the default classification plug-in's categories. The mode is
// each action's data. Free functions; GUI thread only.
#pragma once

#include <cstdint>

class QMenu;
class TRV_HbkConfigUser;
class TRV_SearchRuleList;

// Appends the fourteen entries and three separators. 1.
int TRV_HbkInitTopFilesMenu(QMenu* menu);
// One entry: the icon, the text (UTF-8) and the mode as its data. 1.
int TRV_HbkAddTopFilesAction(QMenu* menu, const char* iconPath, const char* text, unsigned long mode);
// Appends the mode's rules to the list; 1 when rules were added, 0 for a
// mode without rules (0, 1, above 13) or a rule that cannot be made.
int TRV_HbkInitTopFilesRules(TRV_HbkConfigUser* user, TRV_SearchRuleList* rules, unsigned long mode);
