// The General page of the directory compare options: the checks of the
// compare flag word as check rows. Nothing to validate. GUI thread only.
#pragma once

#include "opdialogs/compare/TRV_CmpOptionsTab.h"

class QTreeWidgetItem;
class QVBoxLayout;
class TRV_FlagList;
class TRV_HbkConfig;
class TRV_HbkConfigUser;

class TRV_CmpOptionsTabG : public TRV_CmpOptionsTab {
    Q_OBJECT

public:
    TRV_CmpOptionsTabG(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig);

    int FillTab(TRV_CmpOperation* operation) override;
    // The flag word becomes exactly the checked rows. 1.
    int UpdateOperation(TRV_CmpOperation* operation) override;

    TRV_FlagList* GetFlagList() const { return m_FlagList; }

public slots:
    void FlagClicked(QTreeWidgetItem* item, int column);

private:
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    QVBoxLayout* m_Layout;
    TRV_FlagList* m_FlagList;
};
