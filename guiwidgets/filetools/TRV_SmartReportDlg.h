// The "Harbrook SMART Viewer": the disks of a disk-health report with a
// health icon each, the chosen disk's model, firmware and serial number and
// its SMART attributes; saves the shown report as a report file, loads a
// saved one and shows a disk's details. The window keeps its own copy of
// the report; the user configuration (raw values mode) is not owned. GUI
// thread only.
#pragma once

#include <QDialog>

#include <cstdint>

#include "monitors/TRV_SmartReport.h"

class QComboBox;
class QLabel;
class QTreeWidget;
class QVBoxLayout;
class TRV_HbkConfigUser;
class TRV_SmartDiskInfo;
class TRV_StatusLabel;
class TRV_ToolButton;

class TRV_SmartReportDlg : public QDialog {
    Q_OBJECT

public:
    TRV_SmartReportDlg(QWidget* parent, TRV_HbkConfigUser* userConfig);
    ~TRV_SmartReportDlg() override;

    // Shows a copy of the report; 0 when it cannot be copied.
    int UpdateDialog(const TRV_SmartReport* report);

    QComboBox* GetDiskList() const { return m_Disks; }
    QTreeWidget* GetAttributeTable() const { return m_Attributes; }
    TRV_StatusLabel* GetStatusLabel() const { return m_Status; }
    QLabel* GetModelLabel() const { return m_Model; }
    QLabel* GetDateLabel() const { return m_Date; }
    QLabel* GetFirmwareLabel() const { return m_Firmware; }
    QLabel* GetSerialLabel() const { return m_Serial; }
    const TRV_SmartReport* GetReport() const { return &m_Report; }

    // The proposed file name of a report taken at the date and time.
    static QString ProposedName(const char* directory, const char* date, const char* time);

public slots:
    void DiskChanged(int index);
    void SaveReport();
    void LoadReport();
    void ShowDetails();

protected:
    int UpdateView();
    int UpdateStatusLabels(TRV_SmartDiskInfo* disk);
    int UpdateAttributesView(TRV_SmartDiskInfo* disk);

private:
    TRV_SmartDiskInfo* CurrentDisk() const;

    TRV_HbkConfigUser* m_UserConfig;
    TRV_SmartReport m_Report;
    QVBoxLayout* m_Layout;
    TRV_StatusLabel* m_Status;
    QLabel* m_Model;
    QLabel* m_Date;
    QLabel* m_Firmware;
    QLabel* m_Serial;
    QTreeWidget* m_Attributes;
    QComboBox* m_Disks;
    TRV_ToolButton* m_Details;
    TRV_ToolButton* m_Save;
    TRV_ToolButton* m_Load;
    TRV_ToolButton* m_Close;
};
