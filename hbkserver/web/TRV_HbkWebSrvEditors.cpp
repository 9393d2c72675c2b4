// The typed command editors of "edit_command" and "edit_command_options":
// one frame for every command type (the command loaded, its name, its
// input and exclude directories, the toolbar; the save that refills the
// directories, checks that an input is left and stores the command), with
// each type's own rows and words. Also the quick-command flow that the
// analyze, classify and duplicates pages share, and the directory helpers.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "commands/TRV_Command.h"
#include "commands/TRV_CommandInfo.h"
#include "commands/TRV_CommandList.h"
#include "commands/TRV_OperationKinds.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_DiskVolume.h"
#include "fs/TRV_FileSystem.h"
#include "rules/TRV_HttpRules.h"
#include "rules/TRV_SearchRuleList.h"
#include "service/TRV_HarbrookCtrl.h"
#include "clsmodel/TRV_ClsModuleInfo.h"
#include "settings/TRV_ClsOperation.h"
#include "settings/TRV_DupOperation.h"
#include "settings/TRV_SearchOperation.h"
#include "settings/TRV_SizeOperation.h"
#include "text/TRV_String.h"
#include "text/TRV_UrlEscape.h"
#include "web/TRV_HbkWebSrv.h"
#include "xml/TRV_XmlEscape.h"

namespace {

// The words of one typed editor.
struct EditorWords {
    const char* Title;           // the editor's title
    const char* LoadError;       // "%s" the command's name
    const char* ReadError;
    const char* SaveLoadError;   // the save's messages
    const char* SaveReadError;
    const char* SerializeError;
    const char* StoreError;
    const char* NoInputs;        // the information asking for directories
    const char* OptionsTitle;
    const char* OptionsLoadError;
    const char* OptionsReadError;
};

const EditorWords kSizeWords = {
    "Edit Disk Space Analysis Command",         "Cannot load disk analysis command - %s",
    "Cannot deserialize disk analysis command - %s", "Cannot load user-defined command - %s",
    "Cannot deserialize user-defined command - %s", "Cannot serialize user-defined command - %s",
    "Cannot save user-defined command - %s",    "Please, enter one or more directories to analyze.",
    "Disk Space Analysis Options",              "Cannot load user-defined command - %s",
    "Cannot deserialize user-defined command - %s"};

const EditorWords kClsWords = {
    "Edit File Classification Command",          "Cannot load file classification command - %s",
    "Cannot deserialize file classification command - %s", "Cannot load classification command - %s",
    "Cannot deserialize classification command - %s", "Cannot serialize classification command - %s",
    "Cannot save classification command - %s",   "Please, enter one or more directories to analyze.",
    "File Classification Options",               "Cannot load classification command - %s",
    "Cannot deserialize classification command - %s"};

const EditorWords kDupWords = {
    "Edit Duplicate Files Search Command",        "Cannot load duplicate files search command - %s",
    "Cannot deserialize duplicate files search command - %s", "Cannot load duplicate files search command - %s",
    "Cannot deserialize duplicate files search command - %s",
    "Cannot serialize duplicate files search command - %s", "Cannot save duplicate files search command - %s",
    "Please, enter one or more directories to analyze.", "Duplicate Files Search Options",
    "Cannot load duplicate files search command - %s",
    "Cannot deserialize duplicate files search command - %s"};

const EditorWords kSearchWords = {
    "Edit File Search Command",                  "Cannot load file search command - %s",
    "Cannot deserialize file search command - %s", "Cannot load file search command - %s",
    "Cannot deserialize search command - %s",    "Cannot serialize file search command - %s",
    "Cannot save file search command - %s",      "Please, enter one or more directories to search.",
    "",                                          "",
    ""};

// A command and its operation as an editor reads them. Step 0: loaded;
// 1: the command could not be loaded; 2: the operation not read.
template <class Operation>
struct Loaded {
    explicit Loaded(TRV_HbkConfigUser* user) : Command(user), Op(user) {}
    TRV_Command Command;
    Operation Op;
};

template <class Operation>
int LoadEdited(TRV_HbkConfigUser* user, const TRV_CommandInfo* info, Loaded<Operation>* loaded)
{
    std::lock_guard<std::mutex> guard(user->GetLock());
    if (!user->GetCommandList()->LoadCommand(info, &loaded->Command))
        return 1;
    if (!loaded->Op.Deserialize(loaded->Command.GetData()))
        return 2;
    return 0;
}

template <class Operation>
int StoreEdited(TRV_HbkConfigUser* user, Loaded<Operation>* loaded)
{
    std::lock_guard<std::mutex> guard(user->GetLock());
    loaded->Command.GetData()->Clear();
    if (!loaded->Op.Serialize(loaded->Command.GetData()))
        return 1;
    if (!user->GetCommandList()->SaveCommand(&loaded->Command))
        return 2;
    return 0;
}

// The report title posted into a field of the length (the rest is cut at a
// character boundary).
std::string PostedTitle(tagTRV_HTTP_WEB_DATA* webData, size_t length)
{
    std::string title;
    if (!TRV_HbkWebSrv::GetPostText(webData, "report_title", &title, 4095))
        return std::string();
    char cut[TRV_MAX_PATH];
    TRV_StrnCpy(cut, title.c_str(), static_cast<uint32_t>(length + 1 < sizeof(cut) ? length + 1 : sizeof(cut)));
    return cut;
}

// An unsigned decimal posted as text: leading blanks skipped, reading stops
// at the first non-digit, no number gives 0. 1 when posted and not empty.
int PostedCount(tagTRV_HTTP_WEB_DATA* webData, const char* name, uint32_t* value)
{
    std::string text;
    if (!TRV_HbkWebSrv::GetPostText(webData, name, &text, 4095) || text.empty())
        return 0;
    const uint64_t number = TRV_AtoUint64(text.c_str());
    *value = number > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(number);
    return 1;
}

void AddNumberRow(TRV_HttpPage& page, const char* label, const char* name, uint32_t value)
{
    page.AddString("<tr><td>%s</td>", label);
    page.AddString("<td><input type='text' class='command_entry' name='%s' maxlength='32' value='%" PRIu32
                   "'></td></tr>",
                   name, value);
}

}  // namespace

// ---- directory helpers

std::string TRV_HbkWebSrv::JoinDirs(const TRV_ConfigObj* list)
{
    std::string text;
    if (!list)
        return text;
    const TRV_FieldList* fields = list->GetFieldList();
    for (uint32_t i = 0; i < list->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (!list->GetFieldByIndex(i, &field) || !field)
            continue;
        const char* path = field->GetName();
        if (!path || !*path)
            continue;
        const size_t extra = strlen(path) + (text.empty() ? 0 : 1);
        if (text.size() + extra >= 4096)
            break;
        if (!text.empty())
            text += ';';
        text += path;
    }
    (void)fields;
    return text;
}

int TRV_HbkWebSrv::ReadDirs(const std::string& text, TRV_ConfigObj* list, int unique)
{
    list->Clear();
    uint32_t position = 0;
    char token[TRV_MAX_PATH];
    while (TRV_GetToken2(text.c_str(), &position, token, sizeof(token), ';')) {
        if (*text.c_str() && text[position] == ';')
            ++position;
        if (!token[0])
            continue;
        if (unique && list->IsFieldExists(token))
            continue;
        if (!list->AddField(token, "", 0))
            return 0;
    }
    return 1;
}

// ---- the frame of the typed editors

int TRV_HbkWebSrv::OpenCommandEditor(tagTRV_HTTP_WEB_DATA* webData, const TRV_CommandInfo* info, const char* title,
                                     const TRV_Command* command, const TRV_ConfigObj* excludes)
{
    TRV_HttpPage& page = webData->Reply->Page;
    if (!page.OpenPage(title))
        return 0;
    AddPageHeader(webData);
    AddCaption(webData, title);
    page.AddString("<form method='POST' action='edit_command?sid=%s&cid=%" PRIu32 "'>", Sid(webData).c_str(),
                   info->GetId());
    AddTokenField(webData);
    page.AddString("<table border=0 padding=0 cellpadding=0 cellspacing=0 class='command' style='width: 540px;'>");
    page.AddString("<tr><td style='padding-top: 10px'>Command Name:</td>");
    page.AddString("<td style='padding-top: 10px'><input type='text' class='command_entry' name='command_name' "
                   "maxlength='%u' value='%s' readonly='readonly'></td></tr>",
                   130u, TRV_FormatHtmlString(info->GetName()).c_str());
    page.AddString("<tr><td>Process Directories:</td>");
    page.AddString("<td><input type='text' class='command_entry' name='process_dirs' maxlength='%u' "
                   "value='%s'></td></tr>",
                   4096u, TRV_FormatHtmlString(JoinDirs(command->GetInputDirs()).c_str()).c_str());
    if (excludes) {
        page.AddString("<tr><td>Exclude Directories:</td>");
        page.AddString("<td><input type='text' class='command_entry' name='exclude_dirs' maxlength='%u' "
                       "value='%s'></td></tr>",
                       4096u, TRV_FormatHtmlString(JoinDirs(excludes).c_str()).c_str());
    }
    return 1;
}

void TRV_HbkWebSrv::CloseCommandEditor(tagTRV_HTTP_WEB_DATA* webData, const TRV_CommandInfo* info, int rules)
{
    TRV_HttpPage& page = webData->Reply->Page;
    const std::string sid = Sid(webData);
    char address[320];
    page.AddString("</table>");
    page.AddString("<div class='toolbar'>");
    // Buttons to pages this server does not serve are left out.
    struct Button {
        const char* Label;
        const char* Path;
    };
    const Button buttons[] = {{"Rules", "edit_command_rules"},
                              {"Actions", "edit_command_actions"},
                              {"Options", "edit_command_options"},
                              {"Rename", "rename_command"}};
    for (const Button& button : buttons) {
        if ((!rules && strcmp(button.Path, "edit_command_rules") == 0) || !IsPageRegistered(button.Path))
            continue;
        snprintf(address, sizeof(address), "%s?sid=%s&cid=%" PRIu32, button.Path, sid.c_str(), info->GetId());
        AddButton(webData, button.Label, address);
    }
    page.AddString("<input type=submit value='Save' style='margin-left: 40px;' >");
    CloseFormToolbar(webData, "Cancel", ("status?sid=" + sid).c_str());
}

void TRV_HbkWebSrv::AddPerfModeRow(tagTRV_HTTP_WEB_DATA* webData, uint32_t mode)
{
    TRV_HttpPage& page = webData->Reply->Page;
    page.AddString("<tr><td>Performance Mode:</td><td><select name='perf_mode' class='command_select'>");
    const char* names[] = {"Full Speed", "Medium Speed", "Low Speed"};
    for (uint32_t value = 0; value < 3; ++value)
        page.AddString("<option value='%" PRIu32 "'%s>%s</option>", value, value == mode ? " selected" : "",
                       names[value]);
    page.AddString("</select></td></tr>");
}

namespace {

// The typed editor of one operation type. Extra writes the editor's own
// rows; Apply reads its own posted fields (0 with the answer written).
template <class Operation, class Extra>
int EditTyped(TRV_HbkWebSrv* server, tagTRV_HTTP_WEB_DATA* webData, const TRV_CommandInfo* info,
              const EditorWords& words, int excludes, Extra extra)
{
    Loaded<Operation> loaded(server->GetUserConfig());
    const int step = LoadEdited(server->GetUserConfig(), info, &loaded);
    if (step) {
        server->AddErrorMessage(webData, 200, 1, step == 1 ? words.LoadError : words.ReadError,
                                TRV_FormatHtmlString(info->GetName()).c_str());
        return 1;
    }
    if (!server->OpenCommandEditor(webData, info, words.Title, &loaded.Command,
                                   excludes ? loaded.Op.GetExcludeDirs() : nullptr))
        return 0;
    extra(&loaded.Op);
    server->CloseCommandEditor(webData, info, 1);
    return 1;
}

template <class Operation, class Apply>
int SaveTyped(TRV_HbkWebSrv* server, tagTRV_HTTP_WEB_DATA* webData, const TRV_CommandInfo* info,
              const EditorWords& words, int excludes, Apply apply)
{
    if (!server->ValidatePostToken(webData, ""))
        return 1;
    const std::string name = TRV_FormatHtmlString(info->GetName());
    Loaded<Operation> loaded(server->GetUserConfig());
    const int step = LoadEdited(server->GetUserConfig(), info, &loaded);
    if (step) {
        server->AddErrorMessage(webData, 200, 1, step == 1 ? words.SaveLoadError : words.SaveReadError, name.c_str());
        return 1;
    }
    std::string text;
    if (webData->Request->GetPostField("process_dirs", &text) &&
        !TRV_HbkWebSrv::ReadDirs(text, loaded.Command.GetInputDirs(), 0)) {
        server->AddErrorMessage(webData, 200, 1, words.SerializeError, name.c_str());
        return 1;
    }
    if (excludes && webData->Request->GetPostField("exclude_dirs", &text) &&
        !TRV_HbkWebSrv::ReadDirs(text, loaded.Op.GetExcludeDirs(), 1)) {
        server->AddErrorMessage(webData, 200, 1, words.SerializeError, name.c_str());
        return 1;
    }
    if (!apply(&loaded.Op))
        return 1;
    if (loaded.Command.GetInputDirs()->GetFieldCount() == 0) {
        server->AddInfoMessage(webData, 200, 1, "%s", words.NoInputs);
        return 1;
    }
    const int stored = StoreEdited(server->GetUserConfig(), &loaded);
    if (stored) {
        server->AddErrorMessage(webData, 200, 1, stored == 1 ? words.SerializeError : words.StoreError, name.c_str());
        return 1;
    }
    return webData->Reply->Page.RedirectTo(("status?sid=" + TRV_HbkWebSrv::Sid(webData)).c_str());
}

template <class Operation, class Extra>
int EditTypedOptions(TRV_HbkWebSrv* server, tagTRV_HTTP_WEB_DATA* webData, const TRV_CommandInfo* info,
                     const EditorWords& words, Extra extra)
{
    Loaded<Operation> loaded(server->GetUserConfig());
    const int step = LoadEdited(server->GetUserConfig(), info, &loaded);
    if (step) {
        server->AddErrorMessage(webData, 200, 1, step == 1 ? words.OptionsLoadError : words.OptionsReadError,
                                TRV_FormatHtmlString(info->GetName()).c_str());
        return 1;
    }
    TRV_HttpPage& page = webData->Reply->Page;
    if (!page.OpenPage(words.OptionsTitle))
        return 0;
    server->AddPageHeader(webData);
    server->AddCaption(webData, words.OptionsTitle);
    page.AddString("<form method='POST' action='edit_command_options?sid=%s&cid=%" PRIu32 "'>",
                   TRV_HbkWebSrv::Sid(webData).c_str(), info->GetId());
    server->AddTokenField(webData);
    page.AddString("<table border=0 padding=0 cellpadding=0 cellspacing=0 class='command'>");
    page.AddString("<tr><td style='padding-top: 10px'>Report Title:</td>");
    page.AddString("<td style='padding-top: 10px'><input type='text' class='command_entry' name='report_title' "
                   "maxlength='%u' value='%s'></td></tr>",
                   260u, TRV_FormatHtmlString(loaded.Op.GetReportTitle()).c_str());
    extra(&loaded.Op);
    server->AddPerfModeRow(webData, loaded.Op.GetProcessOptions()->GetPerfMode());
    page.AddString("</table>");
    page.AddString("<input type=submit value='Save'>");
    server->AddBackButton(webData, "Cancel");
    page.AddString("</form>");
    server->AddPageFooter(webData);
    return 1;
}

template <class Operation, class Apply>
int SaveTypedOptions(TRV_HbkWebSrv* server, tagTRV_HTTP_WEB_DATA* webData, const TRV_CommandInfo* info,
                     const EditorWords& words, Apply apply)
{
    if (!server->ValidatePostToken(webData, ""))
        return 1;
    const std::string name = TRV_FormatHtmlString(info->GetName());
    Loaded<Operation> loaded(server->GetUserConfig());
    const int step = LoadEdited(server->GetUserConfig(), info, &loaded);
    if (step) {
        server->AddErrorMessage(webData, 200, 1, step == 1 ? words.OptionsLoadError : words.OptionsReadError,
                                name.c_str());
        return 1;
    }
    const std::string title = PostedTitle(webData, 259);
    if (!title.empty())
        loaded.Op.SetReportTitle(title.c_str());
    uint32_t mode = 0;
    if (TRV_HbkWebSrv::GetPostNumber(webData, "perf_mode", &mode) && mode <= 2)
        loaded.Op.GetProcessOptions()->SetPerfMode(mode);
    apply(&loaded.Op);
    const int stored = StoreEdited(server->GetUserConfig(), &loaded);
    if (stored) {
        server->AddErrorMessage(webData, 200, 1, stored == 1 ? words.SerializeError : words.StoreError, name.c_str());
        return 1;
    }
    char address[320];
    snprintf(address, sizeof(address), "edit_command?sid=%s&cid=%" PRIu32, TRV_HbkWebSrv::Sid(webData).c_str(),
             info->GetId());
    return webData->Reply->Page.RedirectTo(address);
}

}  // namespace

// ---- disk space analysis

int TRV_HbkWebSrv::EditCommandSize(tagTRV_HTTP_WEB_DATA* webData, const TRV_CommandInfo* info)
{
    return EditTyped<TRV_SizeOperation>(this, webData, info, kSizeWords, 1,
                                                                           [](TRV_SizeOperation*) {});
}

int TRV_HbkWebSrv::SaveCommandSize(tagTRV_HTTP_WEB_DATA* webData, const TRV_CommandInfo* info)
{
    return SaveTyped<TRV_SizeOperation>(this, webData, info, kSizeWords, 1, [](TRV_SizeOperation*) { return 1; });
}

int TRV_HbkWebSrv::EditCommandOptionsSize(tagTRV_HTTP_WEB_DATA* webData, const TRV_CommandInfo* info)
{
    return EditTypedOptions<TRV_SizeOperation>(this, webData, info, kSizeWords, [webData](TRV_SizeOperation* op) {
        TRV_HttpPage& page = webData->Reply->Page;
        AddNumberRow(page, "Report History:", "report_history", op->GetReportHistory());
        AddNumberRow(page, "Max Report Levels:", "report_levels", op->GetReportLevels());
        AddNumberRow(page, "Files Per Directory:", "files_per_dir", op->GetItemsPerLevel());
    });
}

int TRV_HbkWebSrv::SaveCommandOptionsSize(tagTRV_HTTP_WEB_DATA* webData, const TRV_CommandInfo* info)
{
    return SaveTypedOptions<TRV_SizeOperation>(this, webData, info, kSizeWords, [webData](TRV_SizeOperation* op) {
        uint32_t value = 0;
        if (PostedCount(webData, "files_per_dir", &value))
            op->SetItemsPerLevel(value);
        if (PostedCount(webData, "report_levels", &value))
            op->SetReportLevels(value);
        if (PostedCount(webData, "report_history", &value))
            op->SetReportHistory(value ? value : 10);
    });
}

// ---- file classification

int TRV_HbkWebSrv::EditCommandCls(tagTRV_HTTP_WEB_DATA* webData, const TRV_CommandInfo* info)
{
    return EditTyped<TRV_ClsOperation>(
        this, webData, info, kClsWords, 1, [this, webData](TRV_ClsOperation* op) {
            TRV_HttpPage& page = webData->Reply->Page;
            page.AddString("<tr><td>Classification Plugin:</td>");
            page.AddString("<td><select class='command_select' id='plugin' name='plugin' class='category_select'>");
            for (const auto& [id, name] : PluginList())
                page.AddString("<option value='%" PRIu32 "'%s>%s</option>", id,
                               name == op->GetPluginName() ? " selected" : "",
                               TRV_FormatHtmlString(name.c_str()).c_str());
            page.AddString("</select></td></tr>");
        });
}

int TRV_HbkWebSrv::SaveCommandCls(tagTRV_HTTP_WEB_DATA* webData, const TRV_CommandInfo* info)
{
    return SaveTyped<TRV_ClsOperation>(this, webData, info, kClsWords, 1, [this, webData](TRV_ClsOperation* op) {
        uint32_t id = 0;
        if (!GetPostNumber(webData, "plugin", &id)) {
            AddErrorMessage(webData, 200, 1, "TRV_ClsWebSrv::UpdateCommand: cannot access plugin id in post data");
            return 0;
        }
        for (const auto& [pluginId, name] : PluginList()) {
            if (pluginId == id) {
                op->SetPluginName(name.c_str());
                return 1;
            }
        }
        AddErrorMessage(webData, 200, 1, "TRV_ClsWebSrv::UpdateCommand: Invalid plugin ID - %lu",
                        static_cast<unsigned long>(id));
        return 0;
    });
}

int TRV_HbkWebSrv::EditCommandOptionsCls(tagTRV_HTTP_WEB_DATA* webData, const TRV_CommandInfo* info)
{
    return EditTypedOptions<TRV_ClsOperation>(this, webData, info, kClsWords, [webData](TRV_ClsOperation* op) {
        TRV_HttpPage& page = webData->Reply->Page;
        AddNumberRow(page, "Max Report Levels:", "report_levels", op->GetReportLevels());
        AddNumberRow(page, "Max Files Per Class:", "files_per_class", op->GetFilesPerClass());
    });
}

int TRV_HbkWebSrv::SaveCommandOptionsCls(tagTRV_HTTP_WEB_DATA* webData, const TRV_CommandInfo* info)
{
    return SaveTypedOptions<TRV_ClsOperation>(this, webData, info, kClsWords, [webData](TRV_ClsOperation* op) {
        uint32_t value = 0;
        if (PostedCount(webData, "files_per_class", &value))
            op->SetFilesPerClass(value);
        if (PostedCount(webData, "report_levels", &value))
            op->SetReportLevels(value);
    });
}

// ---- duplicate files search

int TRV_HbkWebSrv::EditCommandDup(tagTRV_HTTP_WEB_DATA* webData, const TRV_CommandInfo* info)
{
    return EditTyped<TRV_DupOperation>(this, webData, info, kDupWords, 1,
                                                                         [](TRV_DupOperation*) {});
}

int TRV_HbkWebSrv::SaveCommandDup(tagTRV_HTTP_WEB_DATA* webData, const TRV_CommandInfo* info)
{
    return SaveTyped<TRV_DupOperation>(this, webData, info, kDupWords, 1, [](TRV_DupOperation*) { return 1; });
}

int TRV_HbkWebSrv::EditCommandOptionsDup(tagTRV_HTTP_WEB_DATA* webData, const TRV_CommandInfo* info)
{
    return EditTypedOptions<TRV_DupOperation>(this, webData, info, kDupWords, [](TRV_DupOperation*) {});
}

int TRV_HbkWebSrv::SaveCommandOptionsDup(tagTRV_HTTP_WEB_DATA* webData, const TRV_CommandInfo* info)
{
    return SaveTypedOptions<TRV_DupOperation>(this, webData, info, kDupWords, [](TRV_DupOperation*) {});
}

// ---- file search

int TRV_HbkWebSrv::EditCommandSearch(tagTRV_HTTP_WEB_DATA* webData, const TRV_CommandInfo* info)
{
    Loaded<TRV_SearchOperation> loaded(m_UserConfig);
    const int step = LoadEdited(m_UserConfig, info, &loaded);
    if (step) {
        AddErrorMessage(webData, 200, 1, step == 1 ? kSearchWords.LoadError : kSearchWords.ReadError,
                        TRV_FormatHtmlString(info->GetName()).c_str());
        return 1;
    }
    // The rule links of the page lead to the rule pages, which edit the
    // session's copy of the command: it starts as what the page shows.
    {
        std::lock_guard<std::recursive_mutex> guard(m_ListLock);
        if (!ReloadTempOperation(webData, info, "EditCommandRules", "EditCommandRules"))
            return 1;
    }
    const TRV_SearchRuleList* list = loaded.Op.GetSearchRules();
    char rootId[TRV_SEARCH_TEXT_SIZE] = {};
    list->BuildFullId(rootId, sizeof(rootId));
    TRV_HttpPage& page = webData->Reply->Page;
    const std::string sid = Sid(webData);
    if (!page.OpenPage(kSearchWords.Title))
        return 0;
    AddPageHeader(webData);
    AddCaption(webData, kSearchWords.Title);
    page.AddString("<form method='POST' action='edit_command?sid=%s&cid=%" PRIu32 "'>", sid.c_str(), info->GetId());
    AddTokenField(webData);
    page.AddString("<table border=0 padding=0 cellpadding=0 cellspacing=0 class='command' style='width: 620px; "
                   "margin-bottom: 0px; border-bottom: none;'>");
    page.AddString("<tr><td style='padding-top: 10px'>Search Directories:</td>");
    page.AddString("<td style='padding-top: 10px'><input type='text' class='command_entry' name='process_dirs' "
                   "maxlength='%u' value='%s'></td></tr>",
                   4096u, TRV_FormatHtmlString(JoinDirs(loaded.Command.GetInputDirs()).c_str()).c_str());
    page.AddString("</table>");
    page.AddString("<table border=0 padding=0 cellpadding=0 cellspacing=0 class='rules' style='width: 620px; "
                   "margin-top: 0px;'>");
    TRV_HttpRules rules(m_Config, m_UserConfig, m_Params, this);
    if (list->GetRuleCount() == 0)
        page.AddString("<tr><td style='padding: 20px;'><center>Press the 'Add Rule' button to add one or more file "
                       "search rules.</center></td></tr>");
    else if (!rules.ShowRuleList(&page, list, webData->SessionId, info->GetId(), 0))
        return 1;
    page.AddString("</table>");
    page.AddString("<div class='toolbar'>");
    char address[640];
    snprintf(address, sizeof(address), "add_command_rule?sid=%s&cid=%" PRIu32 "&pid=%s", sid.c_str(), info->GetId(),
             TRV_UrlEncode(rootId).c_str());
    AddButton(webData, "Add Rule", address);
    // Options and Actions have no page for a file search command: their
    // buttons are left out.
    snprintf(address, sizeof(address), "rename_command?sid=%s&cid=%" PRIu32, sid.c_str(), info->GetId());
    AddButton(webData, "Rename", address);
    page.AddString("<select name='rules_logic' style='margin-left: 10px; margin-right: 10px;'>");
    AddRulesLogicOptions(webData, list);
    page.AddString("</select>");
    page.AddString("<input type=submit value='Save'>");
    CloseFormToolbar(webData, "Cancel", ("status?sid=" + sid).c_str());
    return 1;
}

int TRV_HbkWebSrv::SaveCommandSearch(tagTRV_HTTP_WEB_DATA* webData, const TRV_CommandInfo* info)
{
    return SaveTyped<TRV_SearchOperation>(this, webData, info, kSearchWords, 0, [this, webData](TRV_SearchOperation* op) {
        // The logic of the rules is chosen on this page too.
        return ApplyRulesLogic(webData, op->GetSearchRules());
    });
}

std::vector<std::pair<uint32_t, std::string>> TRV_HbkWebSrv::PluginList()
{
    std::vector<std::pair<uint32_t, std::string>> plugins;
    std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
    for (auto* node = m_UserConfig->GetModuleList()->GetHead(); node; node = node->m_Next)
        if (node->m_Item)
            plugins.emplace_back(node->m_Id, node->m_Item->GetModuleName());
    return plugins;
}

// ---- the quick-command flow

int TRV_HbkWebSrv::QuickCommandForm(tagTRV_HTTP_WEB_DATA* webData, const char* title, const char* script,
                                    const char* onload, const tagTRV_HBK_QUICK_FLOW& flow, const char* allText,
                                    const char* dirsText, const char* submit,
                                    const std::vector<std::pair<uint32_t, std::string>>* plugins)
{
    TRV_HttpPage& page = webData->Reply->Page;
    const std::string sid = Sid(webData);
    page.AddScript(script);
    page.SetBodyTags(("data-onload='" + std::string(onload) + "'").c_str());
    if (!page.OpenPage(title))
        return 0;
    AddPageHeader(webData);
    AddCaption(webData, title);
    page.AddString("<form method='POST' name='%s_form' action='%s?sid=%s'>", flow.Field, flow.Field, sid.c_str());
    AddTokenField(webData);
    page.AddString("<input type=hidden id='submit_mode' name='submit_mode' value='%s'>", flow.SubmitMode);
    page.AddString("<table border=0 padding=0 cellpadding=0 cellspacing=0 class='%s'>", flow.Field);
    if (plugins) {
        page.AddString("<tr><td style='padding-top: 14px;'>");
        page.AddString("<select id='classify_plugin' class='classify_plugin' name='classify_plugin'>");
        for (const auto& [id, name] : *plugins)
            page.AddString("<option value='%" PRIu32 "'>%s</option>", id, TRV_FormatHtmlString(name.c_str()).c_str());
        page.AddString("</select></td></tr>");
        page.AddString("<tr><td>");
    } else {
        page.AddString("<tr><td style='padding-top: 14px;'>");
    }
    const char* field = flow.Field;
    // The page's script names its handlers after the field.
    const char* function = flow.Field;
    page.AddString("<select id='%s_locations_mode' class='%s_locations_mode' name='%s_locations_mode' "
                   "data-call='%sLocationsModeChanged'>",
                   field, field, field, function);
    page.AddString("<option value='%u'>%s</option>", 0u, allText);
    page.AddString("<option value='%u'>%s</option>", 1u, dirsText);
    page.AddString("</select></td></tr>");
    page.AddString("<tr><td>");
    page.AddString("<input type='text' id='%s_locations_value' class='%s_locations_value' "
                   "name='%s_locations_value' maxlength='%u'>",
                   field, field, field, 260u);
    page.AddString("</td></tr>");
    page.AddString("</table>");
    page.AddString("<center>");
    page.AddString("<input type='submit' value='%s'>", submit);
    AddButton(webData, "Cancel", ("status?sid=" + sid).c_str());
    page.AddString("</center>");
    page.AddString("</form>");
    AddPageFooter(webData);
    return 1;
}

int TRV_HbkWebSrv::ShowSystemAccountWarning(tagTRV_HTTP_WEB_DATA* webData, const char* product, const char* back)
{
    TRV_HttpPage& page = webData->Reply->Page;
    if (!page.OpenPage("Warning"))
        return 0;
    AddPageHeader(webData);
    page.AddString("<div class='error_message' style='margin-top: 160px; margin-bottom: 20px; font-weight: normal;'>");
    page.AddString("<p><b>Warning</b></p>");
    page.AddString("<p>The %s server runs as a service account, which may not be able to read network shares "
                   "(CIFS, NFS or SSHFS mounts) that were mounted by another user or need that user's "
                   "credentials. The command was saved and not started: check that the service account can "
                   "read its inputs, then start it from its page.</p>",
                   TRV_FormatHtmlString(product).c_str());
    page.AddString("</div>");
    AddButton(webData, "Close", back);
    AddPageFooter(webData);
    return 1;
}

int TRV_HbkWebSrv::RunQuickCommand(tagTRV_HTTP_WEB_DATA* webData, const tagTRV_HBK_QUICK_FLOW& flow,
                                   const char* pluginName)
{
    const std::string field = flow.Field;
    uint32_t mode = 0;
    std::string text;
    if (!GetPostText(webData, (field + "_locations_mode").c_str(), &text, 32)) {
        AddErrorMessage(webData, 200, 1, "TRV_HbkWebSrv::%s: cannot get locations mode.", flow.Member);
        return 1;
    }
    mode = static_cast<uint32_t>(TRV_AtoUint64(text.c_str()));
    if (mode > 1) {
        AddErrorMessage(webData, 200, 1, "TRV_HbkWebSrv::%s: %s - %lu", flow.Member, flow.ModeText,
                        static_cast<unsigned long>(mode));
        return 1;
    }
    std::vector<std::string> inputs;
    if (mode == 1) {
        std::string value;
        if (!GetPostText(webData, (field + "_locations_value").c_str(), &value, 4095) || value.empty()) {
            AddErrorMessage(webData, 200, 1, "%s", flow.EnterText);
            return 1;
        }
        uint32_t position = 0;
        char token[TRV_MAX_PATH];
        while (TRV_GetToken2(value.c_str(), &position, token, sizeof(token), ';')) {
            if (value[position] == ';')
                ++position;
            if (token[0])
                inputs.emplace_back(token);
        }
        if (inputs.empty()) {
            AddErrorMessage(webData, 200, 1, "%s", flow.EnterText);
            return 1;
        }
    } else {
        TRV_List<tagTRV_DISK_VOLUME*> volumes;
        if (!TRV_GetDiskVolumeList(&volumes)) {
            AddErrorMessage(webData, 200, 1, "TRV_HbkWebSrv::%s: cannot get disk volume list.", flow.Member);
            return 1;
        }
        for (auto* node = volumes.GetHead(); node; node = node->m_Next)
            if (node->m_Item && node->m_Item->Type == TRV_VOLUME_LOCAL)
                inputs.emplace_back(node->m_Item->RootPath);
        TRV_ClearVolumeList(&volumes);
    }
    for (const std::string& input : inputs) {
        if (!TRV_IsPathExists(input.c_str())) {
            // Which one (the page escapes it).
            AddErrorMessage(webData, 200, 1, "%s Missing - %s", TRV_MSG_WEB_NO_DIRECTORY, input.c_str());
            return 1;
        }
    }
    char base[260];
    if (mode == 0)
        snprintf(base, sizeof(base), "%s", flow.AllDisksName);
    else
        snprintf(base, sizeof(base), flow.DirsName, inputs.size() == 1 ? "y" : "ies");
    TRV_Command command(m_UserConfig);
    std::string name = base;
    uint32_t id = 0;
    const std::string sid = Sid(webData);
    {
        std::lock_guard<std::mutex> guard(m_UserConfig->GetLock());
        TRV_CommandList* list = m_UserConfig->GetCommandList();
        for (unsigned long n = 2; list->IsCommandExists(name.c_str()); ++n)
            name = std::string(base) + " " + std::to_string(n);
        if (!list->AddCommand(name.c_str(), flow.CommandType, &id, 1)) {
            AddErrorMessage(webData, 200, 1, "TRV_HbkWebSrv::%s: cannot add %s command.", flow.Member, flow.What);
            return 1;
        }
        // Every later failure removes the command again: a half-made command
        // (without inputs or settings) is never left in the list.
        const std::string shown = TRV_FormatHtmlString(name.c_str());
        auto fail = [&](const char* verb, const char* after) {
            list->DeleteCommand(id);
            m_UserConfig->SaveConfig();
            AddErrorMessage(webData, 200, 1, "TRV_HbkWebSrv::%s: %s %s command%s - %s", flow.Member, verb, flow.What,
                            after, shown.c_str());
            return 1;
        };
        TRV_CommandInfo* info = nullptr;
        if (!list->GetCommandInfo(id, &info) || !info)
            return fail("cannot get", "");
        if (!list->LoadCommand(info, &command))
            return fail("cannot load", "");
        TRV_List<uint32_t> dirs;
        for (const std::string& input : inputs)
            dirs.AddItemToTail(0u, input.c_str());
        if (!command.SetInputs(&dirs, nullptr))
            return fail("cannot set", " inputs");
        if (pluginName) {
            TRV_ClsOperation operation(m_UserConfig);
            operation.SetPluginName(pluginName);
            command.GetData()->Clear();
            if (!operation.Serialize(command.GetData()))
                return fail("cannot write the settings of the", "");
        }
        if (!list->SaveCommand(&command))
            return fail("cannot save", "");
        if (!m_UserConfig->SaveConfig()) {
            list->DeleteCommand(id);
            AddErrorMessage(webData, 200, 1, "TRV_HbkWebSrv::%s: cannot save product configuration file.",
                            flow.Member);
            return 1;
        }
    }
    TRV_REPORT(TRV_LEVEL_INFO, "Add Command - %s (Id=%lu, Type=%lu)", name.c_str(), static_cast<unsigned long>(id),
               static_cast<unsigned long>(flow.CommandType));
    if (IsSystemAccount() && command.ProcessesNetworkLocations())
        return ShowSystemAccountWarning(webData, "Harbrook", ("status?sid=" + sid).c_str());
    // The new command starts at once (a start is a state change: done here,
    // within this POST, never through a GET of start_command).
    std::string reason;
    if (!StartSavedCommand(name.c_str(), 1, &reason)) {
        AddMessage(webData, 200, "error_message", ("status?sid=" + sid).c_str(), "Cannot Start Command - %s%s%s",
                   TRV_FormatHtmlString(name.c_str()).c_str(), reason.empty() ? "" : ": ",
                   TRV_FormatHtmlString(reason.c_str()).c_str());
        return 1;
    }
    TRV_REPORT(TRV_LEVEL_INFO, "%s - Start Command", name.c_str());
    char address[320];
    snprintf(address, sizeof(address), "command?sid=%s&cid=%" PRIu32, sid.c_str(), id);
    return webData->Reply->Page.RedirectTo(address);
}

// ---- the quick classification and duplicates searches

namespace {

const tagTRV_HBK_QUICK_FLOW kClassifyFlow = {
    "ClassifyFiles", "classify", TRV_CMD_CLASSIFY, "Classify All Disks", "Classify Director%s",
    "Enter at least one directory or network share to analyze.", "classification", "invalid locations mode",
    "CLASSIFY"};

const tagTRV_HBK_QUICK_FLOW kDuplicatesFlow = {
    "SearchDuplicates", "duplicates", TRV_CMD_DUPLICATES, "Search Duplicates in All Disks",
    "Search Duplicates in Director%s", "Enter at least one directory or network share to search.", "duplicates",
    "invalid locations mode", "SEARCH"};

}  // namespace

int TRV_HbkWebSrv::ClassifyFiles(tagTRV_HTTP_WEB_DATA* webData)
{
    const std::vector<std::pair<uint32_t, std::string>> plugins = PluginList();
    if (webData->Request->GetMethod() != TRV_HTTP_POST)
        return QuickCommandForm(webData, "Classify Files", "resources/classify.js", "updateClassifyControls",
                                kClassifyFlow, "Classify All Computer Hard Disks",
                                "Classify Directories or Network Shares", "Classify", &plugins);
    if (!ValidatePostToken(webData, ""))
        return 1;
    uint32_t id = 0;
    if (!GetPostNumber(webData, "classify_plugin", &id)) {
        AddErrorMessage(webData, 200, 1, "TRV_HbkWebSrv::ClassifyFiles: cannot get classification plugin id");
        return 1;
    }
    for (const auto& [pluginId, name] : plugins)
        if (pluginId == id)
            return RunQuickCommand(webData, kClassifyFlow, name.c_str());
    AddErrorMessage(webData, 200, 1, "TRV_ClsWebSrv::ClassifyFiles: Invalid plugin ID - %lu",
                    static_cast<unsigned long>(id));
    return 1;
}

int TRV_HbkWebSrv::SearchDuplicates(tagTRV_HTTP_WEB_DATA* webData)
{
    if (webData->Request->GetMethod() != TRV_HTTP_POST)
        return QuickCommandForm(webData, "Search Duplicate Files", "resources/duplicates.js",
                                "updateDuplicatesControls();", kDuplicatesFlow,
                                "Search Duplicates in All Computer Hard Disks",
                                "Search Duplicates in Directories or Network Shares", "Search", nullptr);
    if (!ValidatePostToken(webData, ""))
        return 1;
    return RunQuickCommand(webData, kDuplicatesFlow, nullptr);
}
