// The "Classify and Categorize Files" launch dialog: the inputs of one
// classification, the plug-in that classifies them, (for a saved command)
// the inputs mode in a menu, "Options" for the classification options
// dialog, and Start or Save. Works on a copy of the caller's
// TRV_ClsOperation, written back by UpdateClsOperation. GUI thread only.
#pragma once

#include <memory>

#include "opdialogs/TRV_LaunchDlg.h"

class QAction;
class QActionGroup;
class QMenu;
class QToolButton;
class TRV_ClsOperation;

class TRV_ClsDlg : public TRV_LaunchDlg {
    Q_OBJECT

public:
    TRV_ClsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
               TRV_ClsOperation* operation, TRV_List<unsigned long>* inputDirs, TRV_List<unsigned long>* inputFiles,
               int edit);
    ~TRV_ClsDlg() override;

    int FillDialog();
    int UpdateClsOperation();

    QComboBox* GetPluginBox() const { return m_PluginBox; }
    QToolButton* GetModeButton() const { return m_ModeButton; }
    TRV_ClsOperation* GetWorkingOperation() const { return m_Working.get(); }

public slots:
    void AdvancedOptions() override;
    void SetInputsMode(QAction* action);

protected:
    int AddInputsMode(QMenu* menu, const char* label, unsigned long mode);
    uint32_t CurrentMode() const override { return static_cast<uint32_t>(m_InputsMode); }

private:
    TRV_ClsOperation* m_Operation;
    std::unique_ptr<TRV_ClsOperation> m_Working;
    unsigned long m_InputsMode;
    QComboBox* m_PluginBox;
    QToolButton* m_ModeButton = nullptr;
    QActionGroup* m_ModeGroup;
};
