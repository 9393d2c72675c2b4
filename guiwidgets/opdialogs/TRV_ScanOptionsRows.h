// The process-option rows of the Advanced pages: the operation's worker
// threads, the directory scanning threads, the scanning mode and the
// performance mode, each a label over columns 0-1 and its control over
// columns 2-4 of the page's grid. The labels are the page's own. The
// two-column form (labels in column 0, controls in column 1) shows the
// modes first: performance mode, scan mode, scan threads, worker threads.
// Controls are Qt children of the page; GUI thread only.
#pragma once

class QComboBox;
class QGridLayout;
class QLabel;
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

    enum class Form { Wide, TwoColumns };

    // Builds rows firstRow to firstRow + 3.
    TRV_ScanOptionsRows(QWidget* page, QGridLayout* grid, int firstRow, const Labels& labels,
                        Form form = Form::Wide);

    int Fill(const TRV_ProcessOptions* options);
    int Update(TRV_ProcessOptions* options) const;

    QSpinBox* GetThreadsBox() const { return m_Threads; }
    QSpinBox* GetScanThreadsBox() const { return m_ScanThreads; }
    QComboBox* GetScanModeBox() const { return m_ScanMode; }
    QComboBox* GetPerfModeBox() const { return m_PerfMode; }

    // Adds a label over columns 0-1 and a control over 2-4 at the row.
    static void AddRow(QWidget* page, QGridLayout* grid, int row, const char* label, QWidget* control);
    // Adds a label in column 0 and a control in column 1 at the row; the
    // label is returned.
    static QLabel* AddNarrowRow(QWidget* page, QGridLayout* grid, int row, const char* label, QWidget* control);

private:
    QSpinBox* m_Threads;
    QSpinBox* m_ScanThreads;
    QComboBox* m_ScanMode;
    QComboBox* m_PerfMode;
};
