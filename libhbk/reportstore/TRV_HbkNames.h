// The product's display vocabulary: names, labels and icons of command
// types, icons of report types, report states, task states and rule kinds,
// the chart kind of classification modes (their names are
// TRV_HbkGetClsModeDescription of common/TRV_HbkDescrTables.h), the titles
// and icons of the quick file filters, the titles of the top-files modes,
// the image preview test, and the texts of change-monitor changes and
// synchronization actions (the change and sync reports answer through
// these). Each maps a code to a constant text the caller must not free;
// no state, any thread.
//
// Icons name 16-pixel images of the GUI's resource folder ":/images/".
#pragma once

#include <cstdint>

const char* TRV_HbkGetCommandTypeName(uint32_t type);
const char* TRV_HbkGetCommandTypeDescr(uint32_t type);
const char* TRV_HbkGetCommandIcon(uint32_t type);
const char* TRV_HbkGetReportIcon(uint32_t reportType);
const char* TRV_HbkGetReportStatusIcon(uint32_t status);
const char* TRV_HbkGetTaskStatusIcon(uint32_t status);
const char* TRV_HbkGetSearchRuleIcon(uint32_t ruleKind);
// 1 for the modes whose categories are years, hours or week days, else 0.
uint32_t TRV_HbkGetClsModeChartType(uint32_t mode);
const char* TRV_GetFilterDescription(uint32_t filter);
const char* TRV_GetFilterIconName(uint32_t filter);
// "" for the modes without a title (0 and 1 among them).
const char* TRV_HbkGetTopFilesModeDescr(uint32_t mode);
// 1 when the file's extension is one of the previewable image types
// (letter case does not matter), else 0.
int TRV_IsImagePreviewSupported(const char* fileName);
// "Created", "Deleted", "Modified", "Renamed", "Renamed To", "Created and
// Deleted" (a new file gone before it could be read); "Invalid
// Change Type" otherwise.
const char* TRV_HbkGetChangeDescription(uint32_t changeType);
// The text of a synchronization action type; for types 1 and 2 the target's
// existence chooses "Create" or "Update".
const char* TRV_HbkGetSyncActionDescription(uint32_t actionType, int targetExists);
