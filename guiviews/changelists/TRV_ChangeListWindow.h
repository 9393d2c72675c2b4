// What the change-list windows of the compare and integrity reports share
// beyond their exports (TRV_ChangeListExport.h): the window's frame, the
// "Save" button with its menu (PDF, HTML, text, CSV and XML reports, then
// the report database, each calling the window's Export...Report slot), and
// the export of the report into a file or the report database through the
// report's reporter with the progress dialog. GUI thread only.
#pragma once

#include <QIcon>
#include <QMenu>
#include <QObject>

#include <cstdint>
#include <memory>
#include <string>

#include "changelists/TRV_ChangeListExport.h"
#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "dialogs/TRV_ReportJobRun.h"
#include "reportdb/TRV_SqlManager.h"

class QDialog;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;

// Window flags (a window without a parent also minimizes), modal, size grip
// and the title.
void TRV_SetupChangeListWindow(QDialog* dialog, const char* title);

// The button; the menu is the window's child.
template <class Window>
TRV_ToolButton* TRV_NewChangeSaveButton(Window* window, QMenu** menu)
{
    struct Entry {
        const char* Text;
        const char* Icon;
        void (Window::*Slot)();
    };
    const Entry entries[] = {
        {"PDF Report ...", ":/images/file_pdf_16px.png", &Window::ExportPdfReport},
        {"HTML Report ...", ":/images/file_html_16px.png", &Window::ExportHtmlReport},
        {"Text Report ...", ":/images/file_text_16px.png", &Window::ExportTextReport},
        {"CSV Report ...", ":/images/file_csv_16px.png", &Window::ExportCsvReport},
        {"XML Report ...", ":/images/file_xml_16px.png", &Window::ExportXmlReport},
    };
    auto* button = new TRV_ToolButton(window, "Save", 60);
    button->SetSmallIcon(":/images/floppy_disk_16px.png");
    *menu = new QMenu(window);
    for (const Entry& entry : entries)
        QObject::connect((*menu)->addAction(QIcon(entry.Icon), entry.Text), &QAction::triggered, window, entry.Slot);
    (*menu)->addSeparator();
    QObject::connect((*menu)->addAction(QIcon(":/images/database_16px.png"), "To SQL Database"), &QAction::triggered,
                     window, &Window::ExportSqlReport);
    button->setMenu(*menu);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setStyleSheet(TRV_GUI_MENU_BUTTON_STYLE);
    return button;
}

// Asks for the file (proposed "<user folder>/<baseName> <date time>.<ext>")
// and exports the report into it in the format. 1 when the export ran.
template <class Reporter, class Report>
int TRV_ExportChangeReport(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, Report* report,
                           const char* baseName, unsigned long format, const char* caption, const char* extension,
                           const char* filter)
{
    const std::string path = TRV_AskExportFile(parent, baseName, caption, extension, filter);
    if (path.empty())
        return 0;
    auto reporter = std::make_unique<Reporter>(config, userConfig);
    return TRV_RunReportJob(parent, reporter.get(),
                            reporter->StartExport(report, static_cast<uint32_t>(format), path.c_str()),
                            TRV_ReportFileFailure(path.c_str()));
}

// Stores the report in the user's report database; start begins the
// reporter's work on the connected manager. 1 when it ran.
template <class Reporter, class Report, class Start>
int TRV_StoreChangeReport(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                          TRV_ConfigObj* profile, Report* report, Start start)
{
    TRV_SqlManager sql(config, userConfig, profile);
    if (!TRV_PrepareReportStore(parent, &sql, userConfig, report))
        return 0;
    auto reporter = std::make_unique<Reporter>(config, userConfig);
    return TRV_RunReportJob(parent, reporter.get(), start(reporter.get(), &sql), TRV_ReportStoreFailure());
}
