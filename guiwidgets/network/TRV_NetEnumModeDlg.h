// "Select Network Scan Mode": what a network search shall show (0 the
// shares found, 1 the servers and NAS devices) and which shares it looks
// for (0 regular, 1 administrative, 2 both). Collects the two values; the
// caller starts the search. GUI thread only, run modally.
#pragma once

#include <QDialog>

class QComboBox;

class TRV_NetEnumModeDlg : public QDialog {
public:
    explicit TRV_NetEnumModeDlg(QWidget* parent);

    int FillDialog(unsigned long mode, unsigned long shareMode);
    int GetData(unsigned long* mode, unsigned long* shareMode);

    QComboBox* GetModeBox() const { return m_Mode; }
    QComboBox* GetShareModeBox() const { return m_ShareMode; }

private:
    QComboBox* m_Mode;
    QComboBox* m_ShareMode;
};
