// The Actions page of the classification options: what is done with the
// classified files (the process mode), its destination or command, and the
// metadata copied with copied or moved files. Works on the operation of the
// last FillTab or UpdateOperation (not owned). GUI thread only.
#pragma once

#include <cstdint>

#include "opdialogs/classify/TRV_ClsOptionsTab.h"
#include "opdialogs/TRV_OpDlgSupport.h"

class QComboBox;
class QLineEdit;
class QToolButton;
class QTreeWidgetItem;
class QVBoxLayout;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_FlagList;
class TRV_HbkConfigUser;

class TRV_ClsOptionsTabA : public TRV_ClsOptionsTab {
    Q_OBJECT

public:
    TRV_ClsOptionsTabA(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile);

    int FillTab(TRV_ClsOperation* operation) override;
    int UpdateOperation(TRV_ClsOperation* operation) override;

    // One checkable flag row, checked when the word has the bit. 1.
    int AddFlag(const char* text, uint32_t bit, uint32_t flags);
    int FillFlags(uint32_t flags);
    // The bits of the checked rows.
    uint32_t GetFlags() const;
    int BrowseDirectory();
    int BrowseCommand();

    QComboBox* GetModeBox() const { return m_ModeBox; }
    QLineEdit* GetValueEdit() const { return m_ValueEdit; }
    QToolButton* GetBrowseButton() const { return m_BrowseButton; }
    TRV_FlagList* GetFlagList() const { return m_FlagList; }

public slots:
    void ProcessModeChanged(int index);
    void BrowseActionValue();
    void FlagClicked(QTreeWidgetItem* item, int column);

private:
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Profile;
    TRV_ClsOperation* m_Operation = nullptr;
    QVBoxLayout* m_Layout;
    QComboBox* m_ModeBox;
    QLineEdit* m_ValueEdit;
    QToolButton* m_BrowseButton = nullptr;
    TRV_FlagList* m_FlagList;
    TRV_CodeCombo m_Mode;
};
