// TRV_HbkReportTargets: where the report files of one run of the
// command-line utility go. Every report option of the command line
// ("-save_text_report", "-save_csv_report" ...) writes its own file; this
// class builds each file's name (a generated name for a directory or an
// empty value; in a batch the input's name added to a fixed name; ".zip"
// with "-compress"), makes sure no file written earlier in the same process
// is written over, and tells the user in one plain line when a report
// cannot be saved. Used by the analysis runners on the main
// thread; the names written live as long as the process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "containers/TRV_List.h"

class TRV_HbkTool;

// One report option of a runner: its name, its report format and the
// longest value it takes.
struct TRV_HbkReportOption {
    const char* Name;
    uint32_t Format;
    uint32_t Capacity;
};

class TRV_HbkReportTargets {
public:
    // The file the option writes. batchInput is the name of the one input of
    // a batch entry ("" outside a batch). 0, with the failure line printed,
    // when no name can be built or the file cannot be created there.
    static int BuildTarget(TRV_HbkTool* tool, const TRV_HbkReportOption* option, const char* reportWord,
                           const std::string& batchInput, std::string* path, int* generated);

    // Remembers a file this process wrote, so that a later report of the
    // same run gets a name of its own.
    static void AddWritten(const std::string& path);

    // Prints "Cannot save the report to PATH: REASON". The reason is what
    // creating a file at the path gives now, else a full disk, else the
    // given one.
    static void PrintFailure(const std::string& path, const char* reason);
    // "No space left on device" when the file system that was to hold the
    // path has (next to) no room left, else "": the reason a write there
    // failed.
    static std::string FullDiskReason(const std::string& path);

    // The name of the one input directory of a batch entry, "" when the run
    // is no batch entry.
    static std::string BatchInputName(TRV_HbkTool* tool, TRV_List<uint32_t>* dirs, TRV_List<uint32_t>* files);

    // How a message names the report database: the file of an SQLite data
    // source, else the data source's name (never its password).
    static std::string DatabaseName(const std::string& dataSource);
};
