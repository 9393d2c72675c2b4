// What the network windows share to save a list of a network search: the
// proposed report file ("<user directory>/<base name> <date time>.<ext>",
// the system disk when the user directory is unknown) asked through the
// GUI prompt, and the save itself through the network reporter, confirmed
// with "Operation Successfully Completed". Free functions, GUI thread only.
#pragma once

#include <cstdint>
#include <functional>

class QWidget;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_NetEnumReporter;

// The date and time of a proposed file name: "YYYY-MM-DD hhmmss".
const char* TRV_NetReportTimeStamp(char* buffer, uint32_t size);
// 1 with the chosen, normalised path; 0 when the user cancelled.
int TRV_NetGetReportFileName(QWidget* parent, const char* caption, const char* baseName, const char* extension,
                             const char* filter, char* path, uint32_t size);
// Asks for the file, then calls write with a reporter of the product and the
// path; confirms a written file. 1 when written.
int TRV_NetSaveReport(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, const char* caption,
                      const char* baseName, const char* extension, const char* filter,
                      const std::function<int(TRV_NetEnumReporter*, const char*)>& write);
