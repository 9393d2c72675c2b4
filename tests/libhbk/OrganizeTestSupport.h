// Test helpers of the file organizing tests: the settings and objects one
// organizing run needs, organizing rules by extension, one run of the
// organizing engine (or of the preview scan or execution) on its own thread,
// waited for and stopped, and trees written and read back.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "containers/TRV_List.h"
#include "core/TRV_Types.h"
#include "libhbk/FileSyncTestSupport.h"
#include "organize/TRV_HsmDestNames.h"
#include "organize/TRV_HsmEngine.h"
#include "rules/TRV_SearchRuleFactory.h"
#include "rules/TRV_SearchRuleList.h"
#include "settings/TRV_HsmCommand.h"
#include "settings/TRV_HsmOperation.h"
#include "support/CommandOutput.h"
#include "support/XmlTestSupport.h"

namespace organize_test {

// The rules of one organizing rule or operation from their XML form.
inline bool SetOrganizeRules(TRV_SearchRuleList* rules, const std::string& xml)
{
    test_support::ParsedXml parsed(xml);
    if (!parsed.Parsed())
        return false;
    TRV_SearchRuleFactory factory(nullptr, 1);
    rules->ClearAll();
    return rules->ImportXml(parsed.Root(), &factory) == 1;
}

// "<rules><extension>EXT</extension></rules>", or the rules given whole
// (a text starting with "<").
inline std::string ExtensionRules(const std::string& extension)
{
    if (!extension.empty() && extension[0] == '<')
        return extension;
    return "<rules><extension>" + extension + "</extension></rules>";
}

class OrganizeFixture {
public:
    explicit OrganizeFixture(const std::string& stateDir)
        : m_Product(23), m_Params("Params", nullptr), m_User(&m_Product, &m_Params)
    {
        m_User.SetDataDirectory(stateDir.c_str());
    }
    TRV_HbkConfig* Product() { return &m_Product; }
    TRV_HbkConfigUser* User() { return &m_User; }
    TRV_ConfigObj* Params() { return &m_Params; }

    std::unique_ptr<TRV_HsmOperation> Operation(const char* name = "Organize Test")
    {
        auto operation = std::make_unique<TRV_HsmOperation>(&m_User);
        operation->SetCommandName(name);
        operation->SetProcessMode(TRV_HSM_PROCESS_NO_PREVIEW);
        operation->GetProcessOptions()->SetStreamCount(2);
        return operation;
    }

    // A rule acting on the files of the extension.
    static TRV_HsmCommand* AddRule(TRV_HsmOperation* operation, const char* name, const std::string& extension,
                                   uint32_t type, const std::string& value, uint32_t overwrite = TRV_OVERWRITE_ALWAYS)
    {
        TRV_HsmCommand* command = nullptr;
        if (!operation->AddCommand(name, &command) || !command)
            return nullptr;
        command->SetActionType(type);
        command->SetActionValue(value.c_str());
        command->GetProcessOptions()->SetOverwriteMode(overwrite);
        if (!SetOrganizeRules(command->GetSearchRules(), ExtensionRules(extension)))
            return nullptr;
        return command;
    }

    // Init on the input directory, start, wait, stop: the final status
    // (1000: Init failed, 1001: the start failed).
    uint32_t Run(TRV_HsmEngine* engine, const TRV_HsmOperation* operation, const std::string& input)
    {
        TRV_List<uint32_t> dirs;
        dirs.AddItemToTail(TRV_INPUT_DIRECTORY, input.c_str());
        if (!engine->Init(operation, &dirs, nullptr, 0, operation->GetCommandName()))
            return 1000;
        return Finish(engine);
    }
    template <class Engine>
    static uint32_t Finish(Engine* engine)
    {
        if (!engine->StartProcess())
            return 1001;
        engine->Wait(TRV_INFINITE);
        engine->StopProcess(0);
        return engine->GetProcessStatus();
    }

private:
    TRV_HbkConfig m_Product;
    TRV_ConfigObj m_Params;
    TRV_HbkConfigUser m_User;
};

// The target of a symbolic link, or "" for anything else.
inline std::string LinkTarget(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::is_symlink(path, ec) ? std::filesystem::read_symlink(path, ec).string() : std::string();
}

// The bytes a gzip file holds once uncompressed ("" when it cannot be read).
inline std::string GunzipFile(const std::string& path)
{
    return CommandOutput("gzip -dc '" + path + "' 2>/dev/null");
}

// Bytes that differ from block to block of a large copy, so that a block
// written twice or out of place shows.
inline std::string BlockBytes(size_t size)
{
    std::string data(size, '\0');
    for (size_t i = 0; i < size; ++i)
        data[i] = static_cast<char>((i * 131 + i / 262144 * 7) & 0xFF);
    return data;
}

// One file given to an action runner the way a worker gives it.
inline tagTRV_HSM_SOURCE BlockSource(const std::string& root, const std::string& name, uint64_t size)
{
    tagTRV_HSM_SOURCE source;
    source.FullName = root + "/" + name;
    source.DirName = root;
    source.FileName = name;
    source.ScanRoot = root;
    source.Size = size;
    return source;
}

}  // namespace organize_test
