// What the change-list windows of the compare and integrity reports share
// for their "Save" menu: the save-file question with the proposed name in
// the user's folder, the progress dialog over a started reporter, and the
// checks before a report goes into the report database (export on, data
// source connected, report not stored yet), each refusal in a message box.
// The reporters themselves are the engines'. GUI thread only.
#pragma once

#include <string>

class QWidget;
class TRV_HbkConfigUser;
class TRV_HbkReport;
class TRV_SqlManager;

// Asks for the file: proposes "<user folder>/<baseName> <date time>.<ext>"
// (the system disk when there is no user folder). The normalised path, or
// empty when the user chose none.
std::string TRV_AskExportFile(QWidget* parent, const char* baseName, const char* caption, const char* extension,
                              const char* filter);

// Connects the manager to the user's report database and makes sure the
// report is not in it yet. 1 when the report may be stored.
int TRV_PrepareReportStore(QWidget* parent, TRV_SqlManager* sql, const TRV_HbkConfigUser* userConfig,
                           const TRV_HbkReport* report);

// The plural suffix of a count: "s", empty for 1.
const char* TRV_PluralSuffix(unsigned long count);
