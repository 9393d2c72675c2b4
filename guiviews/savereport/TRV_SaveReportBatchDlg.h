// Where and how a result window saves a batch of reports at once (one
// report per category of its view): the report format, the report type
// when the dialog offers it, and the directory. It edits nothing itself;
// the caller reads the choice with GetData once the dialog was accepted.
// GUI thread only.
#pragma once

#include <QDialog>

#include <cstdint>

class QComboBox;
class QLineEdit;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_ToolButton;

class TRV_SaveReportBatchDlg : public QDialog {
    Q_OBJECT

public:
    // typeFlag non-zero: the report type is offered ("Summary", "Compact",
    // "Full"); without it the type is the full report (5).
    TRV_SaveReportBatchDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, const char* title,
                           int typeFlag);

    // The chosen format and type codes, and the directory normalized into
    // the buffer. 1.
    int GetData(uint32_t* format, uint32_t* type, char* directory, uint32_t size) const;

    QComboBox* GetFormatBox() const { return m_Format; }
    QComboBox* GetTypeBox() const { return m_Type; }
    QLineEdit* GetDirectoryEdit() const { return m_Directory; }
    TRV_ToolButton* GetBrowseButton() const { return m_Browse; }
    TRV_ToolButton* GetSaveButton() const { return m_Save; }

public slots:
    void Accept();
    void BrowseDirectory();

private:
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    QComboBox* m_Format;
    QComboBox* m_Type = nullptr;
    QLineEdit* m_Directory;
    TRV_ToolButton* m_Browse;
    TRV_ToolButton* m_Save;
    TRV_ToolButton* m_Cancel;
};
