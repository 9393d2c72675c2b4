// The General page of the disk change monitor dialog: which kinds of change
// are watched (the monitor's flag word) and, in the first row, whether
// subdirectories are watched too. At least one kind must be checked (the
// subdirectories row does not count). GUI thread only.
#pragma once

#include "opdialogs/monitor/TRV_MonOperationTab.h"

class QTreeWidgetItem;
class QVBoxLayout;
class TRV_FlagList;
class TRV_HbkConfig;
class TRV_HbkConfigUser;

class TRV_MonOperationTabG : public TRV_MonOperationTab {
    Q_OBJECT

public:
    TRV_MonOperationTabG(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig);

    int FillTab(TRV_MonOperation* operation) override;
    // With no kind checked: the message of Validate, 0 and the operation
    // unchanged.
    int UpdateOperation(TRV_MonOperation* operation) override;
    int Validate() override;

    TRV_FlagList* GetFlagList() const { return m_FlagList; }

    static constexpr const char* kNoChangeTypes = "No change types selected for monitoring.";

public slots:
    void FlagClicked(QTreeWidgetItem* item, int column);

private:
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    QVBoxLayout* m_Layout;
    TRV_FlagList* m_FlagList;
};
