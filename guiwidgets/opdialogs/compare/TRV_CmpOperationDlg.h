// The "Compare Directories" dialog: the source directory (or several,
// separated by ";") and the destination directory of a directory compare,
// the way to the compare options, and the confirm button ("Save" or
// "Compare "). Edits the caller's operation; saves and starts nothing.
// Calling order: construct, FillDialog (when editing), exec(), and
// UpdateOperation only when exec() returned Accepted. GUI thread only.
#pragma once

#include <QDialog>

#include "core/TRV_Object.h"

class QLineEdit;
class QVBoxLayout;
class TRV_CmpOperation;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_StatusLabel;
class TRV_ToolButton;

class TRV_CmpOperationDlg : public QDialog, public TRV_Object {
    Q_OBJECT

public:
    // mode 0: the confirm button reads "Compare ", else "Save".
    TRV_CmpOperationDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                        TRV_ConfigObj* profile, TRV_CmpOperation* operation, const char* sourceDir, int mode);

    int FillDialog();
    // The source text as typed (a ";" list survives), the destination
    // normalised. 1.
    int UpdateOperation();

    QLineEdit* GetSourceEdit() const { return m_SourceEdit; }
    QLineEdit* GetDestEdit() const { return m_DestEdit; }
    TRV_ToolButton* GetSourceButton() const { return m_SourceButton; }
    TRV_ToolButton* GetDestButton() const { return m_DestButton; }
    TRV_ToolButton* GetOptionsButton() const { return m_OptionsButton; }
    TRV_ToolButton* GetCompareButton() const { return m_CompareButton; }
    TRV_ToolButton* GetCancelButton() const { return m_CancelButton; }

public slots:
    void Compare();
    void BrowseSourceDirectory();
    void BrowseDestDirectory();
    void AdvancedOptions();

protected:
    // 1 when the entries may be accepted; else the message was shown.
    int ValidateOperation();

private:
    int IsServerProduct() const;
    void BrowseInto(const char* caption, QLineEdit* edit);

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Profile;
    TRV_CmpOperation* m_Operation;
    QVBoxLayout* m_Layout;
    TRV_StatusLabel* m_Status;
    QLineEdit* m_SourceEdit;
    QLineEdit* m_DestEdit;
    TRV_ToolButton* m_SourceButton = nullptr;
    TRV_ToolButton* m_DestButton = nullptr;
    TRV_ToolButton* m_OptionsButton;
    TRV_ToolButton* m_CompareButton;
    TRV_ToolButton* m_CancelButton;
};
