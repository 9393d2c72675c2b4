// The process-option rows of the Advanced pages: the operation's worker
// threads, the directory scanning threads, the scanning mode and the
// performance mode, each a label over columns 0-1 and its control over
// columns 2-4 of the page's grid. The labels are the page's own. Controls
// are Qt children of the page; GUI thread only.
#pragma once

class QComboBox;
class QGridLayout;
class QSpinBox;
class QWidget;
class TRV_ProcessOptions;

class TRV_ScanOptionsRows {
public:
    struct Labels {
        const char* Threads;
        const char* ScanThreads;
        const char* ScanMode;
        const char* PerfMode;
    };

    // Builds rows firstRow to firstRow + 3.
    TRV_ScanOptionsRows(QWidget* page, QGridLayout* grid, int firstRow, const Labels& labels);

    int Fill(const TRV_ProcessOptions* options);
    int Update(TRV_ProcessOptions* options) const;

    QSpinBox* GetThreadsBox() const { return m_Threads; }
    QSpinBox* GetScanThreadsBox() const { return m_ScanThreads; }
    QComboBox* GetScanModeBox() const { return m_ScanMode; }
    QComboBox* GetPerfModeBox() const { return m_PerfMode; }

    // Adds a label over columns 0-1 and a control over 2-4 at the row.
    static void AddRow(QWidget* page, QGridLayout* grid, int row, const char* label, QWidget* control);

private:
    QSpinBox* m_Threads;
    QSpinBox* m_ScanThreads;
    QComboBox* m_ScanMode;
    QComboBox* m_PerfMode;
};
