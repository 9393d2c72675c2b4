// TRV_SaveReportDlgBase: the save-report dialog the result windows share -
// the file name (its extension following the format), the report format and
// type lists, on demand an advanced panel (TRV_SaveReportOptions: maximum
// results or levels and items per level, title, compression), the last
// format and type kept in the user configuration. Each dialog of the family
// passes its table (tagTRV_SAVE_REPORT_FORM): title, default name, format
// and type rows, panel rows and the defaults of each combination. It only
// collects the choices; the window constructs it, calls InitDialog, exec(),
// then GetData and GetReportOptions, and runs the export. GUI thread only.
#pragma once

#include <cstdint>

#include <QDialog>

#include "core/TRV_Object.h"
#include "savereport/TRV_HbkReportOptions.h"

class QComboBox;
class QGridLayout;
class QLineEdit;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_HbkReportInfo;
class TRV_SaveReportOptions;
class TRV_ToolButton;

struct tagTRV_SAVE_REPORT_ROW {
    uint32_t Code;
    const char* Text;
    const char* Icon;
};

// The formats that most result windows offer, in their order, "SQL Database"
// last.
constexpr uint32_t TRV_SAVE_REPORT_FORMAT_COUNT = 8;
extern const tagTRV_SAVE_REPORT_ROW TRV_SAVE_REPORT_FORMATS[TRV_SAVE_REPORT_FORMAT_COUNT];

struct tagTRV_SAVE_REPORT_FORM {
    const char* ClassName;    // names the dialog in log lines
    const char* Title;        // window title
    const char* DefaultName;  // file name stem before the date stamp
    const tagTRV_SAVE_REPORT_ROW* Formats;
    uint32_t FormatCount;     // the last one is "SQL Database", offered with the database flag
    const tagTRV_SAVE_REPORT_ROW* Types;
    uint32_t TypeCount;
    int SizePanel;            // 1: levels and items per level; 0: maximum results
    int PanelHeight;          // dialog height with the panel shown
    // The defaults of a format and type in the record.
    void (*Reset)(uint32_t format, uint32_t type, tagTRV_HBK_REPORT_OPTIONS* options);
    // The panel's maximum row ("Max Results:", " File Search Results" when
    // null) and whether its limit stays as loaded or typed whatever the
    // format and type (1; then a format change with an empty file name
    // changes nothing either).
    const char* MaxItemsLabel;
    const char* MaxItemsSuffix;
    int FixedLimits;
    // 1: the maximum row keeps its range of 0 to 1000000; 0: it reaches up
    // to the all-results value once a format or type is shown.
    int BoundedMaxItems;
};

class TRV_SaveReportDlgBase : public QDialog, public TRV_Object {
    Q_OBJECT
public:
    // plain: the smallest member of the family - no advanced panel, Save
    // and Cancel in the middle, the type returned as chosen, the native
    // format offered as "QRP".
    TRV_SaveReportDlgBase(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, int database,
                          const tagTRV_SAVE_REPORT_FORM& form, int plain = 0);

    // The format code, the type (5 for the native file and the database,
    // unless plain), the normalised file name (empty when the field is);
    // the panel's values go into the record, and a compression flag that
    // the final format and type do not allow is dropped. 1.
    int GetData(uint32_t* format, uint32_t* type, char* path, uint32_t size);
    tagTRV_HBK_REPORT_OPTIONS* GetReportOptions() { return &m_Options; }
    int ResetReportOptions(uint32_t format, uint32_t type);

    uint32_t GetFormat() const;
    uint32_t GetType() const;
    QLineEdit* GetFileName() const { return m_FileName; }
    QComboBox* GetFormatBox() const { return m_Format; }
    QComboBox* GetTypeBox() const { return m_Type; }
    TRV_SaveReportOptions* GetOptionsPanel() const { return m_Panel; }
    TRV_ToolButton* GetBrowseButton() const { return m_Browse; }
    TRV_ToolButton* GetAdvancedButton() const { return m_Advanced; }
    TRV_ToolButton* GetSaveButton() const { return m_Save; }

    // The compression rule: a compact or detailed HTML, text, CSV or XML
    // report may be packed.
    static int CanCompress(uint32_t format, uint32_t type);
    // The extension a format writes; null for one without a file.
    static const char* FormatExtension(uint32_t format);

public slots:
    void Accept();
    void BrowseFileName();
    void FormatChanged(int index);
    void ModeChanged(int index);
    void AdvancedOptions();

protected:
    // Copies the report's title, then the defaults of the current choice.
    void InitFromReport(TRV_HbkReportInfo* report, uint32_t maxItems, uint32_t levels, uint32_t items);

    tagTRV_HBK_REPORT_OPTIONS m_Options{};

private:
    // Fixes the dialog at the height, 380 wide or wider where the system font
    // needs more room for the longest format or type entry.
    void FixSize(int height);

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    tagTRV_SAVE_REPORT_FORM m_Form;
    QGridLayout* m_Grid;
    QLineEdit* m_FileName;
    TRV_ToolButton* m_Browse;
    QComboBox* m_Format;
    QComboBox* m_Type;
    TRV_SaveReportOptions* m_Panel = nullptr;
    TRV_ToolButton* m_Advanced;
    TRV_ToolButton* m_Save;
    TRV_ToolButton* m_Cancel;
    uint32_t m_Rows = 3;
    int m_Plain = 0;
};
