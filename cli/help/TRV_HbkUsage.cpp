/*
 * Builds a command's help from its row in the command table: the syntax line, then a block of
 * parameters followed by options. BuildCommandUsage turns the row's parameter bits into fixed
 * arrays of lines and hands the option bits to AddOptionsUsage, which walks one static list of
 * entries and adds those that Applies picks for the command's id and bits. Lines reach the command
 * through its printf-like AddUsageLine, as plain text unless the entry asks for a thread count or
 * a report word. The order of the tests and entries is the order of the printed help.
 */
#include "help/TRV_HbkUsage.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "process/TRV_CpuCount.h"
#include "runners/TRV_HbkRunFrame.h"
#include "tool/TRV_HbkCmd.h"
#include "tool/TRV_HbkCommandTable.h"

namespace {

// Threads the -workers text names: what a new run takes from this machine,
// one per processor (TRV_HbkRunFrame::ApplyMachineDefaults).
long DefaultWorkers()
{
    // Clamps the processor count from both sides: a count of 0 becomes 1, and a count above
    // TRV_HBK_MAX_ANALYSIS_STREAMS becomes that limit. The template argument is spelled out
    // because std::min and std::max need both operands to have one type. The result is a long to
    // match the %ld in the help line. If the default of a run changes, this must change with it,
    // or the help names a wrong number.
    return static_cast<long>(std::min<uint32_t>(std::max<uint32_t>(TRV_GetOnlineCpuCount(), 1),
                                                 TRV_HBK_MAX_ANALYSIS_STREAMS));
}

const char* const kDestLines[] = {
    "-dest <Destination Directory>\n\n",
};
// Holds the destination line too, so a row needs this set or the one above, not both; with both
// usage bits set, -dest would be printed twice.
const char* const kSourceDestLines[] = {
    "-source <Source Directory>\n\n",
    "-dest <Destination Directory>\n\n",
};
// Stands in for the general input lines where only directories are taken: it offers neither -file
// nor -server, and its text for -input_list speaks of directories alone. A row that had the bits
// of both sets would list -dir and -input_list twice.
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
// The texts for -server and -network limit themselves to four operations in words, because this
// whole array goes to every command with the inputs bit and nothing here filters it by id.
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
// The closing lines of every options block.
const char* const kOptionsStart = "\nOptions:\n\n";
// Added after the last entry for every command that has a usage block, whatever its option bits,
// so only options that all those commands accept belong here.
const char* const kOptionsLast[] = {
    "-no_progress\n\n",
    "\tSuppress progress information.\n\n",
    "-quiet\n\n",
    "\tDoes not print the program's name and version first.\n\n",
    "-debug\n\n",
    "\tShows the details of error messages (where they arose and their\n",
    "\terror numbers) and the program's debugging messages.\n\n",
    "-v\n\n",
    "\tShows Harbrook's major version, minor version and revision.\n\n",
};

// Ids of the commands whose runners are built (the options some of them
// alone take).
constexpr uint32_t kClassify = 0;
// These ids are compared with the command's GetId, so they must equal the ids in the command
// table; with a wrong value an entry would silently move to another command. Ids 0, 1, 2 and 10
// often appear together in the entries: several options are limited to these four, while
// -file_scanner is withheld from them because they have -scanners and -scan_mode texts of their
// own.
constexpr uint32_t kAnalyze = 1;
constexpr uint32_t kDuplicates = 2;
constexpr uint32_t kSearch = 10;
// Gets report options without needing the reports bit: the HTML, CSV and text entry names it in
// Also. The XML entry does not, so without the bit that option stays out. The entries for
// -sync_allow_emptied, -buffer and -preview have group 0 and name this id alone.
constexpr uint32_t kSync = 6;
constexpr uint32_t kAttributes = 33;
constexpr uint32_t kScanDups = 54;
// Named in Except of the XML and database entries, so the reports bit does not bring those two
// options in. Its -no_results text is an entry of its own because the shared one speaks of results
// and also offers -compress.
constexpr uint32_t kHash = 5;
constexpr uint32_t kFimUpdate = 3;
// Used by the PDF entry only: with the reports bit this command is offered -save_pdf_report but
// neither the XLSX nor the JSON option, whose lists leave it out.
constexpr uint32_t kFimVerify = 4;
constexpr uint32_t kMonitor = 12;
// With the reports bit this command gets HTML, CSV, text, XML, PDF, XLSX, JSON and the native
// report. Except keeps -save_to_database, -levels, -files_per_class and -files_per_dir away from
// it, and -host is limited to the four analysis commands. When its runner learns one of these
// options, the id has to leave that Except list.
constexpr uint32_t kDelete = 9;
constexpr uint32_t kCompare = 46;
// Has its own entry for the -copy_ options, with shorter texts and -sync_hidden added. Its row
// should not carry the metadata bit as well, since -copy_owner, -copy_dacl and others would then
// be listed twice.
constexpr uint32_t kRtsync = 48;
// Its -dir, -file and -overwrite_mode lines are in an entry of its own, where the overwrite text
// also names if-newer. The general overwrite entry, which has a bit, offers only overwrite, skip
// and new.
constexpr uint32_t kScopy = 35;
// Shares the server, port, account and transfer options with the id above through one entry that
// names both. Only -preview is separate, in the entry that follows.
constexpr uint32_t kSsync = 37;
constexpr uint32_t kCompress = 52;
// Its report options are plain lines in its own entry and name no file name template, so no report
// word is filled in for them. They are worded for a task that runs elsewhere: wait, download, then
// save.
constexpr uint32_t kServerExecute = 109;
// Found in no Only list, but in the Also lists of four report entries. That gives it HTML, CSV,
// text, XML, PDF and the native report even without the reports bit; XLSX and JSON stay out, since
// their Only lists do not name it.
constexpr uint32_t kPerf = 39;

// What the command's generated report file names call it.
const char* ReportWord(uint32_t id)
{
    // The word fills the %s of the file name templates. It comes from the command table so that
    // the help and the table cannot name a report differently.
    return TRV_HbkCommandTable::ReportWord(id);
}

// How an entry's lines are written: as they are, with the default thread
// count (-workers), or with the command's report word (the report files).
enum class Fill { None, Workers, Word };

// One option (or a few) of the options block, in the block's order. Group
// is the bit of the usage code that brings it in (0: only the commands of
// Only); Only limits it to some of the commands with the bit, Except keeps
// it from some of them (those whose runner does not read it), and Also
// gives it to commands without the bit (whose runner reads it).
struct OptionEntry {
    // Several entries may share one bit, and together they then form one text. The synchronization
    // modes are split over six entries with the same bit: a command that has the bit reads three
    // of them, and id 6 reads all six, with its own remarks falling between the general ones.
    uint32_t Group;
    // Empty means no limit when Group has a bit. With Group 0 it is the list that brings the entry
    // in, so an entry with group 0, an empty Only and an empty Also would never be shown.
    std::vector<uint32_t> Only;
    // Consulted last, and only for an entry that has a bit; listing an id here has no effect on an
    // entry with group 0 or on an id that Also names.
    std::vector<uint32_t> Except;
    // Applies to the whole entry, but the filling is decided line by line: only the lines that
    // hold the placeholder are used as a format.
    Fill How;
    // Each string carries its own tabs and line ends, and the lines are added as they stand. An
    // entry need not begin with an option's header: some only continue the text of the entry
    // before them, so moving one entry alone can tear a description apart.
    std::vector<const char*> Lines;
    // Has a default so that the many entries without it can leave it off. It overrules the other
    // three conditions.
    std::vector<uint32_t> Also = {};
};

// A report file option: the header and the text with the file type and
// the extension of its generated name.
#define HBK_REPORT_OPTION(name, type, ext)                                \
    "-" name " [ ReportFileName ]\n\n",                                   \
        "\tInstructs Harbrook to save a summary report and all\n",        \
        "\tresults to " type ". If no file name is specified, Harbrook\n", \
        "\tgenerates one in your home directory (or in the directory\n",  \
        "\tgiven) according to the following template:\n",               \
        "\tHarbrook %s Report [DD-Mon-YYYY] [HHMMSS]." ext "\n\n"

// HBK_REPORT_OPTION expands to six strings in the initializer, of which only the last holds the
// %s: for the CSV report that is "Harbrook %s Report [DD-Mon-YYYY] [HHMMSS].csv" with its tab and
// line ends. Its arguments must be string literals, because they are joined to their neighbours at
// compile time. An entry that uses the macro needs Fill::Word; otherwise the help would show a
// bare %s.
const std::vector<OptionEntry>& OptionEntries()
{
    // Built once, on the first call, and kept until the program ends. The position of an entry
    // matters: the note that a synchronization plans first when a report is asked for follows the
    // HTML, CSV and text entry, since for id 6 it continues that text. Options with the same name
    // but different wording are separate entries whose lists must not overlap. -save_report shows
    // the pattern: one entry is limited to ids 0, 1, 2 and 10, and the next excludes exactly
    // those, so a command with the reports bit sees one of the two.
    static const std::vector<OptionEntry> entries = {
        {TRV_HBK_OPT_PLUGIN, {}, {}, Fill::None,
         {"-plugin <Classification Plugin Name>\n\n",
          "\tSpecifies the file classification plugin.\n\n"}},
        {0, {kClassify}, {}, Fill::None,
         {"-exp_uns <File Name>\n\n",
          "\tWrites a class definition for each class of unknown files (one\n",
          "\tper extension) to the file, as a start for a new plugin.\n\n",
          "-efs <Directory>\n\n",
          "\tCopies up to five sample files of every class into a subdirectory\n",
          "\tof the directory named after the class.\n\n",
          "-no_class_hash\n\n",
          "\tEvaluates the rules of every class for each file, instead of looking\n",
          "\tup the classes that only test the extension by the file's extension.\n\n"}},
        {0, {kFimUpdate}, {}, Fill::None,
         {"-new_files <yes | no>\n\n",
          "\tWhether a verification reports the files added under the inputs\n",
          "\tsince the baseline. A command this option does not name keeps its\n",
          "\tsetting; a new command reports them (yes) unless told no.\n\n"}},
        {TRV_HBK_OPT_SIGNATURE, {}, {}, Fill::None,
         {"-signature_type <MD5 | SHA1 | SHA256 | SHA512 | BLAKE2S | BLAKE2B>\n\n",
          "\tSets the type of algorithm used to calculate signatures of files.\n",
          "\tBy default Harbrook uses the SHA256 algorithm.\n\n"}},
        {0, {kDuplicates}, {}, Fill::None,
         {"-max_dup_set <Max Duplicate Sets>\n\n",
          "\tSets the maximum number of duplicate sets reported.\n\n",
          "-min_wasted_space <Bytes>\n\n",
          "\tReports only the duplicate sets that waste at least this much space.\n\n",
          "-min_length <Bytes>\n\n",
          "\tFiles larger than this are first compared by a checksum of their\n",
          "\tleading bytes, before their full signatures are calculated.\n\n",
          "-l <Bytes>\n\n",
          "\tSets how many leading bytes that checksum reads.\n\n",
          "-execute_actions\n\n",
          "\tRuns the removal actions of a saved duplicates command even when\n",
          "\tits actions are only to be previewed.\n\n"}},
        {TRV_HBK_OPT_OVERWRITE, {}, {}, Fill::None,
         {"-overwrite_mode <OverwriteMode>\n\n",
          "\tSpecifies the file overwrite mode: overwrite, skip or new\n\n",
          "-verify\n\n",
          "\tInstructs Harbrook copy and move commands to verify each file after copy.\n\n"}},
        {TRV_HBK_OPT_SYNC_MODE, {}, {}, Fill::None,
         {"-sync_mode <SD | SUD | SAD | STW | STA>\n\n",
          "\tSD - Sets the sync-destination file synchronization mode:\n\n",
          "\tAll changes made in the source directory will be propagated to destination.\n",
          "\tFiles deleted from the source directory will be deleted from destination.\n",
          "\tAll files changed or deleted in destination will be restored from source.\n"}},
        // What this utility's synchronization adds to the modes' lines.
        {TRV_HBK_OPT_SYNC_MODE, {kSync}, {}, Fill::None,
         {"\tThat includes a destination file newer than its source: the plan marks\n",
          "\tits copy \"Destination Is Newer\".\n"}},
        {TRV_HBK_OPT_SYNC_MODE, {}, {}, Fill::None,
         {"\n",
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
          "\tFiles deleted from the destination directory will be restored from source.\n"}},
        {TRV_HBK_OPT_SYNC_MODE, {kSync}, {}, Fill::None,
         {"\tA file is deleted from destination only when the last completed run left\n",
          "\tit in both directories and it was not changed there since (the first run\n",
          "\tdeletes nothing); a file changed in destination goes back to source.\n",
          "\tA file changed in both directories since the last run is a conflict:\n",
          "\tboth edits are kept, the older one beside the newer one as\n",
          "\t\"name (conflict YYYY-MM-DD HHMMSS).ext\" in both directories; the run\n",
          "\tcounts them (\"Conflicts\") and ends \"Completed With Warnings\".\n"}},
        {TRV_HBK_OPT_SYNC_MODE, {}, {}, Fill::None,
         {"\n",
          "\tSTA - Sets the two-way accumulate file synchronization mode:\n\n",
          "\tNewly created and modified files will be updated in both directions.\n",
          "\tFiles deleted in one location will be restored from the second location.\n",
          "\tAfter finishing the synchronization process both locations will be identical.\n",
          "\n"}},
        {TRV_HBK_OPT_SYNC_MODE, {kSync}, {}, Fill::None,
         {"\tSTA keeps the same record and conflicts as STW and never deletes.\n\n"}},
        {0, {kSync}, {}, Fill::None,
         {"-sync_allow_emptied\n\n",
          "\tA two-way run (STW, STA) leaves a pair as it is when one directory\n",
          "\tis empty while the last completed run left entries in it and the other\n",
          "\tholds some (the mount point of a disk that is not mounted looks so), or\n",
          "\twhen a directory is on another file system than at that run: nothing is\n",
          "\tsynchronized or deleted and the run ends \"Completed With Errors\".\n",
          "\tSD, SUD and their compressing modes do so for an empty source, or one\n",
          "\ton another file system than at the command's last run.\n",
          "\tThis option synchronizes such a pair (the other side is emptied too);\n",
          "\ta saved command's \"Go On With An Emptied Side\" does the same.\n\n"}},
        {0, {kSync}, {}, Fill::None,
         {"-buffer <Bytes>\n\n",
          "\tSets the size of the copy buffer (4096 bytes or more; a smaller\n",
          "\tvalue keeps the default of 262144).\n\n"}},
        {TRV_HBK_OPT_RETRY, {}, {}, Fill::None,
         {"-retry_count <RetryCount>\n\n",
          "\tInstructs the Harbrook copy engine to retry failed copy operations.\n",
          "\tUse this option when copying data over an unreliable network\n",
          "\tconnection or when some source files may be locked during\n",
          "\tthe copy operation.\n\n",
          "-retry_delay <retry delay in seconds>\n\n",
          "\tSpecifies the time delay between copy retry operations.\n\n",
          "-max_pending_task <MaxPendingTask>\n\n",
          "\tSpecifies the maximum number of pending retry operations.\n\n"}},
        {TRV_HBK_OPT_METADATA, {}, {}, Fill::None,
         {"-copy_dacl\n\n",
          "\tInstructs to copy files' access control lists (DACL).\n",
          "\tOn Linux the DACL and SACL options are the POSIX ACL (access and\n",
          "\tdefault): Linux has no SACL of its own, and either option keeps it.\n\n",
          "-copy_sacl\n\n",
          "\tInstructs to copy files' security control lists (SACL).\n",
          "\tOn Linux it keeps the POSIX ACL, as -copy_dacl does: Linux files\n",
          "\thave no SACL of their own.\n\n",
          "-copy_owner\n\n",
          "\tInstructs to copy files' user/group information (as root).\n",
          "\tWithout it a copy made as root belongs to root: the run says how\n",
          "\tmany entries did not keep their owner or group (\"Owners and Groups\n",
          "\tNot Kept - 16 entries; -copy_owner keeps them\").\n\n",
          "-copy_time\n\n",
          "\tInstructs to copy files' last access/write/creation times.\n",
          "\tOn Linux files' times are kept to the nanosecond without it; it gives\n",
          "\tthe directories a copy creates their source's times.\n\n",
          "-copy_dtime\n\n",
          "\tPreserves directories' timestamps: directories that were already\n",
          "\tthere also get their source's times once their contents are written\n",
          "\t(directories the run creates get them whenever times are kept).\n\n",
          "-copy_attr\n\n",
          "\tInstructs to copy files' read-only/system/hidden attributes.\n",
          "\tOn Linux these are the permission bits, kept without it.\n\n",
          "-copy_all\n\n",
          "\tInstructs to copy files' DACL, SACL, ownership, times and attributes.\n",
          "\tOn Linux it adds the owner and group (as root), the POSIX ACL and the\n",
          "\ttimes of the directories a copy creates; permission bits, times to the\n",
          "\tnanosecond, extended attributes, links, holes and hard links are kept\n",
          "\twithout it.\n\n"}},
        {0, {kRtsync}, {}, Fill::None,
         {"-copy_owner\n\n",
          "\tInstructs to copy the user/group of files and directories (as root).\n\n",
          "-copy_dacl\n\n",
          "-copy_sacl\n\n",
          "\tInstructs to copy the POSIX ACL of files and directories (access and\n",
          "\tdefault): Linux has no SACL of its own, and either option keeps it.\n\n",
          "-copy_dtime\n\n",
          "\tPreserves directories' timestamps: directories that were already\n",
          "\tthere also get their source's times after the writes into them\n",
          "\t(directories the run creates always do).\n\n",
          "-copy_all\n\n",
          "\tInstructs to copy the owner and group (as root) and the POSIX ACL;\n",
          "\tpermission bits, times to the nanosecond, extended attributes,\n",
          "\tlinks, holes and hard links are kept without it.\n\n",
          "-sync_hidden\n\n",
          "\tSynchronizes hidden files and directories too: names that begin with\n",
          "\t\".\" and what lies in such a directory (a saved command's setting\n",
          "\t\"Sync Hidden Files and Directories\"). Without it they are left out,\n",
          "\tand the run counts them (\"Hidden Entries Left Out\").\n\n"}},
        {TRV_HBK_OPT_WIPE, {}, {}, Fill::None,
         {"-wipe\n\n",
          "\tInstructs to delete operations to physically wipe data on the disk.\n",
          "\tOverwriting in place cannot reach copies that copy-on-write or\n",
          "\tlog-structured file systems, journals, snapshots or the spare blocks\n",
          "\tof flash devices keep; the summary says what applied where it ran, and\n",
          "\ta file that cannot be overwritten in place is kept and reported.\n\n",
          "-confirm\n\n",
          "\tExplicitly confirms delete operation.\n\n"}},
        {TRV_HBK_OPT_REPORTS, {}, {}, Fill::Word,
         {HBK_REPORT_OPTION("save_html_report", "an HTML file", "html"),
          HBK_REPORT_OPTION("save_csv_report", "a CSV file", "csv"),
          HBK_REPORT_OPTION("save_text_report", "a text file", "txt")},
         {kSync, kPerf}},
        {0, {kSync}, {}, Fill::None,
         {"\tWith a report option the synchronization plans first, changing\n",
          "\tnothing: the report lists the plan (every copy, directory creation\n",
          "\tand deletion), then exactly that plan is carried out.\n\n",
          "-preview\n\n",
          "\tPlans the synchronization and changes nothing: writes the plan to the\n",
          "\treports asked for (without one, lists it here) and does not carry\n",
          "\tit out.\n\n"}},
        {TRV_HBK_OPT_REPORTS, {}, {kHash}, Fill::Word,
         {HBK_REPORT_OPTION("save_xml_report", "an XML file", "xml")},
         {kPerf}},
        {TRV_HBK_OPT_REPORTS, {kClassify, kAnalyze, kDuplicates, kSearch, kMonitor, kFimVerify, kDelete, kCompare}, {}, Fill::Word,
         {HBK_REPORT_OPTION("save_pdf_report", "a PDF file", "pdf")},
         {kPerf}},
        {TRV_HBK_OPT_REPORTS, {kClassify, kAnalyze, kDuplicates, kSearch, kMonitor, kDelete}, {}, Fill::Word,
         {HBK_REPORT_OPTION("save_xlsx_report", "an XLSX workbook", "xlsx")}},
        {TRV_HBK_OPT_REPORTS, {kClassify, kDelete}, {}, Fill::Word,
         {HBK_REPORT_OPTION("save_json_report", "a JSON file", "json")}},
        // -validate_report checks the native reports of these four only.
        {TRV_HBK_OPT_REPORTS, {kClassify, kAnalyze, kDuplicates, kSearch}, {}, Fill::Word,
         {"-save_report [ ReportFileName ]\n\n",
          "\tInstructs Harbrook to save results to the specified file, a native\n",
          "\treport file that -validate_report checks. If no file name is\n",
          "\tspecified, Harbrook generates one in your home directory (or in\n",
          "\tthe directory given) according to the following template:\n",
          "\tHarbrook %s Report [DD-Mon-YYYY] [HHMMSS].qrp\n\n"}},
        {TRV_HBK_OPT_REPORTS, {}, {kClassify, kAnalyze, kDuplicates, kSearch}, Fill::Word,
         {"-save_report [ ReportFileName ]\n\n",
          "\tInstructs Harbrook to save results to the specified file, a native\n",
          "\treport file. If no file name is specified, Harbrook generates one\n",
          "\tin your home directory (or in the directory given) according to\n",
          "\tthe following template:\n",
          "\tHarbrook %s Report [DD-Mon-YYYY] [HHMMSS].qrp\n\n"},
         {kPerf}},
        {TRV_HBK_OPT_REPORTS, {}, {kHash, kDelete}, Fill::Word,
         {"-save_to_database\n\n",
          "\tInstructs Harbrook to save results to the report database: the ODBC\n",
          "\tdata source of the user configuration, or else the SQLite file\n",
          "\tharbrook_reports.db in $HARBROOK_STATE_DIR (by default in your\n",
          "\tconfiguration directory).\n\n"}},
        {TRV_HBK_OPT_REPORTS, {kClassify, kAnalyze, kDuplicates, kSearch}, {}, Fill::None,
         {"-max_database_reports <Max Reports>\n\n",
          "\tKeeps at most this many reports of one kind, host and inputs in\n",
          "\tthe report database (by default the limit of the user configuration).\n\n"}},
        {TRV_HBK_OPT_REPORTS, {}, {}, Fill::None,
         {"-title <Report Title>\n\n",
          "\tSets a custom report title.\n\n",
          "-label <Report Label>\n\n",
          "\tSets a custom report label.\n\n"}},
        {TRV_HBK_OPT_REPORTS, {kClassify, kAnalyze, kDuplicates, kSearch}, {}, Fill::None,
         {"-host <Host Name>\n\n",
          "\tSets the host name recorded in the report.\n\n"}},
        {TRV_HBK_OPT_REPORTS, {}, {kDuplicates, kSearch, kDelete, kCompare}, Fill::None,
         {"-levels <Max Levels>\n\n",
          "\tSets the maximum number of report levels (1 or more).\n\n"}},
        {TRV_HBK_OPT_REPORTS, {}, {kAnalyze, kDuplicates, kSearch, kDelete, kCompare}, Fill::None,
         {"-files_per_class <Max Number of Files Per Class>\n\n",
          "\tSets the maximum number of files per class.\n\n"}},
        {TRV_HBK_OPT_REPORTS, {}, {kClassify, kDuplicates, kSearch, kDelete, kCompare}, Fill::None,
         {"-files_per_dir <Max Number of Files Per Directory>\n\n",
          "\tSets the maximum number of files per directory.\n\n"}},
        {TRV_HBK_OPT_REPORTS, {}, {}, Fill::None,
         {"-batch\n\n",
          "\tEnables the batch report generation mode.\n",
          "\tIn the batch mode Harbrook generates an individual report\n",
          "\tfile for each input disk, directory or network share.\n\n"}},
        {TRV_HBK_OPT_REPORTS, {kClassify, kAnalyze, kDuplicates, kSearch}, {}, Fill::None,
         {"-compress\n\n",
          "\tCompresses the report file into a ZIP archive: \".zip\" is added\n",
          "\tto its name unless the name already ends in \".zip\".\n\n",
          "-no_results\n\n",
          "\tDoes not print the results in the console.\n\n"}},
        {0, {kHash}, {}, Fill::None,
         {"-no_results\n\n",
          "\tDoes not print the signatures in the console.\n\n"}},
        {0, {kCompare}, {}, Fill::None,
         {"-flags <Compare Flags>\n\n",
          "\tSets what is compared, as blank-separated keywords (\"ALL\" sets every one):\n",
          "\tDIRS (missing destination directories), DEXT (extra subdirectories),\n",
          "\tFEXT (extra files), SIZE, ATTRS, CDATE, MDATE, DIRCD, DIRMD, OWNER,\n",
          "\tDATA (contents by signature), RDIRS (skip recursive directories),\n",
          "\tFAERRS and DAERRS (unreadable files and directories as changes).\n",
          "\tThe default is DIRS DEXT FEXT SIZE MDATE RDIRS FAERRS DAERRS.\n\n",
          "-no_results\n\n",
          "\tDoes not print the change list in the console.\n\n"}},
        {TRV_HBK_OPT_INPUT_LIST, {}, {}, Fill::None,
         {"-save_input_list [ FileName ]\n\n",
          "\tInstructs Harbrook to save all search results to a plain text file.\n",
          "\tThe results file exported in this format may be later used as an input\n",
          "\tfor other Harbrook commands such as classify, organize, analyze, copy,\n",
          "\tdelete, duplicates, etc. If no file name is specified, Harbrook\n",
          "\tgenerates one in your home directory (or in the directory given)\n",
          "\taccording to the following template:\n",
          "\tHarbrook File Search Report [DD-Mon-YYYY] [HHMMSS].txt\n\n"}},
        {0, {kDuplicates, kSearch}, {}, Fill::None,
         {"-scanners <Scanner Thread Count>\n\n",
          "\tSets the number of threads that scan the input directories (1 to 32).\n",
          "\tBy default one per processor.\n\n"}},
        {0, {kAnalyze}, {}, Fill::None,
         {"-scanners <Scanner Thread Count>\n\n",
          "\tSets the number of threads that scan the input directories (1 to 32).\n",
          "\tBy default one per processor. While directories are read from the disk\n",
          "\trather than the cache, up to three more per scanner thread (64 threads\n",
          "\tin all at most) join to wait for the disk.\n\n"}},
        {0, {kClassify}, {}, Fill::None,
         {"-scanners <Scanner Thread Count>\n\n",
          "\tSets the number of threads that scan the input directories (1 to 32).\n",
          "\tBy default one per processor that the workers leave (at least one).\n",
          "\tWhile directories are read from the disk rather than the cache, up to\n",
          "\tthree more per scanner thread (64 threads in all at most) join to wait\n",
          "\tfor the disk.\n\n"}},
        {0, {kClassify, kAnalyze, kDuplicates, kSearch}, {}, Fill::None,
         {"-scan_mode <0 | 1>\n\n",
          "\tSets how the scanner threads share the work: 0 (fault tolerant) gives\n",
          "\teach thread a whole input directory, 1 (high performance, the default)\n",
          "\tshares every directory of all inputs among the threads.\n\n"}},
        {0, {kDuplicates, kSearch}, {}, Fill::None,
         {"-streams <Worker Thread Count>\n\n",
          "\tSets the number of threads that process the files found (1 to 64).\n",
          "\tBy default one per processor.\n\n",
          "-workers <Worker Thread Count>\n\n",
          "\tThe same as -streams.\n\n"}},
        {0, {kClassify}, {}, Fill::None,
         {"-streams <Worker Thread Count>\n\n",
          "\tSets the number of threads that process the files found (1 to 64).\n",
          "\tBy default one per four processors, rounded up.\n\n",
          "-workers <Worker Thread Count>\n\n",
          "\tThe same as -streams.\n\n"}},
        {0, {kClassify, kAnalyze, kDuplicates, kSearch}, {}, Fill::None,
         {"-show_users\n\n",
          "\tResolves the owners of files and directories into user names.\n\n"}},
        {TRV_HBK_OPT_SCANNER, {}, {kClassify, kAnalyze, kDuplicates, kSearch}, Fill::None,
         {"-file_scanner <sequential or parallel>\n\n",
          "\tSpecifies the file scanning mode: sequential or parallel.\n",
          "\tUse the parallel scanning mode when processing multiple input\n",
          "\tdirectories located on a RAID array or multiple disk drives.\n\n"}},
        {TRV_HBK_OPT_WORKERS, {}, {kDuplicates, kSearch}, Fill::Workers,
         {"-workers <WorkingThreadCount>\n\n",
          "\tHarbrook is optimized for Multi-Core and Multi-CPU computers and\n",
          "\tcapable of parallelizing workload to an unlimited number of CPUs.\n",
          "\tBy default Harbrook processes files with %ld %s.\n\n"}},
        {TRV_HBK_OPT_DELAYS, {}, {}, Fill::None,
         {"-file_delay <delay in milliseconds>\n\n",
          "\tInstructs Harbrook to insert a delay of X ms.\n",
          "\tafter each processed file. Use this option when you need to\n",
          "\tslowly process data on a busy production system in order\n",
          "\tto minimize a potential performance degradation.\n\n"},
         {kSearch}},
        {TRV_HBK_OPT_DELAYS, {}, {kAnalyze, kDuplicates}, Fill::None,
         {"-block_delay <delay in milliseconds>\n\n",
          "\tInstructs Harbrook to insert a delay of X ms.\n",
          "\tafter each data block. Use this option when you need to\n",
          "\tslowly process data on a busy production system in order\n",
          "\tto minimize a potential performance degradation.\n\n"}},
        {TRV_HBK_OPT_EXCLUDE, {}, {}, Fill::None,
         {"-exclude_dir <Exclude Directory 1> [ ... <Exclude Directory X> ]\n\n",
          "\tSpecifies the list of directories to be excluded from processing.\n\n"}},
        {0, {kAttributes}, {}, Fill::None,
         {"-set <Attribute Names>\n\n",
          "\tThe attributes to switch on, separated by blanks (READONLY, HIDDEN,\n",
          "\tSYSTEM, ARCHIVE ...). Only READONLY can be changed on this system;\n",
          "\tany other is refused before anything runs.\n\n",
          "-reset <Attribute Names>\n\n",
          "\tThe attributes to switch off, in the same form.\n\n"}},
        {0, {kScopy}, {}, Fill::None,
         {"-dir <Dir 1> [ ... <Dir X> ]\n\n",
          "\tThe directories to copy, each under its own name in the destination.\n\n",
          "-file <File 1> [ ... <File X> ]\n\n",
          "\tThe files to copy into the destination directory.\n\n",
          "-overwrite_mode <OverwriteMode>\n\n",
          "\tWhat to do with a file that exists at the destination: overwrite,\n",
          "\tskip, new (a name of its own) or if-newer.\n\n",
          "-time\n\n",
          "\tKeeps the files' modification times (they are always kept).\n\n"}},
        {0, {kScopy, kSsync}, {}, Fill::None,
         {"-server <Harbrook Server>\n\n",
          "\tThe host name of the destination Harbrook server.\n\n",
          "-port <Port>\n\n",
          "\tIts control port (8094 by default).\n\n",
          "-user <User Name>\n\n",
          "\tThe account on the destination server (the utility's server account\n",
          "\tby default). It needs the \"Manage Configuration\" permission, and the\n",
          "\tserver's option \"Enable Server-To-Server File Transfers\" must be on.\n\n",
          "-password <Password | ->\n\n",
          "\tIts password; \"-\" reads it without echo. Without this option the\n",
          "\tpassword comes from $HARBROOK_SERVER_PASSWORD. A password given on the\n",
          "\tcommand line is visible to other users in the process list.\n\n",
          "-attr\n\n",
          "\tKeeps the files' permission bits (they are always kept).\n\n",
          "-verify\n\n",
          "\tThe server keeps each file only when all of it arrived.\n\n",
          "-compress\n\n",
          "-encrypt\n\n",
          "\tAccepted for saved commands: the transfer always runs over TLS.\n\n",
          "-test\n\n",
          "\tAfterwards compares the source with the destination as this computer\n",
          "\tsees it (a destination on this computer).\n\n"}},
        {0, {kSsync}, {}, Fill::None,
         {"-preview\n\n",
          "\tLists the actions without carrying any out.\n\n"}},
        {0, {kCompress}, {}, Fill::None,
         {"-dest_mode <0 | 1 | 2 | 3 | 4>\n\n",
          "\tHow files are grouped into archives: 0 one archive (the destination\n",
          "\tfile, or \"Compressed Files <date> <time>.zip\" in the destination\n",
          "\tdirectory), 1 one per creation year, 2 one per owner, 3 one per\n",
          "\textension (\"<archive> (TXT).zip\"), 4 one beside each file.\n\n",
          "-move\n\n",
          "\tDeletes each file once the archive holding it has been closed and\n",
          "\tevery entry of it read back and checked.\n\n"}},
        {0, {kScanDups}, {}, Fill::None,
         {"-data <Data Directory>\n\n",
          "\tThe data directory of the signature scan (required; it must exist).\n\n"}},
        {0, {kServerExecute}, {}, Fill::None,
         {"-dir <Input Directory 1> [ ... <Input Directory X> ]\n\n",
          "\tRuns the saved command on these directories instead of its own inputs.\n\n",
          "-file <Input File 1> [ ... <Input File X> ]\n\n",
          "\tRuns the saved command on these files instead of its own inputs.\n\n",
          "-wait\n\n",
          "\tWaits for the task to end (Esc stops it) and prints its results.\n\n",
          "-show_stats\n\n",
          "\tThe same as -wait.\n\n",
          "-show_results\n\n",
          "\tWaits for the task and prints the results of its report.\n\n",
          "-save_report [ ReportFileName ]\n\n",
          "-save_html_report [ ReportFileName ]\n\n",
          "-save_text_report [ ReportFileName ]\n\n",
          "-save_csv_report [ ReportFileName ]\n\n",
          "\tWaits for the task, downloads its report (search, classification,\n",
          "\tdisk space analysis and duplicates) and saves it as a file.\n\n",
          "-save_to_database\n\n",
          "\tWaits for the task and stores its report in the report database.\n\n"}},
    };
    // Returned by reference, so callers walk the one static list instead of copying its vectors
    // each time a command's help is built.
    return entries;
}
#undef HBK_REPORT_OPTION

bool Contains(const std::vector<uint32_t>& ids, uint32_t id)
{
    // A linear search is enough for lists of a few ids. An empty list gives false, so an empty
    // Only, which means no limit, has to be tested separately by the caller.
    for (uint32_t item : ids) {
        if (item == id)
            return true;
    }
    return false;
}

// Whether the entry belongs to the usage block of the command with the
// options bit set.
bool Applies(const OptionEntry& entry, uint32_t id, uint32_t options)
{
    // Comes first so that it holds even when the command lacks the bit. Id 39 gets
    // -save_xml_report here whatever its row says.
    if (Contains(entry.Also, id))
        return true;
    // No bit can bring such an entry in, so Only decides alone. -data, for example, has group 0
    // and Only 54: it is shown for id 54 and for no other.
    if (entry.Group == 0)
        return Contains(entry.Only, id);
    // From here on the entry has a bit, and a command without that bit is out, even if Only names
    // it.
    if (!(options & entry.Group))
        return false;
    // Take -save_json_report, limited to ids 0 and 9: with the reports bit, id 9 passes this test,
    // while id 10 is turned away.
    if (!entry.Only.empty() && !Contains(entry.Only, id))
        return false;
    // Take -levels, kept from ids 2, 10, 9 and 46: with the reports bit, id 1 gets it and id 2
    // does not.
    return !Contains(entry.Except, id);
}

// The search command's rule sources, with an example of a rules file.
const char* const kSearchRulesLines[] = {
    "-rules <XML Rules File>\n\n",
    "\tSearches with the rules of an XML file. Its <rules> element holds one\n",
    "\telement per rule; the logic attribute (AND or OR) combines them.\n",
    "\tFor example, the files named *.log that are larger than 10 MB:\n\n",
    "\t<rules logic=\"AND\">\n",
    "\t    <name op=\"WILDCARD\">*.log</name>\n",
    "\t    <size op=\"GT\">MBytes(10)</size>\n",
    "\t</rules>\n\n",
    "\tA <text> rule searches the content of the files: the text that the\n",
    "\ttext-extraction server extracts from documents, or else the file's\n",
    "\tbytes. Its op attribute is CS (contains, the default), NC (does not\n",
    "\tcontain), REGEX (a regular expression) or REGEX_FILE (the name of a\n",
    "\tfile that holds the expression). A <category> rule takes the files\n",
    "\tthat a classification plug-in puts in a group or class: its <plugin>\n",
    "\telement names the plug-in (see -list_plugins), then <group> (levels\n",
    "\tapart by /) or <class>. For example, the documents that hold a date:\n\n",
    "\t<rules logic=\"AND\">\n",
    "\t    <category op=\"EQ\">\n",
    "\t        <plugin>Simple File Classification Plugin</plugin>\n",
    "\t        <class>Documents</class>\n",
    "\t    </category>\n",
    "\t    <text op=\"REGEX\">[0-9]{4}-[0-9]{2}-[0-9]{2}</text>\n",
    "\t</rules>\n\n",
    "-search <File Name Pattern>\n\n",
    "\tSearches for the file names that match a wildcard pattern (* and ?),\n",
    "\tin any case, for example: -search \"*.txt\"\n\n",
    "-regex <Regular Expression>\n\n",
    "\tSearches for the file names that match a regular expression.\n\n",
    "-regex_file <File Name>\n\n",
    "\tSearches for the file names that match the regular expression\n",
    "\theld in a file (for long expressions).\n\n",
    "\tThe first of -rules, -search, -regex and -regex_file given is used.\n\n",
};

// The saved commands' options, for execute and batch_execute.
const char* const kSavedOptionsLines[] = {
    "\tThe input and report options of the command's operation apply as\n",
    "\twell: see harbrook -help analyze, -help duplicates, -help classify\n",
    "\tand -help search.\n\n",
};

// Takes the array by reference, so its length is deduced and lines can be added to an array
// without keeping a count. It therefore accepts arrays only; kOptionsStart is a single pointer and
// is added by a direct call. The "%s" passes each line as data, so a percent sign in a help text
// is printed and not read as a conversion.
template <size_t N>
void AddLines(TRV_HbkCmd* command, const char* const (&lines)[N])
{
    for (const char* line : lines)
        command->AddUsageLine("%s", line);
}

}  // namespace

void TRV_HbkUsage::BuildCommandSyntax(TRV_HbkCmd* command)
{
    if (!command)
        return;
    const TRV_HbkCommandSpec* row = TRV_HbkCommandTable::FindByCliId(command->GetId());
    // A command without a row gets an empty syntax text. The row's text goes through "%s" so that
    // it is not read as a format.
    command->SetSyntax("%s", row ? row->Syntax : "");
}

void TRV_HbkUsage::BuildCommandUsage(TRV_HbkCmd* command)
{
    if (!command)
        return;
    const TRV_HbkCommandSpec* row = TRV_HbkCommandTable::FindByCliId(command->GetId());
    // A row without the block bit gets no usage lines at all, not even the closing options. The
    // other usage bits have no effect for such a row, so a new command that should have detailed
    // help needs this bit besides those for its parameters and options.
    if (!row || !(row->Usage & TRV_HBK_USAGE_BLOCK))
        return;
    const uint32_t usage = row->Usage;
    // The tests that follow are independent of each other, so a row may combine several parameter
    // sets. They are printed in the order of the tests and not of the bits; a new set goes where
    // it should appear in the help.
    command->AddUsageLine("%s", "\n\nParameters:\n\n");
    if (usage & TRV_HBK_USAGE_INPUTS)
        AddInputsUsage(command);
    if (usage & TRV_HBK_USAGE_DEST)
        AddLines(command, kDestLines);
    if (usage & TRV_HBK_USAGE_SOURCE_DEST)
        AddLines(command, kSourceDestLines);
    if (usage & TRV_HBK_USAGE_SEARCH_RULES)
        AddLines(command, kSearchRulesLines);
    if (usage & TRV_HBK_USAGE_MONITOR)
        AddLines(command, kMonitorLines);
    if (usage & TRV_HBK_USAGE_EXECUTE) {
        // The name of the command comes first, then the note that sends the reader to the help of
        // the saved operation, whose input and report options apply too. The batch case below adds
        // the same note, so a row with both bits would print it twice.
        AddLines(command, kExecuteLines);
        AddLines(command, kSavedOptionsLines);
    }
    if (usage & TRV_HBK_USAGE_BATCH_EXECUTE) {
        AddLines(command, kBatchExecuteLines);
        AddLines(command, kSavedOptionsLines);
    }
    // Only the option bits are passed on; the mask keeps parameter bits from being compared with
    // an entry's group. The call is made even when no option bit is set, because entries can also
    // be picked by id and the closing lines are always due.
    AddOptionsUsage(command, usage & TRV_HBK_USAGE_OPTIONS);
}

void TRV_HbkUsage::AddInputsUsage(TRV_HbkCmd* command)
{
    AddLines(command, kInputsLines);
}

void TRV_HbkUsage::AddOptionsUsage(TRV_HbkCmd* command, uint32_t options)
{
    // The heading is added before any entry is tested. It never stands alone, since the closing
    // lines follow even when no entry applies.
    command->AddUsageLine("%s", kOptionsStart);
    const uint32_t id = command->GetId();
    // One pass in list order, with no sorting and no check for duplicates: two entries that apply
    // and describe the same option are both printed.
    for (const OptionEntry& entry : OptionEntries()) {
        if (!Applies(entry, id, options))
            continue;
        for (const char* line : entry.Lines) {
            // The line becomes the format here and gets two values, so the count and the noun must
            // stand in the same line, as in "with %ld %s". The other lines of the entry hold no
            // %ld and go to the last branch unchanged.
            if (entry.How == Fill::Workers && strstr(line, "%ld")) {
                const long workers = DefaultWorkers();
                // The second value keeps the sentence grammatical: one processor gives "with 1
                // thread", eight give "with 8 threads" as long as the limit allows eight.
                command->AddUsageLine(line, workers, workers == 1 ? "thread" : "threads");
            } else if (entry.How == Fill::Word && strstr(line, "%s")) {
                // Exactly one value is supplied, so a line of such an entry may hold one %s and no
                // further conversion. A literal percent sign in that same line would have to be
                // doubled.
                command->AddUsageLine(line, ReportWord(id));
            } else {
                // Also taken by the lines of a filled entry that have no placeholder, so the
                // explanatory lines around a template need no special care.
                command->AddUsageLine("%s", line);
            }
        }
    }
    AddLines(command, kOptionsLast);
}
