// TRV_HbkReport: the abstract base of every engine report. It adds to the
// header record the product configuration, the user configuration and the
// run's parameter object (none of them owned) and fixes the virtual
// operations through which the report manager and the engines save, load,
// export and clear a report without knowing its type. The engine owns a
// report until the report manager stores it; one thread uses it at a time.
//
// What every engine report supplies:
// - Save: the native report file; the state object first (built with
//   SerializeReportState with GetType, the report's format version and its
//   input list), then the engine's sections. The reporter is the engine's
//   exporter object or null and only tunes what is written. Sets Saved; on
//   failure the file's error number, or 100138 for a section that cannot be
//   written.
// - Load: checks "FileType" against GetType, restores the header with
//   DeserializeReportState and reads the sections (with the load-data flag
//   0 only the header and the summary sections). Sets Loaded; on failure the
//   file's error number or 100139.
// - Export: writes the report in a report format (0 HTML, 1 text, 2 CSV,
//   5 XML, 6 PDF, 16 XLSX, 21 JSON) through the engine's reporter; 1 when
//   the reporter finished with status 1.
// - ClearAll: empties the data, the inputs and Results and resets the
//   totals, the rates and Loaded.
// - GetType: the class's report type code.
// - GetUserList: the per-owner totals, or null when the engine keeps none.
// - ApplySelection: a report of planned actions (a preview) takes the
//   ticks of another copy of the same plan, edited elsewhere; the others
//   take none (0).
#pragma once

#include <cstdint>

#include "reports/TRV_HbkReportInfo.h"

class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_ProgressObj;
class TRV_UserList;

class TRV_HbkReport : public TRV_HbkReportInfo {
public:
    // A default record of the given type; the three pointers are kept (any
    // may be null).
    TRV_HbkReport(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params,
                  uint32_t reportType);
    TRV_HbkReport(const TRV_HbkReport& other);
    TRV_HbkReport& operator=(const TRV_HbkReport& other);
    ~TRV_HbkReport() override;

    virtual int Save(const char* fileName, void* reporter, TRV_ProgressObj* progress, uint32_t* error) = 0;
    virtual int Load(const char* fileName, int loadData, TRV_ProgressObj* progress, uint32_t* error) = 0;
    virtual int Export(const char* fileName, uint32_t format, uint32_t exportMode, uint32_t* error) = 0;
    virtual int ClearAll() = 0;
    virtual uint32_t GetType() const = 0;
    virtual TRV_UserList* GetUserList() { return nullptr; }
    // 1 when the edited copy lists the same actions in the same order and
    // its ticks (and the selected counters with them) were taken; 0, with
    // nothing changed, for another plan or a report without ticks.
    virtual int ApplySelection(const TRV_HbkReport& edited)
    {
        (void)edited;
        return 0;
    }

    TRV_HbkConfig* GetConfig() const { return m_Config; }
    TRV_HbkConfigUser* GetUserConfig() const { return m_UserConfig; }
    TRV_ConfigObj* GetParams() const { return m_Params; }

protected:
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Params;
};
