// One text-extraction service definition: host, Tika server JAR file,
// control port, first data port, number of servers, heap of each, pool name,
// an optional extension list of its own, and whether it is enabled. Fills
// from and writes back to a TRV_TikaService record it never owns.
#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QSpinBox;
class TRV_TikaService;

class TRV_TikaServiceDlg : public QDialog {
    Q_OBJECT

public:
    TRV_TikaServiceDlg(QWidget* parent, const char* title);
    int FillDialog(TRV_TikaService* service);
    int GetData(TRV_TikaService* service) const;

    QLineEdit* GetHostEdit() const { return m_Host; }
    QLineEdit* GetFileEdit() const { return m_File; }
    QSpinBox* GetControlPortBox() const { return m_ControlPort; }
    QSpinBox* GetDataPortBox() const { return m_DataPort; }
    QSpinBox* GetServersBox() const { return m_Servers; }
    QSpinBox* GetHeapBox() const { return m_Heap; }
    QLineEdit* GetPoolEdit() const { return m_Pool; }
    QCheckBox* GetExtensionsBox() const { return m_CustomExtensions; }
    QLineEdit* GetExtensionsEdit() const { return m_Extensions; }
    QCheckBox* GetEnabledBox() const { return m_Enabled; }

public slots:
    void FileExtensionsClicked();
    void Accept();

private:
    QLineEdit* m_Host;
    QLineEdit* m_File;
    QSpinBox* m_ControlPort;
    QSpinBox* m_DataPort;
    QSpinBox* m_Servers;
    QSpinBox* m_Heap;
    QLineEdit* m_Pool;
    QCheckBox* m_CustomExtensions;
    QLineEdit* m_Extensions;
    QCheckBox* m_Enabled;
};
