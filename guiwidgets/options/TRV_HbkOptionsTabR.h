// The "Reports" page of the program options dialog: how many report files
// and database reports are kept, the size limits of PDF, HTML and Excel
// reports, the reports' date format and the CSV delimiter. GUI thread only.
#pragma once

#include "options/TRV_HbkOptionsTab.h"

class QComboBox;
class QGridLayout;
class QSpinBox;
class TRV_HbkConfig;

class TRV_HbkOptionsTabR : public TRV_HbkOptionsTab {
    Q_OBJECT

public:
    TRV_HbkOptionsTabR(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig);

    int FillTab() override;
    int UpdateConfig() override;

    // In row order: report files, database reports, PDF pages, HTML results,
    // Excel rows.
    QSpinBox* GetSpinBox(int row) const { return m_Spins[row]; }
    QComboBox* GetDateFormatBox() const { return m_DateFormat; }
    QComboBox* GetDelimiterBox() const { return m_Delimiter; }

private:
    TRV_HbkConfig* m_Config;
    QGridLayout* m_Layout;
    QSpinBox* m_Spins[5] = {};
    QComboBox* m_DateFormat;
    QComboBox* m_Delimiter;
};
