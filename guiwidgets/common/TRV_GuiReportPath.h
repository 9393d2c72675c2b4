// Default places of the files the GUI saves: the user's directory (the
// system disk when there is none), and default report names made of a
// fixed title, the current date and time and the format's extension
// ("/home/ann/Harbrook Summary Report 2026-12-19-154500.pdf"). Free
// functions; GUI thread.
#pragma once

#include <cstdint>

#include <QString>

// A report format of the save menus: its code, the file dialog's filter,
// the extension of the default name, and the save menus' entry and icon.
struct tagTRV_GUI_SAVE_FORMAT {
    uint32_t Format;
    const char* Filter;
    const char* Extension;
    const char* Entry;
    const char* Icon;
};

// The row of a format code: 0 HTML, 1 text, 2 CSV, 5 XML, 6 PDF, 16 XLSX,
// 21 JSON; null for any other code.
const tagTRV_GUI_SAVE_FORMAT* TRV_GuiFindSaveFormat(uint32_t format);

// The user's directory, else the system disk, as UTF-8 without a trailing
// separator ("/" stays "/").
QString TRV_GuiDefaultDirectory();
// "<default directory>/<title> <date-time>.<extension>".
QString TRV_GuiDefaultReportPath(const char* title, const char* extension);
// Where a save dialog opens: a proposed path in the default directory (or
// without one) moves to the folder a save was last made in during this run,
// with its file name kept; any other proposed path stays. After a save
// dialog, TRV_GuiRememberSaveFolder keeps the chosen file's folder (an empty
// choice changes nothing).
QString TRV_GuiSaveStartPath(const QString& proposed);
void TRV_GuiRememberSaveFolder(const QString& chosen);
// The chosen path in UTF-8, normalised (repeated and trailing separators
// folded); empty when it is empty or too long.
QString TRV_GuiNormalizeChosenPath(const QString& chosen);
