// The "Initial Configuration Dialog": the caller offers some on/off advanced
// options of the user configuration, the user ticks them, and UpdateConfig
// writes the ticks back (1 on, 0 off). The caller saves the configuration.
// Neither configuration is owned. GUI thread only.
#pragma once

#include <QDialog>

class QTreeWidgetItem;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_OptionCheckList;
class TRV_StatusLabel;
class TRV_ToolButton;

class TRV_FirstStartDlg : public QDialog {
    Q_OBJECT

public:
    TRV_FirstStartDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig);

    // A row for the named advanced option; 0 (no row) when there is none.
    int AddOption(const char* name);
    int UpdateConfig();

    TRV_OptionCheckList* GetOptionList() const { return m_List; }
    TRV_ToolButton* GetSaveButton() const { return m_Save; }

public slots:
    void OptionClicked(QTreeWidgetItem* item, int column);

private:
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_StatusLabel* m_Status;
    TRV_OptionCheckList* m_List;
    TRV_ToolButton* m_Save;
};
