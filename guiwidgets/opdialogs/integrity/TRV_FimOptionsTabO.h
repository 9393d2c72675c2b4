// The General page of the integrity monitoring options: which properties
// of a file the verification watches (the monitor flag word) as check rows.
// At least one must be checked. GUI thread only.
#pragma once

#include "opdialogs/integrity/TRV_FimOptionsTab.h"

class QTreeWidgetItem;
class QVBoxLayout;
class TRV_FlagList;
class TRV_HbkConfig;
class TRV_HbkConfigUser;

class TRV_FimOptionsTabO : public TRV_FimOptionsTab {
    Q_OBJECT

public:
    TRV_FimOptionsTabO(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig);

    int FillTab(TRV_FimOperation* operation) override;
    // With no row checked: the message of Validate, 0 and the operation
    // unchanged.
    int UpdateOperation(TRV_FimOperation* operation) override;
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
