// What the change-list windows of the compare and integrity reports share
// beyond their report window (dialogs/TRV_ReportWindow.h): the window's
// frame and the "Save" button with its menu - the file rows (PDF, HTML,
// text, CSV and XML reports), then the report database, each calling the
// window's Export...Report slot. GUI thread only.
#pragma once

#include <QIcon>
#include <QMenu>
#include <QObject>

#include "common/TRV_GuiStyle.h"
#include "dialogs/TRV_ReportWindow.h"

class QDialog;

// Window flags (a window without a parent also minimizes), modal, size grip
// and the title.
void TRV_SetupChangeListWindow(QDialog* dialog, const char* title);

// The file entries of the "Save" menu, in its order.
template <class Window>
constexpr TRV_ReportSaveRow<Window> kChangeSaveRows[] = {
    {TRV_REPORT_FORMAT_PDF, &Window::ExportPdfReport, "Save PDF Report"},
    {TRV_REPORT_FORMAT_HTML, &Window::ExportHtmlReport, "Save Html Report"},
    {TRV_REPORT_FORMAT_TEXT, &Window::ExportTextReport, "Save Text Report"},
    {TRV_REPORT_FORMAT_CSV, &Window::ExportCsvReport, "Save CSV Report"},
    {TRV_REPORT_FORMAT_XML, &Window::ExportXmlReport, "Save XML Report"},
};

// The button with those entries, a separator and "To SQL Database"; the
// menu is the button's child.
template <class Window>
TRV_ToolButton* TRV_NewChangeSaveButton(Window* window, QMenu** menu)
{
    TRV_ToolButton* button = TRV_ReportWindow::NewSaveButton(window, kChangeSaveRows<Window>);
    *menu = button->menu();
    (*menu)->addSeparator();
    QObject::connect((*menu)->addAction(QIcon(":/images/database_16px.png"), "To SQL Database"), &QAction::triggered,
                     window, &Window::ExportSqlReport);
    button->setStyleSheet(TRV_GUI_MENU_BUTTON_STYLE);
    return button;
}
