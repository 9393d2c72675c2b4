// The keyword vocabulary of command files, command-line options and
// reports: file attribute keywords, the compare flags of directory
// comparison, the action types of rule-based file organizing (keywords,
// descriptions and icons), and the names of report types and report
// states. Each keyword table is read in both directions: texts built from
// bits and bits parsed from texts. Free functions; thread-safe.
#pragma once

#include <cstdint>

// Compare flags of directory comparison.
constexpr uint32_t TRV_CMP_DIRS = 0x1;
constexpr uint32_t TRV_CMP_DEXT = 0x2;
constexpr uint32_t TRV_CMP_FEXT = 0x4;
constexpr uint32_t TRV_CMP_SIZE = 0x8;
constexpr uint32_t TRV_CMP_ATTRS = 0x10;
constexpr uint32_t TRV_CMP_CDATE = 0x20;
constexpr uint32_t TRV_CMP_MDATE = 0x40;
constexpr uint32_t TRV_CMP_DIRCD = 0x80;
constexpr uint32_t TRV_CMP_DIRMD = 0x100;
constexpr uint32_t TRV_CMP_OWNER = 0x200;
constexpr uint32_t TRV_CMP_DATA = 0x400;
constexpr uint32_t TRV_CMP_RDIRS = 0x800;
constexpr uint32_t TRV_CMP_FAERRS = 0x1000;
constexpr uint32_t TRV_CMP_DAERRS = 0x2000;
constexpr uint32_t TRV_CMP_ALL = 0xFFFFFFFF;  // the keyword "ALL" when parsing

// The attribute bit of an unknown keyword.
constexpr uint32_t TRV_INVALID_FILE_ATTRIBUTE = 0xFFFFFFFF;

// Tokens of the parsers are judged by their first 16 characters.
constexpr uint32_t TRV_KEYWORD_TOKEN_LENGTH = 16;

// The keywords of the set bits in table order ("DIRECTORY SYSTEM HIDDEN
// READONLY ARCHIVE ENCRYPTED COMPRESSED NORMAL OFFLINE REPARSE-POINT
// SPARSE-FILE TEMPORARY"; "DIRS DEXT FEXT SIZE ATTRS CDATE MDATE DIRCD
// DIRMD OWNER DATA RDIRS FAERRS DAERRS"), separated by one blank. Bits
// without a keyword are ignored; a keyword that does not fit whole is left
// out. 1; 0 only without a buffer.
int TRV_BuildFileAttributesString(uint32_t bits, char* buffer, uint32_t length);
int TRV_BuildCmpFlagsString(uint32_t bits, char* buffer, uint32_t length);

// The bit of one attribute keyword, compared exactly (case matters);
// TRV_INVALID_FILE_ATTRIBUTE for an unknown keyword.
uint32_t TRV_GetFileAttrubute(const char* keyword);
// The bit of one compare keyword ("ALL" gives 0xFFFFFFFF) into *bits; 0 for
// an unknown keyword (*bits unchanged).
int TRV_GetCmpFlag(const char* keyword, uint32_t* bits);

// Parse a blank-separated keyword text, each token cut to its first 16
// characters, and OR the bits: 1 with the OR in *bits (0 for an empty
// text); at the first unknown token "Invalid file attribute - %s" or
// "Invalid compare flag - %s" (with the cut token) goes into the error
// buffer, *bits stays unchanged and 0 is given.
int TRV_GetFileAttributes(const char* text, uint32_t* bits, char* error, uint32_t errorLength);
int TRV_GetCmpFlags(const char* text, uint32_t* bits, char* error, uint32_t errorLength);

// File organizing action types 0-7: "COPY-TO", "MOVE-TO", "DELETE",
// "EXECUTE", "MOVE-AND-LINK", "COMPRESS", "COMPRESSED-COPY",
// "COMPRESSED-MOVE"; "INV" for any other type.
const char* TRV_GetHsmActionName(uint32_t type);
// The action's description with the value (target directory or command
// line) for "%s"; "Invalid HSM Action Type - %lu" with the type for other
// types. 1 for every type; 0 only without a buffer or when the text was
// cut.
int TRV_BuildHsmActionDescr(uint32_t type, const char* value, char* buffer, uint32_t length);
// The action's icon resource; ":/images/organize_16px.png" for other types.
const char* TRV_GetHsmActionIcon(uint32_t type);
// 1 when the action needs a value (all but DELETE and COMPRESS; other
// types included).
int TRV_IsHsmActionValueRequired(uint32_t type);

// Report types 201-214 ("Duplicate Files" ... "Directory Comparison") and
// report states 0-3 ("Loading", "Ready", "Warning", "Error"); "Unknown" for
// any other value.
const char* TRV_HbkGetReportTypeDescr(uint32_t type);
const char* TRV_HbkGetReportStatusDescr(uint32_t status);

// Classification modes 0-36 by their display names ("File Extension",
// "File Type", ... "File Name Length"), used in category captions and chart
// titles; "Category" for a mode without a name.
const char* TRV_HbkGetClsModeDescription(uint32_t mode);
