/*
 * Turns the pending results of a report's action list into mails, saved files and started
 * commands, choosing the way by action type through small lookup tables. ExecuteActions finds each
 * result's directory in the size tree, marks the result and hands it to a helper. The mail and
 * save helpers drive a TRV_SizeReporter thread and pass its output to the controller. The report
 * itself is shared state: its export tree, and for some actions its title, point at one directory
 * while an action runs and are put back afterwards, so runs on the same report must not overlap.
 */
#include "size/TRV_SizeActionCtrl.h"

#include <cinttypes>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "containers/TRV_StringList.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "process/TRV_CommandLine.h"
#include "reportstore/TRV_HbkReportFiles.h"
#include "settings/actions/TRV_ActionCtrl.h"
#include "settings/actions/TRV_ReportAction.h"
#include "settings/actions/TRV_SizeAction.h"
#include "size/export/TRV_SizeReporter.h"
#include "size/TRV_SizeActionResult.h"
#include "size/TRV_SizeReport.h"
#include "size/TRV_SizeTree.h"
#include "text/TRV_MailHeader.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

constexpr uint32_t kPollMs = 200;
constexpr uint32_t kSubjectLength = 8192;
// The kind of report in generated report file names.
constexpr const char* kReportBaseName = "Disk Space Analysis";

// Export settings of a report format: levels and files per directory.
struct FormatSettings {
    uint32_t Format;
    uint32_t Levels;
    uint32_t FilesPerDir;
};

// Each row holds a format, its levels and its files per directory: format 2 passes 5 to
// SetExportLevels and 1000 to SetFilesPerDir. A format without a row cannot be saved, because
// SaveReport returns 0 for it; format 3 has a row for mail only.
constexpr FormatSettings kSaveFormats[] = {
    {0, 3, 50}, {1, 3, 100}, {2, 5, 1000}, {5, 5, 1000}, {6, 3, 100}, {16, 3, 100},
};

// These settings apply to the attachment. The mail body has fixed settings of its own in
// SendEmailReport.
constexpr FormatSettings kMailFormats[] = {
    {0, 2, 100}, {1, 3, 500}, {2, 3, 500}, {3, 3, 500}, {5, 3, 500}, {6, 3, 100}, {16, 3, 100},
};

// Taking the table by reference lets the compiler derive N, so tables of different lengths share
// one search. An unlisted format gives null; a found entry belongs to a static table and stays
// valid.
template <size_t N>
const FormatSettings* FindFormat(const FormatSettings (&table)[N], uint32_t format)
{
    for (const FormatSettings& settings : table) {
        if (settings.Format == format)
            return &settings;
    }
    return nullptr;
}

// The report format of a save (4-8, 17) or mail (11-16) action type.
struct ActionFormat {
    uint32_t ActionType;
    uint32_t Format;
};

constexpr ActionFormat kSaveActions[] = {
    {TRV_SIZE_ACTION_REPORT_HTML, TRV_REPORT_FORMAT_HTML}, {TRV_SIZE_ACTION_REPORT_TEXT, TRV_REPORT_FORMAT_TEXT},
    {TRV_SIZE_ACTION_REPORT_CSV, TRV_REPORT_FORMAT_CSV},   {TRV_SIZE_ACTION_REPORT_XML, TRV_REPORT_FORMAT_XML},
    {TRV_SIZE_ACTION_REPORT_PDF, TRV_REPORT_FORMAT_PDF},   {TRV_SIZE_ACTION_REPORT_XLS, TRV_REPORT_FORMAT_XLSX},
};
constexpr ActionFormat kMailActions[] = {
    {TRV_SIZE_ACTION_SEND_PDF, TRV_REPORT_FORMAT_PDF},   {TRV_SIZE_ACTION_SEND_XML, TRV_REPORT_FORMAT_XML},
    {TRV_SIZE_ACTION_SEND_HTML, TRV_REPORT_FORMAT_HTML}, {TRV_SIZE_ACTION_SEND_XLS, TRV_REPORT_FORMAT_XLSX},
    {TRV_SIZE_ACTION_SEND_TEXT, TRV_REPORT_FORMAT_TEXT}, {TRV_SIZE_ACTION_SEND_CSV, TRV_REPORT_FORMAT_CSV},
};

// Serves both as a lookup and as the test whether a type belongs to a table. *format is written
// only on a match, so after a miss the caller's value is unchanged and the next table can be
// tried.
template <size_t N>
int FindActionFormat(const ActionFormat (&table)[N], uint32_t actionType, uint32_t* format)
{
    for (const ActionFormat& entry : table) {
        if (entry.ActionType == actionType) {
            *format = entry.Format;
            return 1;
        }
    }
    return 0;
}

// Waits for an export thread to end, looking every 200 ms; 1 when it
// completed.
int WaitForExport(TRV_SizeReporter* reporter)
{
    for (;;) {
        // The status is looked at before any waiting, so an export that has already ended returns
        // without delay.
        if (reporter->GetProcessStatus() != TRV_SIZE_REPORTER_RUNNING)
            return reporter->GetProcessStatus() == TRV_SIZE_REPORTER_DONE ? 1 : 0;
        uint32_t waited = reporter->Wait(kPollMs);
        if (waited == 1 && reporter->GetProcessStatus() == TRV_SIZE_REPORTER_RUNNING)
            return 0;  // the thread is gone without a final status
        // The sleep keeps the loop from spinning should Wait come back early while the export is
        // still running.
        if (waited == 0)
            TRV_Sleep(kPollMs);
    }
}

// Puts back the report's export tree and title, which an action points at
// its directory, so that later exports of the report show all of it again.
class ExportStateGuard {
public:
    // The title is copied because the report's own text may be replaced while the guard lives,
    // whereas the tree is only borrowed. GetReportTitle must give a text, not null, since a
    // std::string is built from it.
    explicit ExportStateGuard(TRV_SizeReport* report)
        : m_Report(report), m_Tree(report->GetExportTree()), m_Title(report->GetReportTitle())
    {
    }
    // Runs on every way out of the scope, early returns included. The report has to outlive the
    // guard.
    ~ExportStateGuard()
    {
        m_Report->SetExportTree(m_Tree);
        m_Report->SetReportTitle(m_Title.c_str());
    }
    // Not copyable, because a second guard would restore the report again at a moment of its own.
    ExportStateGuard(const ExportStateGuard&) = delete;
    ExportStateGuard& operator=(const ExportStateGuard&) = delete;

private:
    TRV_SizeReport* m_Report;
    TRV_SizeTree* m_Tree;
    std::string m_Title;
};

// The normalised explicit file name a save result names: its action value
// when that is neither empty nor an existing directory; else "".
std::string ExplicitSaveFile(const TRV_SizeActionResult* result)
{
    // The format found here is dropped; the lookup only tells whether the result is a save action.
    uint32_t format = 0;
    if (!FindActionFormat(kSaveActions, result->GetActionType(), &format))
        return std::string();
    char path[TRV_MAX_PATH];
    // The normalised path is the key under which ExecuteActions counts shared targets, so
    // spellings that normalise alike count as one file. An existing directory is left out because
    // SaveReport has a file name generated inside it.
    if (!TRV_NormalizePath(result->GetActionValue(), path, sizeof(path), 0) || TRV_IsDirExists(path))
        return std::string();
    return path;
}

// The file name with "_<id>" before its extension.
std::string WithResultId(const std::string& path, uint32_t id)
{
    std::string suffix = "_" + std::to_string(id);
    // The extension is looked for in the file name alone, so a dot in a directory name is not
    // mistaken for one: "/r.d/disk" with id 7 becomes "/r.d/disk_7".
    const char* name = TRV_GetFileName(path.c_str());
    const char* extension = name ? TRV_GetExtension(name) : nullptr;
    if (!extension)
        return path + suffix;
    // The extension pointer is taken to stand just behind the dot, hence the minus one. For
    // "/r/disk.html" and id 7 it stands at offset 8, the dot is at 7, and the result is
    // "/r/disk_7.html".
    size_t dot = static_cast<size_t>(extension - path.c_str()) - 1;
    return path.substr(0, dot) + suffix + path.substr(dot);
}

}  // namespace

TRV_SizeActionCtrl::TRV_SizeActionCtrl(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params)
    : m_Config(config), m_UserConfig(userConfig), m_Params(params)
{
    SetObjectValid(1);
}

// A copy shares the same three borrowed configuration objects. None of them is owned here, which
// is why the defaulted copy and destructor are enough.
TRV_SizeActionCtrl::TRV_SizeActionCtrl(const TRV_SizeActionCtrl& other) = default;

TRV_SizeActionCtrl& TRV_SizeActionCtrl::operator=(const TRV_SizeActionCtrl& other) = default;

TRV_SizeActionCtrl::~TRV_SizeActionCtrl() = default;

int TRV_SizeActionCtrl::ExecuteActions(TRV_SizeReport* report, TRV_ActionCtrl* controller, uint32_t* userCommands)
{
    return ExecuteActions(report, controller, userCommands, nullptr);
}

// Makes two passes over the result list: the first counts the explicit target files, the second
// runs the actions. The output parameters are reset before any check, so they are defined even
// when the call returns 0 at once.
int TRV_SizeActionCtrl::ExecuteActions(TRV_SizeReport* report, TRV_ActionCtrl* controller, uint32_t* userCommands,
                                       TRV_SizeActionResult** failed)
{
    if (failed)
        *failed = nullptr;
    if (userCommands)
        *userCommands = 0;
    if (!controller) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeActionCtrl::ExecuteActions: action controller is not set");
        return 0;
    }
    if (!report)
        return 0;

    // Explicit file names that several pending saves share: each of them
    // gets its result id, so that no directory's report replaces another's.
    std::map<std::string, uint32_t> saveFiles;
    // The counting has to be complete before the first save runs, or the first of several sharers
    // would not know about the others. Two pending saves to "/r/a.html" with ids 3 and 4 count 2
    // and go to "/r/a_3.html" and "/r/a_4.html"; a single one keeps its name. Results that are no
    // longer pending are not counted.
    for (auto* node = report->GetActionsResultList()->GetHead(); node; node = node->m_Next) {
        if (node->m_Item->GetProcessStatus() != TRV_SIZE_RESULT_PENDING)
            continue;
        std::string file = ExplicitSaveFile(node->m_Item);
        if (!file.empty())
            saveFiles[file] += 1;
    }

    uint32_t started = 0;
    int ok = 1;
    for (auto* node = report->GetActionsResultList()->GetHead(); ok && node; node = node->m_Next) {
        TRV_SizeActionResult* result = node->m_Item;
        if (result->GetProcessStatus() != TRV_SIZE_RESULT_PENDING)
            continue;
        TRV_SizeTree* directory = nullptr;
        // The lookup comes before the status change. A result whose directory is not in the tree
        // therefore ends the run still pending, unlike one whose action fails.
        if (!report->GetSizeTree()->GetDirectory(result->GetDirectory(), &directory) || !directory) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeActionCtrl::ExecuteActions: Cannot access size tree - %s",
                       result->GetDirectory());
            ok = 0;
            if (failed)
                *failed = result;
            break;
        }
        // Executed before it runs: a failed action is not retried by a later run.
        result->SetProcessStatus(TRV_SIZE_RESULT_EXECUTED);

        uint32_t type = result->GetActionType();
        uint32_t format = 0;
        // These types send the report as the mail body alone; the kMailActions types further down
        // add an attachment.
        if (type == TRV_SIZE_ACTION_EMAIL_HTML || type == TRV_SIZE_ACTION_EMAIL_TEXT) {
            uint32_t body = type == TRV_SIZE_ACTION_EMAIL_HTML ? TRV_REPORT_FORMAT_HTML : TRV_REPORT_FORMAT_TEXT;
            ok = SendEmailNotification(result, report, directory, body, TRV_SIZE_MODE_SUMMARY, controller);
        } else if (type == TRV_SIZE_ACTION_USER_CMD) {
            TRV_List<uint32_t> inputDirs;
            TRV_List<uint32_t> inputFiles;
            // The result's directory is the command's only input, and the file list is passed
            // empty. If the directory cannot be added, the command is not started.
            ok = inputDirs.AddItemToTail(0u, result->GetDirectory()) &&
                 controller->ExecuteUserCommand(result->GetActionValue(), &inputDirs, &inputFiles, 0);
            if (ok)
                started += 1;
        } else if (type == TRV_SIZE_ACTION_CUSTOM_CMD) {
            ok = ExecuteCustomCommand(result, controller);
        } else if (FindActionFormat(kSaveActions, type, &format)) {
            // The configured value is passed on as it stands. The normalised path replaces it only
            // when the id has to be inserted for a shared target.
            std::string destination = result->GetActionValue();
            std::string file = ExplicitSaveFile(result);
            if (!file.empty() && saveFiles[file] > 1)
                destination = WithResultId(file, result->GetResultId());
            // SaveReport exports whatever the report's export tree is, so the tree must be set
            // before the call. The guard restores it whether or not the save succeeds.
            ExportStateGuard guard(report);
            report->SetExportTree(directory);
            ok = SaveReport(result, report, format, TRV_SIZE_MODE_COMPACT_TREE, destination.c_str(), controller);
        } else if (FindActionFormat(kMailActions, type, &format)) {
            ok = SendEmailReport(result, report, directory, format, TRV_SIZE_MODE_SUMMARY, controller);
        } else {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeActionCtrl::ExecuteActions: Invalid action type - %" PRId32,
                       static_cast<int32_t>(type));
            ok = 0;
        }
        if (!ok && failed)
            *failed = result;
    }
    // Written after a failure too, so the caller learns of the commands started before the run
    // ended.
    if (userCommands)
        *userCommands = started;
    return ok;
}

int TRV_SizeActionCtrl::ExecuteCustomCommand(TRV_SizeActionResult* result, TRV_ActionCtrl* controller)
{
    std::vector<std::string> words;
    char reason[TRV_MAX_NAME] = "";
    // An empty word list is refused as well: with no program name in front, the directory appended
    // below would become the first word of the command.
    if (!TRV_SplitCommandLine(result->GetActionValue(), &words, reason, sizeof(reason)) || words.empty()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeActionCtrl::ExecuteActions: invalid custom command - %s%s%s",
                   result->GetActionValue(), reason[0] ? " - " : "", reason);
        return 0;
    }
    // With the words "du" and "-s" and the directory "/srv/my data", the command has three words,
    // and the blank stays inside the last one.
    words.emplace_back(result->GetDirectory());
    return controller->ExecuteCustomCommand(words);
}

// Exports the directory into memory and sends the text only when the export completed. The subject
// is built first, so an invalid condition fails before an export thread is started.
int TRV_SizeActionCtrl::SendEmailNotification(TRV_SizeActionResult* result, TRV_SizeReport* report,
                                              TRV_SizeTree* directory, uint32_t format, uint32_t reportMode,
                                              TRV_ActionCtrl* controller)
{
    // Declared before the reporter and so destroyed after it: the report gets its tree back only
    // once the reporter is gone.
    ExportStateGuard guard(report);
    report->SetExportTree(directory);
    char subject[kSubjectLength];
    if (!result->BuildResultDescription(TRV_SIZE_NOTIFICATION_PREFIX, subject, sizeof(subject)))
        return 0;

    // The reporter writes into this list from its thread, so the list is declared first and
    // outlives it.
    TRV_StringList body;
    TRV_SizeReporter reporter(m_Config, m_UserConfig, m_Params);
    reporter.SetCompress(0);
    reporter.SetFilterActive(0);
    reporter.SetExportLevels(1);
    reporter.SetFilesPerDir(1000);
    // The wait is reached only when the thread was started; either failure ends the method without
    // a mail.
    if (!reporter.StartExport(report, format, reportMode, &body) || !WaitForExport(&reporter))
        return 0;

    // The temporary strings live until the end of the full expression, so their c_str pointers
    // hold for the whole call.
    if (!controller->SendNotification(m_UserConfig, TRV_MailHeaderText(result->GetActionValue()).c_str(),
                                      TRV_MailHeaderText(subject).c_str(), &body, format)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Unable to send e-mail notification to - %s", result->GetActionValue());
        TRV_REPORT(TRV_LEVEL_ERROR, "Please, open the options dialog and verify e-mail account settings.");
        return 0;
    }
    return 1;
}

// Runs two exports of the same directory on one reporter, first the mail body into memory and then
// the attachment into a file. A mail goes out only when both completed and the subject could be
// built.
int TRV_SizeActionCtrl::SendEmailReport(TRV_SizeActionResult* result, TRV_SizeReport* report,
                                        TRV_SizeTree* directory, uint32_t format, uint32_t reportMode,
                                        TRV_ActionCtrl* controller)
{
    char tempDir[TRV_MAX_PATH];
    if (!TRV_GetTempDir(tempDir, sizeof(tempDir), 1)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeActionCtrl::SendEmailReport: cannot get temp directory");
        return 0;
    }
    // Looked up before the private directory is created, so an unsupported format leaves nothing
    // to remove.
    const FormatSettings* settings = FindFormat(kMailFormats, format);
    if (!settings) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeActionCtrl::SendEmailReport: invalid report format - %" PRIu32, format);
        return 0;
    }

    // The attachment gets the telling name of a generated report, inside a
    // directory of its own that only this user can enter (in a shared
    // temporary directory others could plant a link at a name they can
    // predict).
    char privateDir[TRV_MAX_PATH];
    uint32_t error = 0;
    if (!TRV_MakeTempDir("harbrook_mail_", privateDir, sizeof(privateDir), &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeActionCtrl::SendEmailReport: cannot get temp directory (ERR:%" PRIu32 ")",
                   error);
        return 0;
    }
    char attachment[TRV_MAX_PATH];
    int generated = 0;
    if (!TRV_HbkBuildReportFileName(format, kReportBaseName, privateDir, &generated, attachment, sizeof(attachment))) {
        // No export has run yet, so the directory is all there is to take away.
        TRV_RemoveDirectory(privateDir);
        return 0;
    }

    // Stays 0 unless every stage succeeds. The block below records failures in flags instead of
    // returning, so the cleanup after it is always reached. Its end also destroys the reporter and
    // restores the report before the attachment is deleted.
    int sent = 0;
    {
        ExportStateGuard guard(report);
        report->SetExportTree(directory);
        char title[kSubjectLength];
        // A title that cannot be built does not stop the exports, and the report keeps the one it
        // had. The same condition is checked again for the subject, so no mail is sent in that
        // case.
        if (result->BuildResultDescription("", title, sizeof(title)))
            report->SetReportTitle(title);

        // The body is either text or HTML. A PDF or CSV attachment, for example, travels with an
        // HTML body.
        uint32_t bodyFormat = format == TRV_REPORT_FORMAT_TEXT ? TRV_REPORT_FORMAT_TEXT : TRV_REPORT_FORMAT_HTML;
        TRV_StringList body;
        TRV_SizeReporter reporter(m_Config, m_UserConfig, m_Params);
        reporter.SetCompress(0);
        reporter.SetFilterActive(0);
        reporter.SetExportLevels(1);
        reporter.SetFilesPerDir(100);
        int exported = reporter.StartExport(report, bodyFormat, reportMode, &body) && WaitForExport(&reporter);
        if (exported) {
            // The reporter is used a second time, so its first export is wound up before the
            // settings change. Levels and files per directory are replaced by the attachment's,
            // while the compression and filter settings stay as set above.
            reporter.StopAll();
            reporter.SetExportLevels(settings->Levels);
            reporter.SetFilesPerDir(settings->FilesPerDir);
            exported = reporter.StartExport(report, format, reportMode, attachment) && WaitForExport(&reporter);
        }
        char subject[kSubjectLength];
        if (exported && result->BuildResultDescription(TRV_SIZE_NOTIFICATION_PREFIX, subject, sizeof(subject))) {
            sent = controller->SendNotification(m_UserConfig, TRV_MailHeaderText(result->GetActionValue()).c_str(),
                                                TRV_MailHeaderText(subject).c_str(), &body, bodyFormat, attachment,
                                                format);
            if (!sent) {
                TRV_REPORT(TRV_LEVEL_ERROR, "Unable to send e-mail notification to - %s", result->GetActionValue());
                TRV_REPORT(TRV_LEVEL_ERROR, "Please, open the options dialog and verify e-mail account settings.");
            }
        }
    }
    // The attachment may not exist when an export failed, hence the test. It is deleted before the
    // directory that holds it.
    if (TRV_IsPathExists(attachment))
        TRV_DeleteFile(attachment);
    TRV_RemoveDirectory(privateDir);
    return sent;
}

// Does not use the result: what is saved follows from the report's current export tree, which the
// caller sets beforehand. The format must have a row in kSaveFormats.
int TRV_SizeActionCtrl::SaveReport(TRV_SizeActionResult* /*result*/, TRV_SizeReport* report, uint32_t format,
                                   uint32_t reportMode, const char* destination, TRV_ActionCtrl* controller)
{
    if (!controller) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeActionCtrl::SaveReport: action controller is not set");
        return 0;
    }
    const FormatSettings* settings = FindFormat(kSaveFormats, format);
    if (!settings) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeActionCtrl::SaveReport: invalid report format - %" PRIu32, format);
        return 0;
    }
    if (!report)
        return 0;

    // An explicit file is written as it is; into a directory (or, without a
    // destination, the user's directory) goes a generated name, and only
    // generated reports are pruned afterwards.
    char file[TRV_MAX_PATH];
    int generated = 0;
    const std::string target = controller->GetReportTarget(destination);
    // An empty target is passed as null, which asks for the user's directory. The controller can
    // still refuse the finished path here, before an export thread exists.
    if (!TRV_HbkBuildReportFileName(format, kReportBaseName, target.empty() ? nullptr : target.c_str(), &generated,
                                    file, sizeof(file)) ||
        !controller->CheckReportFile(file))
        return 0;

    TRV_SizeReporter reporter(m_Config, m_UserConfig, m_Params);
    reporter.SetCompress(0);
    // The flag was filled in by TRV_HbkBuildReportFileName, so the name has to be built before
    // this call.
    reporter.SetManageReports(generated);
    reporter.SetExportLevels(settings->Levels);
    reporter.SetFilesPerDir(settings->FilesPerDir);
    if (!reporter.StartExport(report, format, reportMode, file))
        return 0;
    // There is no WaitForExport here because the controller follows the export. The reporter is a
    // local object, so the export must be over when this call returns.
    return controller->ExecuteAction(&reporter) ? 1 : 0;
}
