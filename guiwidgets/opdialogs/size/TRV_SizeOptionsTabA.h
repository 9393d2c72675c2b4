// The Actions page of the disk space analysis options: the operation's size
// actions, added, edited and deleted in place (each change is in the
// operation's list at once), and the actions mode, written back by
// UpdateOperation. Works on the operation of the last FillTab (not owned).
// GUI thread only.
#pragma once

#include <memory>

#include "opdialogs/TRV_ActionListControls.h"
#include "opdialogs/size/TRV_SizeOptionsTab.h"

class QComboBox;
class QLabel;
class QTreeWidgetItem;
class QVBoxLayout;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;

class TRV_SizeOptionsTabA : public TRV_SizeOptionsTab {
    Q_OBJECT

public:
    TRV_SizeOptionsTabA(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                        TRV_ConfigObj* profile);
    ~TRV_SizeOptionsTabA() override;

    int FillTab(TRV_SizeOperation* operation) override;
    int UpdateOperation(TRV_SizeOperation* operation) override;
    int UpdateActionList();

    TRV_ActionListControls* GetControls() const { return m_Controls.get(); }
    QComboBox* GetModeBox() const { return m_ModeBox; }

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
    QVBoxLayout* m_Layout;
    std::unique_ptr<TRV_ActionListControls> m_Controls;
    QLabel* m_ModeLabel;
    QComboBox* m_ModeBox;
};
