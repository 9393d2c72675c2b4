// TRV_ReportWindow: what every result window over one engine report shares,
// whatever its layout - the report and the configurations it borrows, the
// report properties dialog, the ending of a clipboard copy, and the one way
// it saves that report: into a file the user names or into the user's
// report database, written by the report's own reporter under the job
// progress whose Cancel or Escape stops the job (dialogs/TRV_ReportJobRun.h),
// with one message set for how it ended.
//
// The file question proposes "<default report folder>/<base name> <date and
// time>.<extension>" (the folder of this run's last save first); the store
// checks the export setting, the connection and that the report is not
// stored yet, each refusal said in a message box.
//
// A window with a "Save" menu of formats keeps one row per entry
// (TRV_ReportSaveRow) and lets the rows build the menu and run the entry's
// export; the result windows with a toolbar, splitter and status bar stand
// on TRV_ResultDlgFrame, which derives from this. The window borrows the
// configurations and the report and frees none of them. GUI thread only.
#pragma once

#include <cstdint>
#include <iterator>
#include <string>

#include <QDialog>
#include <QIcon>
#include <QMenu>

#include "common/TRV_GuiReportPath.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Object.h"
#include "dialogs/TRV_ReportJobRun.h"
#include "reportdb/TRV_SqlManager.h"
#include "settings/actions/TRV_ReportAction.h"

class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_HbkReport;

// One entry of a window's "Save" menu: the format code (one that
// TRV_GuiFindSaveFormat knows), the window's slot and the file question's
// caption. The entry's text and icon, the file's extension and the file
// question's filter are the format's own (common/TRV_GuiReportPath.h).
template <class Window>
struct TRV_ReportSaveRow {
    uint32_t Format;
    void (Window::*Slot)();
    const char* Caption;

    const tagTRV_GUI_SAVE_FORMAT& Look() const { return *TRV_GuiFindSaveFormat(Format); }
    const char* Extension() const { return Look().Extension; }
    const char* Filter() const { return Look().Filter; }
};

class TRV_ReportWindow : public QDialog, public TRV_Object {
    Q_OBJECT
public:
    TRV_ReportWindow(QWidget* parent, Qt::WindowFlags flags, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                     TRV_ConfigObj* profile, TRV_HbkReport* report);
    ~TRV_ReportWindow() override;
    TRV_ReportWindow(const TRV_ReportWindow&) = delete;
    TRV_ReportWindow& operator=(const TRV_ReportWindow&) = delete;

    TRV_HbkConfig* GetConfig() const { return m_Config; }
    TRV_HbkConfigUser* GetUserConfig() const { return m_UserConfig; }
    TRV_ConfigObj* GetProfile() const { return m_Profile; }
    TRV_HbkReport* GetReportObject() const { return m_Report; }
    // 1 while the product configuration's read-only mode is on.
    int IsReadOnly() const;
    // The common report properties dialog (titled so) over the report's
    // "Results". 1 once it closed; 0 without a report.
    int ShowReportInfo(const char* title);
    // The end of a clipboard command: an empty text is told ("No
    // information to copy to the clipboard."), any other goes onto the
    // clipboard and the done text is shown. 1 when copied.
    int PutOnClipboard(const std::string& text, const char* doneText);

    // The file question of a save (see above). The normalised path; empty
    // when the user chose none.
    std::string AskReportFile(const char* baseName, const char* caption, const char* extension,
                              const char* filter);

    // The rows' entries on the menu (any array of TRV_ReportSaveRow of the
    // window), each connected to its row's slot.
    template <class Window, class Rows>
    static void AddSaveEntries(QMenu* menu, Window* window, const Rows& rows)
    {
        for (const TRV_ReportSaveRow<Window>& row : rows)
            QObject::connect(menu->addAction(QIcon(row.Look().Icon), row.Look().Entry), &QAction::triggered, window,
                             row.Slot);
    }
    // The "Save" button (60 px, the floppy disk, its menu opening on
    // press) with the rows' entries on its menu, a child of the button.
    template <class Window, class Rows>
    static TRV_ToolButton* NewSaveButton(Window* window, const Rows& rows)
    {
        auto* button = new TRV_ToolButton(window, "Save", 60);
        button->SetSmallIcon(":/images/floppy_disk_16px.png");
        auto* menu = new QMenu(button);
        AddSaveEntries(menu, window, rows);
        button->setMenu(menu);
        button->setPopupMode(QToolButton::InstantPopup);
        return button;
    }
    // The row of a format code; null when the window has none.
    template <class Rows>
    static auto FindSaveRow(const Rows& rows, uint32_t format) -> decltype(&*std::begin(rows))
    {
        for (const auto& row : rows) {
            if (row.Format == format)
                return &row;
        }
        return nullptr;
    }

protected:
    // A menu entry's save: the file question with the entry's caption,
    // extension and filter, then start(path) - the caller's reporter
    // starting its export into the file - under the job progress. 1 when
    // the file was written.
    template <class Job, class Start>
    int SaveReportAs(Job* job, const char* baseName, const char* caption, const char* extension, const char* filter,
                     Start start)
    {
        const std::string path = AskReportFile(baseName, caption, extension, filter);
        if (path.empty())
            return 0;
        return RunFileJob(job, start(path.c_str()), path.c_str());
    }
    // A started export into the target under the job progress; a failure
    // says "Cannot save report file - <target>". 1 when it completed.
    template <class Job>
    int RunFileJob(Job* job, int started, const char* target)
    {
        return TRV_RunReportJob(this, job, started, TRV_ReportFileFailure(target));
    }
    // The store into the report database: the checks of OpenReportStore,
    // then start(sql) - the caller's reporter starting its store over the
    // connected manager - under the job progress. 1 when stored.
    template <class Job, class Start>
    int StoreReportJob(Job* job, Start start)
    {
        TRV_SqlManager sql(m_Config, m_UserConfig, m_Profile);
        if (!OpenReportStore(&sql))
            return 0;
        return TRV_RunReportJob(this, job, start(&sql), TRV_ReportStoreFailure());
    }
    // The checks before a store (each refusal said). 1 to go on.
    int OpenReportStore(TRV_SqlManager* sql);
    // The text in a message box: a save with nothing to save. 0.
    int NoDataToSave(const char* text);

private:
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Profile;
    TRV_HbkReport* m_Report;
};
