// The log file options of one log of an operation: a new file each time or
// consolidated hourly, daily or monthly files, text or CSV, and how many
// files are kept. Edits the options the caller passes to FillDialog and
// GetOptions; keeps no pointer to them. Calling order: construct, FillDialog,
// exec(), GetOptions only when exec() returned Accepted. GUI thread only.
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QSpinBox;
class TRV_LogOptions;
class TRV_ToolButton;

class TRV_LogOptionsDlg : public QDialog {
public:
    TRV_LogOptionsDlg(QWidget* parent, const char* title);

    // Shows mode, format and history. 1.
    int FillDialog(const TRV_LogOptions* options);
    // Writes mode, format and history; a combo box without a choice gives 0.
    // 1.
    int GetOptions(TRV_LogOptions* options) const;

    QComboBox* GetModeBox() const { return m_ModeBox; }
    QComboBox* GetFormatBox() const { return m_FormatBox; }
    QSpinBox* GetHistoryBox() const { return m_HistoryBox; }
    TRV_ToolButton* GetOkButton() const { return m_OkButton; }
    TRV_ToolButton* GetCancelButton() const { return m_CancelButton; }

private:
    QLabel* m_ModeLabel;
    QLabel* m_FormatLabel;
    QLabel* m_HistoryLabel;
    QComboBox* m_ModeBox;
    QComboBox* m_FormatBox;
    QSpinBox* m_HistoryBox;
    TRV_ToolButton* m_OkButton = nullptr;
    TRV_ToolButton* m_CancelButton = nullptr;
};
