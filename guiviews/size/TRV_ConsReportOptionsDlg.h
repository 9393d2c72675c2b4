// TRV_ConsReportOptionsDlg: the options of a consolidated disk space report -
// its title and the largest number of categories one chart shows. The
// consolidated report dialog sets the two fields, runs it and reads them
// back when it was accepted. GUI thread only.
#pragma once

#include <QDialog>

class QLineEdit;
class QSpinBox;

class TRV_ConsReportOptionsDlg : public QDialog {
public:
    explicit TRV_ConsReportOptionsDlg(QWidget* parent);

    QLineEdit* GetTitleEdit() const { return m_Title; }
    QSpinBox* GetMaxCategoriesBox() const { return m_MaxCategories; }

private:
    QLineEdit* m_Title;
    QSpinBox* m_MaxCategories;
};
