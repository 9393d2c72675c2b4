#include "help/TRV_HbkUsage.h"

#include <cstddef>
#include <cstdint>

#include "tool/TRV_HbkCmd.h"

namespace {

// The inputs, with optional file lists (S1) and directories only (S4).
constexpr const char* kS1 = "-dir <Dir 1> [ ...  <Dir X> -file <File 1> ... <File X> ]";
constexpr const char* kS4 = "-dir <Dir 1> [ ...  <Dir X> ]";
// Threads the -workers text names.
constexpr long kDefaultWorkers = 1;

const char* const kDestLines[] = {
    "-dest <Destination Directory>\n\n",
};
const char* const kSourceDestLines[] = {
    "-source <Source Directory>\n\n",
    "-dest <Destination Directory>\n\n",
};
const char* const kMonitorLines[] = {
    "-dir <Input Directory 1> [ ... <Input Directory X> ]\n\n",
    "\tSpecifies the list of directories to process.\n\n",
    "-input_list <File Name>\n\n",
    "\tInstructs Harbrook to read input directories from a text file.\n",
    "\tThe text file should have one input directory per line.\n\n",
};
const char* const kExecuteLines[] = {
    "-execute <Command Name>\n\n",
    "\tSpecifies the name of the command to execute.\n\n",
};
const char* const kBatchExecuteLines[] = {
    "-batch_execute <Directory with XML command files.>\n\n",
    "\tSpecifies the directory containing XML command files to be executed.\n\n",
};
const char* const kInputsLines[] = {
    "-dir <Input Directory 1> [ ... <Input Directory X> ]\n\n",
    "\tSpecifies the list of disks, directories or network shares to process.\n\n",
    "-server <HostName1;HostName2;HostNameX>\n\n",
    "\tSpecifies the list of servers and/or NAS storage devices to process.\n",
    "\tThis option is available for file search, disk space analysis,\n",
    "\tfile classification and duplicate files detection operations.\n\n",
    "-network\n\n",
    "\tInstructs to process all network shares in all servers\n",
    "\tand/or NAS storage devices available on the network.\n",
    "\tThis option is available for file search, disk space analysis,\n",
    "\tfile classification and duplicate files detection operations.\n\n",
    "-file <Input File 1> [ ... <Input File X> ]\n\n",
    "\tSpecifies the list of files to process.\n\n",
    "-input_list <File Name>\n\n",
    "\tInstructs Harbrook to read input directories and files from a text file.\n",
    "\tThe text file should have one input file or directory per line.\n\n",
};
const char* const kOptionsStart = "\nOptions:\n\n";
const char* const kOption_0x20[] = {
    "-plugin <Classification Plugin Name>\n\n",
    "\tSpecifies the file classification plugin.\n\n",
};
const char* const kOption_0x4[] = {
    "-signature_type <MD5 | SHA1 | SHA256>\n\n",
    "\tSets the type of algorithm used to calculate signatures of files.\n",
    "\tBy default Harbrook uses the SHA256 algorithm.\n\n",
};
const char* const kOption_0x40[] = {
    "-overwrite_mode <OverwriteMode>\n\n",
    "\tSpecifies the file overwrite mode: overwrite, skip or new\n\n",
    "-verify\n\n",
    "\tInstructs Harbrook copy and move commands to verify each file after copy.\n\n",
};
const char* const kOption_0x800[] = {
    "-sync_mode <SD | SUD | SAD | STW | STA>\n\n",
    "\tSD - Sets the sync-destination file synchronization mode:\n\n",
    "\tAll changes made in the source directory will be propagated to destination.\n",
    "\tFiles deleted from the source directory will be deleted from destination.\n",
    "\tAll files changed or deleted in destination will be restored from source.\n",
    "\n",
    "\tSUD - Sets the update-destination file synchronization mode:\n\n",
    "\tNewly created and modified source files will be copied to destination.\n",
    "\tFiles deleted from the source directory will be deleted from destination.\n",
    "\tFiles deleted from the destination directory will be restored from source.\n",
    "\n",
    "\tSAD - Sets the accumulate-destination file synchronization mode:\n\n",
    "\tNewly created and modified source files will be copied to destination.\n",
    "\tFiles deleted from the destination directory will be restored from source.\n",
    "\tNewly created and modified destination files will be kept in place.\n",
    "\n",
    "\tSTW - Sets the two-way file synchronization mode:\n\n",
    "\tNewly created and modified files will be synchronized in both directions.\n",
    "\tFiles deleted from the source directory will be deleted from destination.\n",
    "\tFiles deleted from the destination directory will be restored from source.\n",
    "\n",
    "\tSTA - Sets the two-way accumulate file synchronization mode:\n\n",
    "\tNewly created and modified files will be updated in both directions.\n",
    "\tFiles deleted in one location will be restored from the second location.\n",
    "\tAfter finishing the synchronization process both locations will be identical.\n",
    "\n",
};
const char* const kOption_0x80[] = {
    "-retry_count <RetryCount>\n\n",
    "\tInstructs the Harbrook copy engine to retry failed copy operations.\n",
    "\tUse this option when copying data over an unreliable network\n",
    "\tconnection or when some source files may be locked during\n",
    "\tthe copy operation.\n\n",
    "-retry_delay <retry delay in seconds>\n\n",
    "\tSpecifies the time delay between copy retry operations.\n\n",
    "-max_pending_task <MaxPendingTask>\n\n",
    "\tSpecifies the maximum number of pending retry operations.\n\n",
};
const char* const kOption_0x400[] = {
    "-copy_dacl\n\n",
    "\tInstructs to copy files' access control lists (DACL).\n\n",
    "-copy_sacl\n\n",
    "\tInstructs to copy files' security control lists (SACL).\n\n",
    "-copy_owner\n\n",
    "\tInstructs to copy files' user/group information.\n\n",
    "-copy_time\n\n",
    "\tInstructs to copy files' last access/write/creation times.\n\n",
    "-copy_attr\n\n",
    "\tInstructs to copy files' read-only/system/hidden attributes.\n\n",
    "-copy_all\n\n",
    "\tInstructs to copy files' DACL, SACL, ownership, times and attributes.\n\n",
};
const char* const kOption_0x100[] = {
    "-wipe\n\n",
    "\tInstructs to delete operations to physically wipe data on the disk.\n\n",
    "-confirm\n\n",
    "\tExplicitly confirms delete operation.\n\n",
};
const char* const kOption_0x1[] = {
    "-save_html_report [ ReportFileName ]\n\n",
    "\tInstructs Harbrook to save a summary report and all\n",
    "\tresults to an HTML file. If no file name is specified,\n",
    "\tHarbrook will automatically generate a report file name\n",
    "\taccording to the following template: harbrook_[command]_[date]_[time].html\n\n",
    "-save_csv_report [ ReportFileName ]\n\n",
    "\tInstructs Harbrook to save a summary report and all\n",
    "\tresults to a CSV file. If no file name is specified,\n",
    "\tHarbrook will automatically generate a report file name\n",
    "\taccording to the following template: harbrook_[command]_[date]_[time].csv\n\n",
    "-save_text_report [ ReportFileName ]\n\n",
    "\tInstructs Harbrook to save a summary report and all\n",
    "\tresults to a text file. If no file name is specified,\n",
    "\tHarbrook will automatically generate a report file name\n",
    "\taccording to the following template: harbrook_[command]_[date]_[time].txt\n\n",
    "-save_xml_report [ ReportFileName ]\n\n",
    "\tInstructs Harbrook to save a summary report and all\n",
    "\tresults to an XML file. If no file name is specified,\n",
    "\tHarbrook will automatically generate a report file name\n",
    "\taccording to the following template: harbrook_[command]_[date]_[time].xml\n\n",
    "-save_report [ ReportFileName ]\n\n",
    "\tInstructs Harbrook to save results to the specified file.\n",
    "\tIf no file name is specified, Harbrook will automatically\n",
    "\tgenerate a report file name according to the following\n",
    "\ttemplate: harbrook_[command]_[date]_[time].qrp\n\n",
    "-save_to_database\n\n",
    "\tInstructs Harbrook to save results to an SQL database through\n",
    "\tthe ODBC data source specified in the 'Options' dialog.\n\n",
    "-title <Report Title>\n\n",
    "\tSets a custom report title.\n\n",
    "-label <Report Label>\n\n",
    "\tSets a custom report label.\n\n",
    "-levels <Max Levels>\n\n",
    "\tSets the maximum number of report levels.\n\n",
    "-files_per_class <Max Number of Files Per Class>\n\n",
    "\tSets the maximum number of files per class.\n\n",
    "-files_per_dir <Max Number of Files Per Directory>\n\n",
    "\tSets the maximum number of files per directory.\n\n",
    "-batch\n\n",
    "\tEnables the batch report generation mode.\n",
    "\tIn the batch mode Harbrook generates an individual report\n",
    "\tfile for each input disk, directory or network share.\n\n",
};
const char* const kOption_0x1000[] = {
    "-save_input_list [ FileName ]\n\n",
    "\tInstructs Harbrook to save all search results to a plain text file.\n",
    "\tThe results file exported in this format may be later used as an input\n",
    "\tfor other Harbrook commands such as classify, organize, analyze, copy,\n",
    "\tdelete, duplicates, etc. If no file name is specified, Harbrook will\n",
    "\tautomatically generate a file name according to the following\n",
    "\ttemplate: harbrook_search_[date]_[time].txt\n\n",
};
const char* const kOption_0x2[] = {
    "-file_scanner <sequential or parallel>\n\n",
    "\tSpecifies the file scanning mode: sequential or parallel.\n",
    "\tUse the parallel scanning mode when processing multiple input\n",
    "\tdirectories located on a RAID array or multiple disk drives.\n\n",
};
const char* const kOption_0x10[] = {
    "-workers <WorkingThreadCount>\n\n",
    "\tHarbrook is optimized for Multi-Core and Multi-CPU computers and\n",
    "\tcapable of parallelizing workload to an unlimited number of CPUs.\n",
    "\tBy default Harbrook processes files with %ld thread.\n\n",
};
const char* const kOption_0x200[] = {
    "-file_delay <delay in milliseconds>\n\n",
    "\tInstructs Harbrook to insert a delay of X ms.\n",
    "\tafter each processed file. Use this option when you need to\n",
    "\tslowly process data on a busy production system in order\n",
    "\tto minimize a potential performance degradation.\n\n",
    "-block_delay <delay in milliseconds>\n\n",
    "\tInstructs Harbrook to insert a delay of X ms.\n",
    "\tafter each data block. Use this option when you need to\n",
    "\tslowly process data on a busy production system in order\n",
    "\tto minimize a potential performance degradation.\n\n",
};
const char* const kOption_0x8[] = {
    "-exclude_dir <Exclude Directory 1> [ ... <Exclude Directory X> ]\n\n",
    "\tSpecifies the list of directories to be excluded from processing.\n\n",
};
const char* const kOptionsLast[] = {
    "-no_progress\n\n",
    "\tSuppress progress information.\n\n",
    "-v\n\n",
    "\tShows Harbrook's major version, minor version and revision.\n\n",
};
struct OptionBlock {
    uint32_t Bit;
    const char* const* Lines;
    size_t Count;
};
#define HBK_BLOCK(bit, lines) {bit, lines, sizeof(lines) / sizeof(lines[0])}
const OptionBlock kOptionBlocks[] = {
    HBK_BLOCK(0x20, kOption_0x20),
    HBK_BLOCK(0x4, kOption_0x4),
    HBK_BLOCK(0x40, kOption_0x40),
    HBK_BLOCK(0x800, kOption_0x800),
    HBK_BLOCK(0x80, kOption_0x80),
    HBK_BLOCK(0x400, kOption_0x400),
    HBK_BLOCK(0x100, kOption_0x100),
    HBK_BLOCK(0x1, kOption_0x1),
    HBK_BLOCK(0x1000, kOption_0x1000),
    HBK_BLOCK(0x2, kOption_0x2),
    HBK_BLOCK(0x10, kOption_0x10),
    HBK_BLOCK(0x200, kOption_0x200),
    HBK_BLOCK(0x8, kOption_0x8),
};
#undef HBK_BLOCK

template <size_t N>
void AddLines(TRV_HbkCmd* command, const char* const (&lines)[N])
{
    for (const char* line : lines)
        command->AddUsageLine("%s", line);
}

// What a usage block holds, by command id.
struct UsageRow {
    uint32_t Id;
    bool Inputs;
    bool Dest;
    const char* const* Extra;  // SD, MON, EXE or BEX lines
    size_t ExtraCount;
    uint32_t Options;
};

#define HBK_EXTRA(lines) lines, sizeof(lines) / sizeof(lines[0])
const UsageRow kUsageRows[] = {
    {0, true, false, nullptr, 0, 0x2B},     // classify
    {1, true, false, nullptr, 0, 0x20B},    // analyze
    {2, true, false, nullptr, 0, 0x21F},    // duplicates
    {33, true, false, nullptr, 0, 0x21A},   // attributes
    {35, false, false, nullptr, 0, 0x218},  // scopy
    {5, true, false, nullptr, 0, 0x1F},     // hash
    {3, true, false, nullptr, 0, 0x1E},     // fim_update
    {4, false, false, nullptr, 0, 0x11},    // fim_verify
    {6, false, false, HBK_EXTRA(kSourceDestLines), 0xE10},  // sync
    {7, true, true, nullptr, 0, 0x6D2},     // copy
    {8, true, true, nullptr, 0, 0x6D2},     // move
    {9, true, false, nullptr, 0, 0x112},    // delete
    {10, true, false, nullptr, 0, 0x101B},  // search
    {12, false, false, HBK_EXTRA(kMonitorLines), 0x1},     // monitor
    {13, false, false, HBK_EXTRA(kExecuteLines), 0x0},     // execute
    {49, false, false, HBK_EXTRA(kBatchExecuteLines), 0x0},  // batch_execute
};
#undef HBK_EXTRA

}  // namespace

void TRV_HbkUsage::BuildCommandSyntax(TRV_HbkCmd* command)
{
    if (!command)
        return;
    switch (command->GetId()) {
    case 0:   // classify
    case 1:   // analyze
    case 2:   // duplicates
    case 33:  // attributes
    case 5:   // hash
    case 9:   // delete
        command->SetSyntax("%s", kS1);
        break;
    case 35:  // scopy
        command->SetSyntax("%s -server <Harbrook Server> -dest <Destination Directory>", kS4);
        break;
    case 39:
        command->SetSyntax("-dir <Test Directory>");
        break;
    case 3:
        command->SetSyntax("<FIM Command Name> %s", kS1);
        break;
    case 4:
        command->SetSyntax("<FIM Command Name>");
        break;
    case 6:
        command->SetSyntax("-source <Source Directory> -dest <Destination Directory>");
        break;
    case 7:  // copy
    case 8:  // move
        command->SetSyntax("%s -dest <Destination Directory>", kS1);
        break;
    case 10:
        command->SetSyntax("-rules <XML Rules> %s", kS1);
        break;
    case 12:
        command->SetSyntax("%s", kS4);
        break;
    case 13:
    case 30:
        command->SetSyntax("<Command Name>");
        break;
    case 14:
        command->SetSyntax("<Plugin Name> -xml <XML File Name>");
        break;
    case 15:
    case 16:
    case 17:
        command->SetSyntax("<Plugin File Name>");
        break;
    case 18:
        command->SetSyntax("<Plugin Name>");
        break;
    case 20:
    case 21:
    case 25:
    case 27:
        command->SetSyntax("-xml <XML File Name>");
        break;
    case 23:
        command->SetSyntax("<Command Name> -xml <XML File Name>");
        break;
    case 24:
        command->SetSyntax("-dest <Destination Directory>");
        break;
    case 28:
        command->SetSyntax("<Directory>");
        break;
    case 29:
        command->SetSyntax("<Command Name> -to <New Name>");
        break;
    case 34:
        command->SetSyntax("<QRP Report File Name>");
        break;
    case 32:
        command->SetSyntax("<XML Tests File Name> -setups <XML Setups FileName>");
        break;
    case 120:
    case 121:
    case 124:
        command->SetSyntax("<Periodic Job Name>");
        break;
    default:
        command->SetSyntax("%s", "");
        break;
    }
}

void TRV_HbkUsage::BuildCommandUsage(TRV_HbkCmd* command)
{
    if (!command)
        return;
    for (const UsageRow& row : kUsageRows) {
        if (row.Id != command->GetId())
            continue;
        command->AddUsageLine("%s", "\n\nParameters:\n\n");
        if (row.Inputs)
            AddInputsUsage(command);
        if (row.Dest)
            AddLines(command, kDestLines);
        for (size_t i = 0; i < row.ExtraCount; ++i)
            command->AddUsageLine("%s", row.Extra[i]);
        AddOptionsUsage(command, row.Options);
        return;
    }
}

void TRV_HbkUsage::AddInputsUsage(TRV_HbkCmd* command)
{
    AddLines(command, kInputsLines);
}

void TRV_HbkUsage::AddOptionsUsage(TRV_HbkCmd* command, uint32_t options)
{
    command->AddUsageLine("%s", kOptionsStart);
    for (const OptionBlock& block : kOptionBlocks) {
        if (!(options & block.Bit))
            continue;
        for (size_t i = 0; i < block.Count; ++i) {
            if (block.Bit == TRV_HBK_OPT_WORKERS)
                command->AddUsageLine(block.Lines[i], kDefaultWorkers);
            else
                command->AddUsageLine("%s", block.Lines[i]);
        }
    }
    AddLines(command, kOptionsLast);
}
