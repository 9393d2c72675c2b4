// The "Date" page of the change-file-attributes dialog: per file date
// (creation, modification, last access) a check box and the date and time
// to set. A row's edits are enabled while its box is checked; an unchecked
// row keeps the operation's stored date. This system cannot set a file's
// creation date: that row is shown disabled. GUI thread only.
#pragma once

#include "opdialogs/attrib/TRV_AttrTab.h"

class QCheckBox;
class QDateEdit;
class QGridLayout;
class QTimeEdit;
class TRV_HbkConfig;
class TRV_HbkConfigUser;

class TRV_AttrTabT : public TRV_AttrTab {
    Q_OBJECT

public:
    TRV_AttrTabT(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig);

    int UpdateDateControls();
    int FillTab(TRV_AttrOperation* operation) override;
    int UpdateOperation(TRV_AttrOperation* operation) override;

    // Rows: 0 creation, 1 modification, 2 last access.
    QCheckBox* GetBox(int row) const { return m_Boxes[row]; }
    QDateEdit* GetDateEdit(int row) const { return m_Dates[row]; }
    QTimeEdit* GetTimeEdit(int row) const { return m_Times[row]; }

public slots:
    void SetDateClicked();

private:
    static constexpr int kRows = 3;

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    QGridLayout* m_Layout;
    QCheckBox* m_Boxes[kRows];
    QDateEdit* m_Dates[kRows];
    QTimeEdit* m_Times[kRows];
};
