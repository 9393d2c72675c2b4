/*
 * Turns a finished action into one line of the sync log, as aligned text or as CSV. Init passes
 * the directory and options to the base class TRV_RunLog; AddAction then picks a builder by format
 * and hands the line to AddLine. Both builders take their wording and columns from one table, and
 * return an empty string for a type it lacks.
 */
#include "rts/TRV_RtsLog.h"

#include <cinttypes>
#include <cstdio>

#include "core/TRV_Reporter.h"
#include "rts/TRV_RtsAction.h"
#include "settings/TRV_RtsOperation.h"
#include "text/TRV_CsvEscape.h"
#include "text/TRV_String.h"

namespace {

constexpr uint32_t kRtsFlushLines = 5000;

// Tells the builders what a type shows: a file size, a duration and rate, and a source name before
// the destination.
struct RtsActionWords {
    const char* Word;
    int Size;
    int Timing;
    int TwoNames;
};

const RtsActionWords* RtsWords(uint32_t type)
{
    // Indexed by type minus 1, so the rows must keep the order of the action type constants: type
    // 2 reads the second row, Rename File. Types 0 and the cleared value give nullptr.
    static constexpr RtsActionWords kWords[] = {{"Copy File", 1, 1, 1},        {"Rename File", 1, 0, 1},
                                                {"Delete File", 1, 0, 0},      {"Create Directory", 0, 0, 0},
                                                {"Rename Directory", 0, 0, 1}, {"Delete Directory", 0, 0, 0}};
    return type >= 1 && type <= 6 ? &kWords[type - 1] : nullptr;
}

}  // namespace

TRV_RtsLog::TRV_RtsLog() : TRV_RunLog("TRV_RtsLog", kRtsFlushLines) {}

int TRV_RtsLog::Init(TRV_HbkConfigUser*, const TRV_RtsOperation* operation)
{
    // The operation is read without a check, so it must not be null.
    return Prepare(operation->GetSyncLogDirectory(), operation->GetSyncLogOptions(), "harbrook_rtsync_actions",
                   "The specified sync log directory does not exist - %s");
}

const char* TRV_RtsLog::GetStatusWord(uint32_t status)
{
    switch (status) {
    case 0:
        return "ERROR";
    case 1:
        // This is the word a completed action carries in the log.
        return "READY";
    case 10:
        return "IDLE";
    case 14:
        return "PENDING";
    default:
        return "INV";
    }
}

std::string TRV_RtsLog::BuildActionStringText(const TRV_RtsAction* action)
{
    const RtsActionWords* words = RtsWords(action->ActionType);
    if (!words)
        return std::string();
    char buffer[512];
    // The number is padded with zeros to eight digits: 42 becomes 00000042.
    snprintf(buffer, sizeof(buffer), "%.8" PRIu32 " %s %s %-8s %-18s ", action->ActionId, DateText("/").c_str(),
             TimeText().c_str(), GetStatusWord(action->ActionStatus), words->Word);
    std::string line = buffer;
    // Columns that do not apply keep this word, so the names start at the same place in the line.
    char size[64] = "NA";
    char time[64] = "NA";
    char rate[64] = "NA";
    if (words->Size)
        TRV_FormatSize(action->FileSize, size, sizeof(size));
    if (words->Timing) {
        snprintf(time, sizeof(time), "%.2f Sec", action->ProcessTime);
        snprintf(rate, sizeof(rate), "%.2f MB/Sec", action->TransferRate);
    }
    snprintf(buffer, sizeof(buffer), "%-12s %-12s %-14s ", size, time, rate);
    line += buffer;
    // Paths are appended to the string instead of going through the fixed buffer, so long ones are
    // not cut off.
    if (words->TwoNames)
        line += action->SourceName + " --> ";
    line += action->DestName;
    return line;
}

std::string TRV_RtsLog::BuildActionStringCsv(const TRV_RtsAction* action)
{
    const RtsActionWords* words = RtsWords(action->ActionType);
    if (!words)
        return std::string();
    // Fields are separated by a comma and a space; a field that holds a
    // comma, a quote or a line break is quoted.
    std::string line = std::to_string(action->ActionId);
    auto add = [&line](const std::string& field) {
        line += ", ";
        TRV_CsvAppend(line, field.c_str());
    };
    add(DateText("/") + " " + TimeText());
    add(GetStatusWord(action->ActionStatus));
    add(words->Word);
    char number[64];
    add(words->Size ? std::to_string(action->FileSize) : "NA");
    if (words->Timing) {
        snprintf(number, sizeof(number), "%.3f", action->ProcessTime);
        add(number);
        snprintf(number, sizeof(number), "%.3f", action->TransferRate);
        add(number);
    } else {
        // Placeholders keep seven fields ahead of the names. A copy has nine fields in all and a
        // delete eight, so the destination is best read as the last field.
        add("NA");
        add("NA");
    }
    if (words->TwoNames)
        add(action->SourceName);
    add(action->DestName);
    return line;
}

int TRV_RtsLog::AddAction(const TRV_RtsAction* action)
{
    std::string line;
    switch (GetFormat()) {
    case TRV_RUN_LOG_TEXT:
        line = BuildActionStringText(action);
        break;
    case TRV_RUN_LOG_CSV:
        line = BuildActionStringCsv(action);
        break;
    default:
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_RtsLog::AddAction: invalid log format - %" PRIu32, GetFormat());
        return 0;
    }
    // An empty line means the action's type has no row in the table; nothing is logged then.
    if (line.empty()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_RtsLog::AddAction: BuildActionString(%" PRIu32 ") internal error", GetFormat());
        return 0;
    }
    return AddLine(std::move(line));
}
