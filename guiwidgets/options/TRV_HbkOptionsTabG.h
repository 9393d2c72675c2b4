// The "General" page of the program options dialog: the user
// configuration's advanced options as a check list, in their stored order.
// The page adds, removes or renames no option. GUI thread only.
#pragma once

#include "options/TRV_HbkOptionsTab.h"

class QTreeWidgetItem;
class QVBoxLayout;
class TRV_OptionCheckList;

class TRV_HbkOptionsTabG : public TRV_HbkOptionsTab {
    Q_OBJECT

public:
    TRV_HbkOptionsTabG(QWidget* parent, TRV_HbkConfigUser* userConfig);

    int FillTab() override;
    int UpdateConfig() override;
    int FillOptionList();

    TRV_OptionCheckList* GetOptionList() const { return m_List; }

public slots:
    void OptionClicked(QTreeWidgetItem* item, int column);

private:
    QVBoxLayout* m_Layout;
    TRV_OptionCheckList* m_List;
};
