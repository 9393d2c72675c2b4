// The compression controls the compression and compression preview option
// pages share: compression level and directory scan threads (the ranges of
// their settings' rows: levels 1 to 9, which a saved command reads back),
// compression threads (0 to 128: 0 lets the engine choose) and the
// performance mode, filled from and written back to an operation's
// compression level and process options (a stored value outside a box's
// range is shown and written back at the nearest end). The page lays the controls out; they are its Qt children.
// GUI thread only.
#pragma once

#include <cstdint>

class QComboBox;
class QSpinBox;
class QWidget;
class TRV_ProcessOptions;

class TRV_ZipCompressionRows {
public:
    explicit TRV_ZipCompressionRows(QWidget* page);

    // Operation: the compression or compression preview settings
    // (GetZipLevel/SetZipLevel, GetProcessOptions).
    template <class Operation>
    void Fill(Operation* operation) const
    {
        Show(operation->GetZipLevel(), operation->GetProcessOptions());
    }
    template <class Operation>
    void Update(Operation* operation) const
    {
        operation->SetZipLevel(Read(operation->GetProcessOptions()));
    }

    QSpinBox* GetLevelBox() const { return m_Level; }
    QSpinBox* GetThreadsBox() const { return m_Threads; }
    QSpinBox* GetScanThreadsBox() const { return m_ScanThreads; }
    QComboBox* GetPerfModeBox() const { return m_PerfMode; }

private:
    void Show(uint32_t level, const TRV_ProcessOptions* options) const;
    // Writes the process options; the level is returned.
    uint32_t Read(TRV_ProcessOptions* options) const;

    QSpinBox* m_Level;
    QSpinBox* m_Threads;
    QSpinBox* m_ScanThreads;
    QComboBox* m_PerfMode;
};
