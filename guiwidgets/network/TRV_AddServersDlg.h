// Which servers a following network search covers: host names typed by the
// user (mode 0) or a search of the whole network (mode 1). Collects the
// choice; the caller searches. GUI thread only, run modally.
#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;

class TRV_AddServersDlg : public QDialog {
    Q_OBJECT

public:
    explicit TRV_AddServersDlg(QWidget* parent);

    // The mode and the typed text (UTF-8, not trimmed, cut to size - 1
    // bytes at a character boundary). 1.
    int GetServers(unsigned long* mode, char* buffer, unsigned long size);

    QComboBox* GetModeBox() const { return m_Mode; }
    QLineEdit* GetHostsEdit() const { return m_Hosts; }

public slots:
    void Accept();
    void ModeChanged(int index);

private:
    QComboBox* m_Mode;
    QLineEdit* m_Hosts;
};
