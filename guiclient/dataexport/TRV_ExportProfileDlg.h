// "Edit Export Profile": one export profile's level, units, precision,
// unit display and labels, on the dialog's own copy, handed back on Ok.
// GUI thread only.
#pragma once

#include <QDialog>

#include "config/TRV_ExportProfile.h"

class QCheckBox;
class QComboBox;
class QSpinBox;
class TRV_ToolButton;

class TRV_ExportProfileDlg : public QDialog {
    Q_OBJECT
public:
    explicit TRV_ExportProfileDlg(QWidget* parent);

    int FillDialog(const TRV_ExportProfile* profile);
    int GetData(TRV_ExportProfile* profile);

    QSpinBox* GetLevelBox() const { return m_Level; }
    QComboBox* GetUnitsBox() const { return m_Units; }
    QSpinBox* GetPrecisionBox() const { return m_Precision; }
    QCheckBox* GetShowUnitsBox() const { return m_ShowUnits; }
    TRV_ExportProfile* GetProfile() { return &m_Profile; }

public slots:
    void UnitsChanged(int index);
    void EditLabels();

private:
    TRV_ExportProfile m_Profile;
    QSpinBox* m_Level;
    QComboBox* m_Units;
    QSpinBox* m_Precision;
    QCheckBox* m_ShowUnits;
};
