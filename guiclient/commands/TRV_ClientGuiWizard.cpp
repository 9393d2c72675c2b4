// The main window's command wizard: the "Select Wizard" dialog chooses an
// operation and a preset target; the window names a new command after the
// choice and the current time, gives it the server's hard disks as inputs
// and the preset's rules and report title, lets the user adjust it in the
// operation's own dialogs, adds it to the server and starts it.
#include "shell/TRV_ClientGui.h"

#include <QDialog>

#include "commands/TRV_ClientOperationKinds.h"
#include "core/TRV_Types.h"
#include "dialogs/TRV_EntryDlg.h"
#include "rules/TRV_SearchRuleList.h"
#include "opdialogs/wizard/TRV_HbkWizardDlg.h"
#include "shell/TRV_ClientUpdateLock.h"

namespace {

// Where a server keeps the system's own files: what a monitor of the
// system files watches.
constexpr const char* kSystemDirs[] = {"/etc", "/usr/bin", "/usr/sbin", "/usr/lib"};

// One line asked of the user; 1 only when accepted with a text.
int GetEntry(QWidget* parent, const char* title, const char* label, char* value, uint32_t size)
{
    TRV_EntryDlg dialog(parent, title, 0);
    dialog.AddEntry(label, "", TRV_MAX_NAME);
    dialog.SetGeometry();
    if (dialog.exec() != QDialog::Accepted || !dialog.GetData(0, value, size))
        return 0;
    return *value ? 1 : 0;
}

int RunWizardCommand(TRV_ClientGui* window, uint32_t wizardType, const char* name, const char* reportTitle,
                     TRV_SearchRuleList* rules, TRV_List<unsigned long>* dirs)
{
    TRV_List<unsigned long> disks;
    if (!dirs) {
        if (!window->GetServerDiskInputs(&disks))
            return 0;
        dirs = &disks;
    }
    TRV_List<unsigned long> files;
    const TRV_ClientOperationKind* kind = TRV_FindClientWizardKind(wizardType);
    return kind ? window->RunNewCommand(name, kind->Type, kind->Editor, dirs, &files, reportTitle, rules) : 0;
}

}  // namespace

int TRV_ClientGui::StartAnalyzeWizard(const char* name, const char* reportTitle, TRV_SearchRuleList* rules,
                                      TRV_List<unsigned long>* dirs)
{
    return RunWizardCommand(this, TRV_WIZARD_ANALYZE, name, reportTitle, rules, dirs);
}

int TRV_ClientGui::StartClassifyWizard(const char* name, const char* reportTitle, TRV_SearchRuleList* rules,
                                       TRV_List<unsigned long>* dirs)
{
    return RunWizardCommand(this, TRV_WIZARD_CLASSIFY, name, reportTitle, rules, dirs);
}

int TRV_ClientGui::StartDuplicatesWizard(const char* name, const char* reportTitle, TRV_SearchRuleList* rules,
                                         TRV_List<unsigned long>* dirs)
{
    return RunWizardCommand(this, TRV_WIZARD_DUPLICATES, name, reportTitle, rules, dirs);
}

int TRV_ClientGui::StartSearchWizard(const char* name, const char* reportTitle, TRV_SearchRuleList* rules,
                                     TRV_List<unsigned long>* dirs)
{
    return RunWizardCommand(this, TRV_WIZARD_SEARCH, name, reportTitle, rules, dirs);
}

int TRV_ClientGui::StartMonitorWizard(const char* name, const char* reportTitle, TRV_SearchRuleList* rules,
                                      TRV_List<unsigned long>* dirs)
{
    return RunWizardCommand(this, TRV_WIZARD_MONITOR, name, reportTitle, rules, dirs);
}

void TRV_ClientGui::StartWizard()
{
    TRV_ClientUpdateLock lock(this);
    TRV_SearchRuleList rules;
    TRV_HbkWizardDlg dialog(this, m_ServerConfig.get(), m_ServerUserConfig.get());
    if (!dialog.InitDialog() || dialog.exec() != QDialog::Accepted)
        return;
    // The choice comes first: the connection is checked once it is made.
    if (!CheckConnected())
        return;
    uint32_t type = 0;
    uint32_t mode = 0;
    const TRV_ClientOperationKind* kind = nullptr;
    if (!dialog.GetSelectedWizard(&type, &mode) || !(kind = TRV_FindClientWizardKind(type)))
        return;
    char userName[TRV_MAX_NAME] = "";
    if (mode == TRV_WIZARD_MODE_OWNER && !GetEntry(this, "Enter User Name", "User Name:", userName, sizeof(userName)))
        return;
    char title[TRV_MAX_NAME] = "";
    char reportTitle[TRV_MAX_NAME] = "";
    char name[TRV_MAX_NAME] = "";
    dialog.BuildCommandName(type, mode, userName, title, sizeof(title));
    if (!dialog.SetupRules(type, mode, userName, &rules, reportTitle, sizeof(reportTitle)) ||
        !MakeTimedCommandName(title, name, sizeof(name)))
        return;
    TRV_List<unsigned long> systemDirs;
    if (type == TRV_WIZARD_MONITOR && mode == TRV_WIZARD_MODE_SYSTEM_FILES) {
        for (const char* dir : kSystemDirs)
            systemDirs.AddItemToTail(0, dir);
    }
    (this->*kind->Wizard)(name, reportTitle, &rules, systemDirs.Count() ? &systemDirs : nullptr);
}
