// The report vocabulary shared by the engines, the report manager, the
// server and the clients: the report type and format codes beyond those of
// the report header and the report actions, the extension of each format,
// the name of an exported report file when the user gives only a
// directory, and the type of a native report file. Plain functions without
// state; any thread may call them.
//
// Report type codes (reports/TRV_ReportKinds.h, with a row for each) and
// the classes behind them: 201 TRV_DupReport, 202 TRV_SizeReport, 203 TRV_ClsReport,
// 204 TRV_MonReport, 205 TRV_SyncReport, 206 TRV_HsmReport, 207
// TRV_HashReport, 208 TRV_SearchReport, 209 TRV_FimReport, 210 and 211
// none, 212 TRV_ClupReport, 213 TRV_PerfReport, 214 TRV_CmpReport, 215
// TRV_PZipReport, 216 TRV_SDupReport, 217 TRV_DelReport. The report manager
// creates the classes registered with it (TRV_HbkReportRegistry.h): those
// of 201-209, 214 and 217, each registered by its own engine.
//
// Native report file (".qrp"): configuration objects in a line store
// (TRV_StringStor); the first is the report's state object and always
// holds the 32-bit field "FileType" with the report type code.
#pragma once

#include <cstdint>

#include "reports/TRV_HbkReportInfo.h"
#include "reports/TRV_ReportFormats.h"
#include "settings/actions/TRV_ReportAction.h"

// The state object's field holding the report type.
constexpr const char* TRV_REPORT_FILE_TYPE_KEY = "FileType";

// The extension (without the dot) of the files of a format whose row has
// TRV_RF_FILE (reports/TRV_ReportFormats.h): "html", "txt", "csv", "qrp",
// "xml", "pdf", "xlsx" for 0, 1, 2, 3, 5, 6, 16; the empty text for every
// other code (4, 7, 8, 15, 21 among them). Never null.
const char* TRV_HbkGetReportFileExt(uint32_t format);

// Reads "FileType" from the first configuration object of a native report
// file into *reportType. 0 when the file cannot be opened, its first object
// cannot be read (damaged file, no message), it has no "FileType" or the
// file cannot be closed.
int TRV_HbkGetReportType(const char* fileName, uint32_t* reportType);

// The file an export of a format goes to. A target that is given and is not
// an existing directory is the file itself (normalised; *generated 0).
// Otherwise the file is generated in the target directory, or without a
// target in the user's home directory (else "/"): "Harbrook <title> Report
// <DD-Mon-YYYY> <HHMMSS>.<ext>", or with "_2" ... "_99" before the
// extension when that name is taken (*generated 1). Extensions are those of
// the rows with TRV_RF_NAMED: those of TRV_HbkGetReportFileExt, and 7 and 8
// give "txt" and 21 "json"; the codes 4, 15 and the unlisted ones are
// refused. 0 also when every candidate
// name exists.
int TRV_HbkBuildReportFileName(uint32_t format, const char* title, const char* target, int* generated,
                               char* buffer, uint32_t length);
