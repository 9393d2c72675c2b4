/*
 * Maps numeric codes to constant display texts and icon paths. Sparse codes go through code and
 * text tables that one linear search, Lookup, reads, while the quick filters use the code directly
 * as an array index. Command types and report types are delegated to TRV_CommandInfo and the
 * report kind registry, so their texts are not kept here. The fallback for an unknown code is
 * chosen per function: a generic icon, an empty text or an "Invalid ..." text. Tables and
 * functions share no changing state, so calls need no order.
 */
#include "reportstore/TRV_HbkNames.h"

#include <cstring>

#include "commands/TRV_CommandInfo.h"
#include "fs/TRV_Path.h"
#include "reports/TRV_ReportKinds.h"

namespace {

// One row of a lookup table. The code is stored in the row, so rows may stand in any order and
// gaps between codes are harmless.
struct CodeText {
    uint32_t Code;
    const char* Text;
};

// Returns the text of the first row whose code matches, so a second row with the same code would
// never be reached. The table is taken by reference to keep its length N, which saves the callers
// a count or an end marker. A code without a row gets the text passed as other.
template <size_t N>
const char* Lookup(const CodeText (&table)[N], uint32_t code, const char* other)
{
    for (const CodeText& entry : table) {
        if (entry.Code == code)
            return entry.Text;
    }
    return other;
}

// The fallback for report types and task states. It is a different image from error_16px.png,
// which unknown report states get.
constexpr const char* kErrorsIcon = ":/images/errors_16px.png";

// Any state above 2 has no row and gets the error icon from TRV_HbkGetReportStatusIcon.
constexpr CodeText kReportStatusIcons[] = {
    {0, ":/images/idle_16px.png"}, {1, ":/images/ready_16px.png"}, {2, ":/images/warning_16px.png"}};

// States 0 and 24 share the error icon and 22 and 23 the warning icon. A code in a gap, such as
// 13, falls back to kErrorsIcon.
constexpr CodeText kTaskStatusIcons[] = {
    {0, ":/images/error_16px.png"},       {24, ":/images/error_16px.png"}, {1, ":/images/ready_16px.png"},
    {10, ":/images/idle_16px.png"},       {11, ":/images/gar_16px.png"},   {12, ":/images/pause_16px.png"},
    {14, ":/images/bar_16px.png"},        {17, ":/images/led_orange_16px.png"},
    {22, ":/images/warning_16px.png"},    {23, ":/images/warning_16px.png"},
};

// Rows are grouped by icon rather than by number, which Lookup allows. Rule kinds without a row,
// such as 2 or 19, get the plain file icon.
constexpr CodeText kRuleIcons[] = {
    {0, ":/images/filter_all_16px.png"}, {1, ":/images/name_16px.png"},     {3, ":/images/folder_16px.png"},
    {6, ":/images/extension_16px.png"},  {7, ":/images/size_16px.png"},     {8, ":/images/time_16px.png"},
    {9, ":/images/time_16px.png"},       {10, ":/images/time_16px.png"},    {30, ":/images/time_16px.png"},
    {31, ":/images/time_16px.png"},      {32, ":/images/time_16px.png"},    {11, ":/images/file_attr_16px.png"},
    {12, ":/images/find_bin_16px.png"},  {13, ":/images/find_text_16px.png"}, {14, ":/images/plugin_16px.png"},
    {15, ":/images/date_16px.png"},      {16, ":/images/date_16px.png"},    {17, ":/images/date_16px.png"},
    {38, ":/images/date_16px.png"},      {39, ":/images/date_16px.png"},    {40, ":/images/date_16px.png"},
    {18, ":/images/image_16px.png"},     {21, ":/images/user_16px.png"},    {34, ":/images/user_16px.png"},
    {36, ":/images/user_16px.png"},      {37, ":/images/user_16px.png"},    {22, ":/images/length_16px.png"},
    {23, ":/images/length_16px.png"},    {24, ":/images/length_16px.png"},  {42, ":/images/length_16px.png"},
    {25, ":/images/file_action_16px.png"}, {26, ":/images/file_inf_16px.png"}, {28, ":/images/depth_16px.png"},
    {29, ":/images/file_all_16px.png"},  {33, ":/images/select_16px.png"},  {35, ":/images/options_16px.png"},
};

constexpr uint32_t kYearHourWeekModes[] = {18, 19, 20, 22, 23, 24, 31, 32, 33};

// Title and icon of a quick filter. There is no code field, because the position in kFilters is
// the code.
struct Filter {
    const char* Title;
    const char* Icon;
};
// The index is the filter code: 0 is the first row and 21 the last. A new row belongs at the end,
// since one inserted in the middle would give every later filter the title and icon of its
// neighbour.
constexpr Filter kFilters[] = {
    {"All Types of Files", ":/images/filter_all_16px.png"},
    {"Documents, Presentations and Help Files", ":/images/file_pdf_16px.png"},
    {"Archives, Backup and Disk Image Files", ":/images/gzip_file_16px.png"},
    {"Images, Graphics and Picture Files", ":/images/image_16px.png"},
    {"Music, Sound and Audio Files", ":/images/music_16px.png"},
    {"Video and Movie Files", ":/images/video_16px.png"},
    {"Files Created During This Week", ":/images/date_16px.png"},
    {"Files Created During This Month", ":/images/date_16px.png"},
    {"Files Created During This Year", ":/images/date_16px.png"},
    {"Files Modified During This Week", ":/images/time_16px.png"},
    {"Files Modified During This Month", ":/images/time_16px.png"},
    {"Files Modified During This Year", ":/images/time_16px.png"},
    {"Files Accessed More Than 1 Year Ago", ":/images/year_16px.png"},
    {"Files Accessed More Than 3 Years Ago", ":/images/year_16px.png"},
    {"Files Accessed More Than 5 Years Ago", ":/images/year_16px.png"},
    {"Files Created Today", ":/images/date_16px.png"},
    {"Files Modified Today", ":/images/time_16px.png"},
    {"Files Accessed Today", ":/images/year_16px.png"},
    {"Files With Long File Names", ":/images/top_files_16px.png"},
    {"Large Files Created Long Time Ago", ":/images/select_16px.png"},
    {"Large Files Modified Long Time Ago", ":/images/select_16px.png"},
    {"Large Files Accessed Long Time Ago", ":/images/select_16px.png"},
};
// Has the same title as filter 0 but another icon, so only the icon shows that a code was out of
// range.
constexpr Filter kOtherFilter = {"All Types of Files", ":/images/harbrook_16px.png"};

// The row count comes from the array itself, so a row added to kFilters is reachable at once. The
// code is unsigned, so one upper bound is enough: 21 gives the last row, 22 gives kOtherFilter,
// and so does a -1 converted by a caller.
const Filter& FilterOf(uint32_t filter)
{
    return filter < sizeof(kFilters) / sizeof(kFilters[0]) ? kFilters[filter] : kOtherFilter;
}

constexpr CodeText kTopFilesModes[] = {
    {2, "Files Created or Modified Today"},      {3, "Files Created or Modified This Week"},
    {4, "Files Created or Modified This Month"}, {5, "Files Created or Modified This Year"},
    {6, "Files Accessed More Than 1 Year Ago"},  {7, "Files Accessed More Than 3 Years Ago"},
    {8, "Files Accessed More Than 5 Years Ago"}, {9, "Images, Graphics and Picture Files"},
    {10, "Documents, Books and Help Files"},     {11, "Music, Audio and Sound Files"},
    {12, "Movies, Clips and Video Files"},       {13, "Archives, Packages and Backup Files"},
};

// Entries must be in capitals, because the extension is converted to capitals before the exact
// comparison.
constexpr const char* kImageTypes[] = {"JPG", "JPEG", "PNG", "GIF", "BMP", "TIF",
                                       "TIFF", "PBM", "PGM", "PPM", "XBM", "XPM"};
// The length of the longest entry above ("JPEG", "TIFF"). It sizes the conversion buffer and
// rejects longer extensions early, so a longer type added to the list is never matched until this
// value grows with it.
constexpr size_t kLongestImageType = 4;

constexpr CodeText kChanges[] = {{0, "Created"},    {1, "Deleted"},    {2, "Modified"},
                                  {3, "Renamed"},    {4, "Renamed To"}, {5, "Created and Deleted"}};

// A synchronization action with its text for a missing target (Create) and for an existing one
// (Update).
struct SyncAction {
    uint32_t Type;
    const char* Create;
    const char* Update;
};
// Only types 1 and 2 have two different texts; the other rows repeat one text so that the choice
// needs no special case. Type 7 has no row and reads as invalid.
constexpr SyncAction kSyncActions[] = {
    {0, "Cancel Action", "Cancel Action"},
    {1, "Create Destination File", "Update Destination File"},
    {2, "Create Source File", "Update Source File"},
    {3, "Create Source Directory", "Create Source Directory"},
    {4, "Create Destination Directory", "Create Destination Directory"},
    {5, "Delete Source File", "Delete Source File"},
    {6, "Delete Destination File", "Delete Destination File"},
    {8, "Delete Destination Directory", "Delete Destination Directory"},
};

}  // namespace

// The names and icon of a command type are its operation kind's.
const char* TRV_HbkGetCommandTypeName(uint32_t type)
{
    return TRV_CommandInfo::GetTypeDescrShort(type);
}

const char* TRV_HbkGetCommandTypeDescr(uint32_t type)
{
    return TRV_CommandInfo::GetTypeDescr(type);
}

const char* TRV_HbkGetCommandIcon(uint32_t type)
{
    return TRV_CommandInfo::GetIconName(type);
}

const char* TRV_HbkGetReportIcon(uint32_t reportType)
{
    const TRV_ReportKind* kind = TRV_FindReportKind(reportType);
    // Covers both a report type that is not registered and a registered kind that has no icon.
    return kind && kind->Icon ? kind->Icon : kErrorsIcon;
}

const char* TRV_HbkGetReportStatusIcon(uint32_t status)
{
    return Lookup(kReportStatusIcons, status, ":/images/error_16px.png");
}

const char* TRV_HbkGetTaskStatusIcon(uint32_t status)
{
    return Lookup(kTaskStatusIcons, status, kErrorsIcon);
}

const char* TRV_HbkGetSearchRuleIcon(uint32_t ruleKind)
{
    return Lookup(kRuleIcons, ruleKind, ":/images/file_16px.png");
}

uint32_t TRV_HbkGetClsModeChartType(uint32_t mode)
{
    for (uint32_t chartMode : kYearHourWeekModes) {
        if (chartMode == mode)
            return 1;
    }
    return 0;
}

const char* TRV_GetFilterDescription(uint32_t filter)
{
    return FilterOf(filter).Title;
}

const char* TRV_GetFilterIconName(uint32_t filter)
{
    return FilterOf(filter).Icon;
}

const char* TRV_HbkGetTopFilesModeDescr(uint32_t mode)
{
    return Lookup(kTopFilesModes, mode, "");
}

int TRV_IsImagePreviewSupported(const char* fileName)
{
    const char* extension = fileName ? TRV_GetExtension(fileName) : nullptr;
    // The length test must come before the copy below, which has no bound of its own. It also
    // turns away a null name and a file without an extension.
    if (!extension || !*extension || strlen(extension) > kLongestImageType)
        return 0;
    // Zero-filled and one byte longer than the longest type, so the text stays terminated even
    // after four copied characters.
    char upper[kLongestImageType + 1] = {};
    // Changes only the ASCII letters a to z, so the result does not depend on the locale: "jpeg"
    // becomes "JPEG" and matches, while other bytes are copied as they are.
    for (size_t i = 0; extension[i]; ++i)
        upper[i] = extension[i] >= 'a' && extension[i] <= 'z' ? static_cast<char>(extension[i] - 'a' + 'A')
                                                              : extension[i];
    for (const char* type : kImageTypes) {
        if (strcmp(upper, type) == 0)
            return 1;
    }
    return 0;
}

const char* TRV_HbkGetChangeDescription(uint32_t changeType)
{
    return Lookup(kChanges, changeType, "Invalid Change Type");
}

// Any nonzero targetExists selects the update text. Type 1 with 0 gives "Create Destination File"
// and with 1 "Update Destination File"; for type 5 both give "Delete Source File".
const char* TRV_HbkGetSyncActionDescription(uint32_t actionType, int targetExists)
{
    for (const SyncAction& action : kSyncActions) {
        if (action.Type == actionType)
            return targetExists ? action.Update : action.Create;
    }
    return "Invalid Action Type";
}
