// The check list of on/off advanced options shared by the General options
// page and the initial configuration dialog: one row per option (check box in
// column 0, the option's name in column 1, the name being the key by which
// the option is found again). Owned by its parent widget; GUI thread only.
#pragma once

#include <QTreeWidget>

class TRV_HbkConfigUser;

class TRV_OptionCheckList : public QTreeWidget {
public:
    TRV_OptionCheckList(QWidget* parent, const char* header, int checkWidth);

    // Appends a row: ticked when the stored value reads as a non-zero number.
    QTreeWidgetItem* AddOption(const char* name, const char* value);
    // Toggles the current row when it is selected (a double click). 1 when
    // toggled.
    int ToggleCurrent();
    // Every row with a name that the configuration's advanced options hold is
    // written as 1 (ticked) or 0; other rows change nothing. 1.
    int WriteOptions(TRV_HbkConfigUser* user) const;
};
