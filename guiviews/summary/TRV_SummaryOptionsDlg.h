// TRV_SummaryOptionsDlg: the "Report Options" of a summary report - its
// title and the days the line charts cover (3 to 3650). Run modally by the
// summary report dialog, which reads the values back after Ok. GUI thread
// only.
#pragma once

#include <cstdint>

#include <QDialog>

class QLineEdit;
class QSpinBox;
class TRV_ToolButton;

class TRV_SummaryOptionsDlg : public QDialog {
public:
    explicit TRV_SummaryOptionsDlg(QWidget* parent);

    // The days and the title (UTF-8). 1.
    int FillDialog(uint32_t historyDays, const char* title);
    // The days and the title as UTF-8, at most size - 1 bytes and a zero
    // (never a split character). 1.
    int GetReportData(uint32_t* historyDays, char* title, uint32_t size) const;

    // The text bounded by the buffer; a character cut by the bound is left
    // out whole, so that the copy stays valid UTF-8.
    static void CopyUtf8(char* buffer, const char* text, uint32_t size);

    QLineEdit* GetTitleEdit() const { return m_Title; }
    QSpinBox* GetDaysSpin() const { return m_Days; }
    TRV_ToolButton* GetOkButton() const { return m_Ok; }
    TRV_ToolButton* GetCancelButton() const { return m_Cancel; }

private:
    QLineEdit* m_Title;
    QSpinBox* m_Days;
    TRV_ToolButton* m_Ok;
    TRV_ToolButton* m_Cancel;
};
