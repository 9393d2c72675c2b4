// Recognises the names of report files the product generates for exports
// ("<product> <kind> Report <DD-MON-YYYY> <HHMMSS>[_N].<ext>", e.g.
// "Harbrook Disk Space Analysis Report 17-DEC-2026 013045_2.csv"), so that
// pruning old reports only ever deletes files of that form. Free functions,
// any thread.
#pragma once

#include <cstdint>
#include <string>

// 1 when the name (no directory) has the generated form with that
// extension (compared exactly; null or "" accepts any) and, when prefix is
// not null, starts with exactly that prefix ("<product> <kind> Report ").
int TRV_IsGeneratedReportFileName(const char* name, const char* extension, const char* prefix = nullptr);

// The "<product> <kind> Report " part of a generated name; "" when the name
// does not have the generated form.
std::string TRV_GetGeneratedReportPrefix(const char* name);

// Keeps at most limit generated report files of fileName's series (same
// directory, extension and prefix), deleting the oldest by modification
// time; TRV_INFINITE keeps all. A name the user chose is not one of a
// series: nothing beside it is pruned. 0 when the directory cannot be read.
int TRV_PruneGeneratedReportFiles(const char* fileName, uint32_t limit);
