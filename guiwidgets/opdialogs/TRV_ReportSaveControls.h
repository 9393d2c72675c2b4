// The report-saving row of the options pages: "Save", the report format,
// the report mode, the report file and its browse button, with their
// enabled states (the format only when saving; mode, file and browse only
// when saving to a format that is a file, not SQL tables). A stored format
// or mode that the combo boxes do not list is kept on write-back unless the
// user picks another item. The controls are Qt children of the page given;
// the page connects their signals to its own slots. GUI thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "opdialogs/TRV_OpDlgSupport.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QWidget;
class TRV_ToolButton;

class TRV_ReportSaveControls {
public:
    // Builds the five controls into the grid row, across its columns; the
    // report modes are those of the operation (null: summary, compact,
    // detailed).
    TRV_ReportSaveControls(QWidget* page, QGridLayout* grid, int row, const TRV_ComboItem* modes = nullptr,
                           size_t modeCount = 0);

    // Loads the controls and sets the enabled states. 1.
    int Fill(int32_t save, uint32_t format, uint32_t mode, const char* file);
    // The shown values; the file as UTF-8 within the capacity.
    int Read(int32_t* save, uint32_t* format, uint32_t* mode, char* file, uint32_t capacity) const;

    // The same for a settings object with the report accessors
    // (Get/SetSaveReport, ReportFormat, ReportMode, ReportFile).
    template <class Operation>
    int FillFrom(const Operation* operation)
    {
        return Fill(operation->GetSaveReport(), operation->GetReportFormat(), operation->GetReportMode(),
                    operation->GetReportFile());
    }
    template <class Operation>
    int WriteTo(Operation* operation) const
    {
        int32_t save = 0;
        uint32_t format = 0;
        uint32_t mode = 0;
        char file[kFileSize];
        Read(&save, &format, &mode, file, sizeof(file));
        operation->SetSaveReport(save);
        operation->SetReportFormat(format);
        operation->SetReportMode(mode);
        operation->SetReportFile(file);
        return 1;
    }

    // "Save" clicked: both enabling rules. A format change: the second.
    void ApplySave();
    void ApplyFormat();
    // The browse button: a directory for the report file.
    void BrowseFile();

    QCheckBox* GetSaveBox() const { return m_Save; }
    QComboBox* GetFormatBox() const { return m_Format; }
    QComboBox* GetModeBox() const { return m_Mode; }
    QLineEdit* GetFileEdit() const { return m_File; }
    TRV_ToolButton* GetBrowseButton() const { return m_Browse; }

    // Report format code of SQL database tables (no mode, no file).
    static constexpr uint32_t kSqlFormat = 4;
    // The report file field, terminator included.
    static constexpr uint32_t kFileSize = 4096;

private:
    QWidget* m_Page;
    QCheckBox* m_Save;
    QComboBox* m_Format;
    QComboBox* m_Mode;
    QLineEdit* m_File;
    TRV_ToolButton* m_Browse;
    TRV_CodeCombo m_FormatCode;
    TRV_CodeCombo m_ModeCode;
};
