/*
 * Changes file attributes and dates, from command-line options or from a saved command. Both entry
 * points hand the same worker to the shared input step as a callback, together with the operation
 * that carries the settings. The worker takes its two masks from that operation, lets the options
 * replace them, refuses a run with nothing to change, and stores the masks back before the engine
 * starts. A failure before the wait returns 0; after that the run frame decides the result.
 */
#include "runners/TRV_HbkAttrRunner.h"

#include <cstdio>
#include <memory>
#include <string>

#include "attrib/TRV_AttrManager.h"
#include "commands/TRV_Command.h"
#include "common/TRV_HbkDescrTables.h"
#include "console/TRV_HbkActionCtrl.h"
#include "core/TRV_Types.h"
#include "runners/TRV_HbkRunFrame.h"
#include "runners/TRV_HbkRunnerSteps.h"
#include "settings/TRV_AttrOperation.h"
#include "tool/TRV_HbkContext.h"
#include "tool/TRV_HbkTool.h"

int TRV_HbkAttrRunner::CmdAttributes()
{
    TRV_AttrOperation operation(m_Tool->GetUserConfig());
    operation.SetCommandName(TRV_HBK_ATTR_COMMAND_NAME);
    TRV_HbkContext* context = m_Tool->GetContext();
    // The callback refers to locals of this method, so it must not be kept beyond this call.
    return TRV_HbkRunnerSteps::RunOnInputs(
        m_Tool, context, &operation, [&](TRV_List<uint32_t>* dirs, TRV_List<uint32_t>* files, uint32_t mode) {
            return RunAttributes(context, &operation, dirs, files, mode);
        });
}

int TRV_HbkAttrRunner::ExecuteAttributesCommand(TRV_HbkContext* context, TRV_Command* command)
{
    return TRV_HbkRunnerSteps::LoadSavedCommand<TRV_AttrOperation>(
        m_Tool, command, "attributes", [&](TRV_AttrOperation* operation) {
            return TRV_HbkRunnerSteps::RunOnInputs(
                m_Tool, context, operation,
                [&](TRV_List<uint32_t>* dirs, TRV_List<uint32_t>* files, uint32_t mode) {
                    return RunAttributes(context, operation, dirs, files, mode);
                });
        });
}

int TRV_HbkAttrRunner::ParseAttributes(const char* option, const char* failLine, uint32_t* mask)
{
    // Absent or empty text leaves the mask as the caller filled it, so a value from a saved
    // command survives.
    if (!m_Tool->HasOption(option))
        return 1;
    const std::string text = m_Tool->GetOption(option, TRV_MAX_NAME);
    if (text.empty())
        return 1;
    char error[TRV_MAX_NAME] = {};
    uint32_t bits = 0;
    if (!TRV_GetFileAttributes(text.c_str(), &bits, error, sizeof(error))) {
        printf("%s", failLine);
        printf("%s\n", error);
        return 0;
    }
    // Only the read-only bit maps to this file system (the write
    // permissions): another one named here would fail on every file, so it
    // is refused once, before anything runs.
    if (bits & ~TRV_FILE_ATTRIBUTE_READONLY) {
        // The supported bit is masked out first, so READONLY given with another attribute names
        // just the other one in the message.
        char names[TRV_MAX_NAME] = {};
        TRV_BuildFileAttributesString(bits & ~TRV_FILE_ATTRIBUTE_READONLY, names, sizeof(names));
        printf("-%s %s: only READONLY can be changed on this system.\n", option, names);
        return 0;
    }
    *mask = bits;
    return 1;
}

int TRV_HbkAttrRunner::RunAttributes(TRV_HbkContext* context, TRV_AttrOperation* operation, TRV_List<uint32_t>* dirs,
                                     TRV_List<uint32_t>* files, uint32_t inputsMode)
{
    if (!TRV_HbkRunnerSteps::HasInputs(dirs, files))
        return 0;
    TRV_HbkRunFrame frame(m_Tool);
    if (!frame.ParseProcessOptions(operation->GetProcessOptions()))
        return 0;
    // Each mask starts from the operation and is replaced on its own: giving -set alone keeps the
    // stored reset mask.
    uint32_t set = operation->GetSetAttributes();
    uint32_t reset = operation->GetResetAttributes();
    if (!ParseAttributes("set", "Cannot parse set file attributes string.\n", &set) ||
        !ParseAttributes("reset", "Cannot parse reset file attributes string.\n", &reset))
        return 0;
    // A run that would change nothing is a usage error, not a success.
    if (!set && !reset && !operation->GetUpdateCreationDate() && !operation->GetUpdateModificationDate() &&
        !operation->GetUpdateLastAccessDate()) {
        printf("Please, specify the attributes to switch on (-set) or off (-reset).\n");
        return 0;
    }
    operation->SetSetAttributes(set);
    operation->SetResetAttributes(reset);
    // Declared before the manager, so it is destroyed after it, and the manager's pointer stays
    // valid on the early return too.
    TRV_HbkActionCtrl actionCtrl(m_Tool);
    auto manager =
        std::make_unique<TRV_AttrManager>(m_Tool->GetConfig(), m_Tool->GetUserConfig(), m_Tool->GetParams());
    manager->SetActionCtrl(&actionCtrl);
    if (!manager->Init(operation, {dirs, files, inputsMode}) || !manager->StartProcess())
        return 0;
    const int result = frame.WaitForOperation(context, manager.get());
    manager->SetActionCtrl(nullptr);
    return result;
}
