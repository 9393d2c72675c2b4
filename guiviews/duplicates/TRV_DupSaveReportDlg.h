// TRV_DupSaveReportDlg: asks where and how the duplicates window saves its
// report - the file name, the format, the report type and on demand the
// advanced options (maximum sets, title, compression) - and remembers the
// last format and type in the user configuration (shared with the other
// save-report dialogs). It writes nothing itself: the window constructs
// it, calls InitDialog, exec(), then GetData and GetReportOptions before
// destroying it. GUI thread only.
#pragma once

#include <cstdint>

#include <QDialog>

#include "core/TRV_Object.h"
#include "results/TRV_HbkReportOptions.h"

class QComboBox;
class QGridLayout;
class QLineEdit;
class TRV_DupReport;
class TRV_DupSaveReportOptions;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_ToolButton;

class TRV_DupSaveReportDlg : public QDialog, public TRV_Object {
    Q_OBJECT
public:
    TRV_DupSaveReportDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, int database);

    int InitDialog(TRV_DupReport* report);
    int GetData(unsigned long* format, unsigned long* type, char* path, unsigned long size);
    tagTRV_HBK_REPORT_OPTIONS* GetReportOptions() { return &m_Options; }
    int ResetReportOptions(uint32_t format, uint32_t type);

    uint32_t GetFormat() const;
    uint32_t GetType() const;
    QLineEdit* GetFileName() const { return m_FileName; }
    QComboBox* GetFormatBox() const { return m_Format; }
    QComboBox* GetTypeBox() const { return m_Type; }
    TRV_DupSaveReportOptions* GetOptionsPanel() const { return m_Panel; }
    TRV_ToolButton* GetBrowseButton() const { return m_Browse; }
    TRV_ToolButton* GetAdvancedButton() const { return m_Advanced; }

public slots:
    void Accept();
    void BrowseFileName();
    void FormatChanged(int index);
    void ModeChanged(int index);
    void AdvancedOptions();

private:
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    QGridLayout* m_Grid;
    QLineEdit* m_FileName;
    TRV_ToolButton* m_Browse;
    QComboBox* m_Format;
    QComboBox* m_Type;
    TRV_DupSaveReportOptions* m_Panel = nullptr;
    TRV_ToolButton* m_Advanced;
    TRV_ToolButton* m_Save;
    TRV_ToolButton* m_Cancel;
    uint32_t m_Rows = 3;
    tagTRV_HBK_REPORT_OPTIONS m_Options{};
};
