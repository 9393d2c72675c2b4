// The host list dialog: host names or addresses typed as one text (the
// caller splits it) and which shares to look for on them (0 regular, 1
// administrative, 2 both). Refuses an empty text. GUI thread only, run
// modally.
#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;

class TRV_NetEnumSharesDlg : public QDialog {
    Q_OBJECT

public:
    TRV_NetEnumSharesDlg(QWidget* parent, const char* title);

    int FillDialog() { return 1; }
    // The share mode and the text as typed, cut to the buffer (terminator
    // included) at a character boundary. 1.
    int GetData(unsigned long* shareMode, char* hosts, unsigned long size);

    QLineEdit* GetHostsEdit() const { return m_Hosts; }
    QComboBox* GetShareModeBox() const { return m_ShareMode; }

public slots:
    void Accept();

private:
    QLineEdit* m_Hosts;
    QComboBox* m_ShareMode;
};
