/*
 * Recognises generated report files by the shape of their names and applies a limit on the number
 * of files to a report directory. PrefixLength does the parsing, working from the end of the name
 * towards the front, and both the name test and the prefix getter rest on it. Pruning takes one
 * report's file name, derives directory, extension and prefix from it, and works on a file list of
 * that directory.
 */
#include "reportstore/TRV_ReportFilePattern.h"

#include "core/TRV_Types.h"
#include "fs/TRV_FileList.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"

#include <cctype>
#include <cstring>

namespace {

// The spaces belong to the match, so "MyReport " or "Reports " does not count.
constexpr const char* kReportWord = " Report ";

// The bounds are checked first, so callers may ask beyond the end. The cast is needed because
// isdigit is undefined for negative char values.
int IsDigits(const std::string& text, size_t position, size_t count)
{
    if (position + count > text.size())
        return 0;
    for (size_t i = 0; i < count; ++i) {
        if (!isdigit(static_cast<unsigned char>(text[position + i])))
            return 0;
    }
    return 1;
}

int IsLetters(const std::string& text, size_t position, size_t count)
{
    if (position + count > text.size())
        return 0;
    for (size_t i = 0; i < count; ++i) {
        if (!isalpha(static_cast<unsigned char>(text[position + i])))
            return 0;
    }
    return 1;
}

// The length of the "<product> <kind> Report " part when the name has the
// generated form, else 0. The tail is "DD-MON-YYYY HHMMSS", an optional
// "_N" (1 to 2 digits), "." and the extension.
size_t PrefixLength(const std::string& name, std::string* extension)
{
    size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot + 1 >= name.size())
        return 0;
    std::string stem = name.substr(0, dot);
    size_t suffix = stem.rfind('_');
    // Only one or two digits are cut off: "..._12" loses its suffix, while "..._123" keeps it and
    // then fails the stamp check.
    if (suffix != std::string::npos && suffix + 1 < stem.size() && stem.size() - suffix - 1 <= 2 &&
        IsDigits(stem, suffix + 1, stem.size() - suffix - 1))
        stem.resize(suffix);
    constexpr size_t kStamp = 18;  // "DD-MON-YYYY HHMMSS"
    if (stem.size() <= kStamp)
        return 0;
    size_t stamp = stem.size() - kStamp;
    // Checks the shape only, not the calendar: "99-XYZ-0000 999999" passes.
    if (!IsDigits(stem, stamp, 2) || stem[stamp + 2] != '-' || !IsLetters(stem, stamp + 3, 3) ||
        stem[stamp + 6] != '-' || !IsDigits(stem, stamp + 7, 4) || stem[stamp + 11] != ' ' ||
        !IsDigits(stem, stamp + 12, 6))
        return 0;
    // For "Server Backup Report 05-JAN-2024 101500" the stem has 39 characters, so stamp is 21 and
    // " Report " must start at 13.
    size_t word = strlen(kReportWord);
    // At least "<product> <kind>" before " Report ".
    if (stamp < word + 3 || stem.compare(stamp - word, word, kReportWord) != 0)
        return 0;
    // The first space must come before " Report ", which forces at least two words there: 6 is
    // below 13 in the example.
    if (stem.find(' ') >= stamp - word)
        return 0;
    if (extension)
        *extension = name.substr(dot + 1);
    return stamp;
}

}  // namespace

int TRV_IsGeneratedReportFileName(const char* name, const char* extension, const char* prefix)
{
    if (!name || !*name || strchr(name, '/'))
        return 0;
    std::string text = name;
    std::string ext;
    size_t length = PrefixLength(text, &ext);
    if (!length)
        return 0;
    // A null or empty extension accepts any; otherwise case matters.
    if (extension && *extension && ext != extension)
        return 0;
    // The prefix must be the whole part up to the stamp, trailing space included. Null accepts
    // any, but an empty one matches nothing.
    if (prefix && text.compare(0, length, prefix) != 0)
        return 0;
    if (prefix && strlen(prefix) != length)
        return 0;
    return 1;
}

std::string TRV_GetGeneratedReportPrefix(const char* name)
{
    if (!name || strchr(name, '/'))
        return std::string();
    std::string text = name;
    size_t length = PrefixLength(text, nullptr);
    return length ? text.substr(0, length) : std::string();
}

int TRV_PruneGeneratedReportFiles(const char* fileName, uint32_t limit)
{
    if (limit == TRV_INFINITE)
        return 1;
    char directory[TRV_MAX_PATH];
    if (!TRV_GetDirName(fileName, directory, sizeof(directory)) || !directory[0] || !TRV_IsDirExists(directory))
        return 0;
    const char* extension = TRV_GetExtension(fileName);
    const std::string prefix = TRV_GetGeneratedReportPrefix(TRV_GetFileName(fileName));
    // A name without the generated form is no error: nothing is pruned.
    if (!extension || prefix.empty())
        return 1;
    const std::string mask = std::string("*.") + extension;
    TRV_FileList files;
    if (!files.Update(directory, mask.c_str()))
        return 0;
    const std::string ext = extension;
    files.RemoveFilesIf([&](const char* name) {
        return TRV_IsGeneratedReportFileName(name, ext.c_str(), prefix.c_str());
    });
    if (files.Count() <= limit)
        return 1;
    // The order decides what stays: the head of the list is taken out before DeleteFiles. With 12
    // entries and a limit of 10, the 2 with the oldest modification times remain in it.
    if (!files.Sort(TRV_FILE_SORT_MODIFIED, TRV_FILE_SORT_DESCENDING))
        return 0;
    files.RemoveFilesFromHead(limit);
    files.DeleteFiles();
    return 1;
}
