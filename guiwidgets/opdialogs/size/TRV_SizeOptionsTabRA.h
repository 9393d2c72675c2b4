// The Reports page of the disk space analysis options: the reports to save
// or send after the analysis, edited on the page's own copy of the
// operation's report-action list and written back by UpdateOperation, so a
// cancelled options dialog keeps the operation's list. GUI thread only.
#pragma once

#include <memory>

#include "opdialogs/TRV_ActionListControls.h"
#include "opdialogs/size/TRV_SizeOptionsTab.h"
#include "settings/actions/TRV_ReportActionList.h"

class QTreeWidgetItem;
class QVBoxLayout;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;

class TRV_SizeOptionsTabRA : public TRV_SizeOptionsTab {
    Q_OBJECT

public:
    TRV_SizeOptionsTabRA(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                         TRV_ConfigObj* profile);
    ~TRV_SizeOptionsTabRA() override;

    int FillTab(TRV_SizeOperation* operation) override;
    int UpdateOperation(TRV_SizeOperation* operation) override;
    int UpdateActionList();

    TRV_ActionListControls* GetControls() const { return m_Controls.get(); }
    const TRV_ReportActionList* GetWorkingList() const { return &m_Working; }

public slots:
    void ActionClicked(QTreeWidgetItem* item, int column);
    void AddAction();
    void EditAction();
    void DeleteAction();

private:
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Profile;
    TRV_SizeOperation* m_Operation = nullptr;
    TRV_ReportActionList m_Working;
    QVBoxLayout* m_Layout;
    std::unique_ptr<TRV_ActionListControls> m_Controls;
};
