// The "Misc" page of the program options dialog: the free memory check, the
// free disk space thresholds, the message console's debug level, how the
// binary editor shows positions and the SMART viewer raw values, and the two
// font files of PDF reports. GUI thread only.
#pragma once

#include "options/TRV_HbkOptionsTab.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QSpinBox;
class TRV_HbkConfig;

class TRV_HbkOptionsTabM : public TRV_HbkOptionsTab {
    Q_OBJECT

public:
    TRV_HbkOptionsTabM(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig);

    int FillTab() override;
    int UpdateConfig() override;
    int Validate() override;

    QCheckBox* GetCheckFreeMemory() const { return m_CheckMemory; }
    // 0 minimum free memory, 1 error threshold, 2 warning threshold, 3 debug level.
    QSpinBox* GetSpinBox(int index) const { return m_Spins[index]; }
    // 0 binary editor positions, 1 SMART raw values.
    QComboBox* GetModeBox(int index) const { return m_Modes[index]; }
    QLineEdit* GetDefaultFontEdit() const { return m_Fonts[0]; }
    QLineEdit* GetCaptionFontEdit() const { return m_Fonts[1]; }

public slots:
    void CheckFreeMemoryClicked();

private:
    TRV_HbkConfig* m_Config;
    QGridLayout* m_Layout;
    QCheckBox* m_CheckMemory;
    QSpinBox* m_Spins[4] = {};
    QComboBox* m_Modes[2] = {};
    QLineEdit* m_Fonts[2] = {};
};
