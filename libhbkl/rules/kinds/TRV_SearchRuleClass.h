// TRV_SearchRuleClass: the rule of the keyword "CATEGORY" (type 14). It
// matches files that a classification plug-in puts into a chosen category:
// a group of the plug-in (with its subgroups' classes), one class, or the
// plug-in's unknown files (files no class of the plug-in takes).
//
// Init loads the plug-in registered under ModuleName in the user
// configuration into a module the rule owns, resolves the category into
// its classes and enters the extensions of classes that are a plain
// extension list into the rule's extension hash. After Init the rule, its
// module and its classes are only read, so any number of threads may
// evaluate it at once; a new Init (one thread, no evaluation running)
// starts over.
#pragma once

#include <cstdint>
#include <memory>

#include "containers/TRV_List.h"
#include "containers/TRV_NameHashTable.h"
#include "core/TRV_Types.h"
#include "rules/TRV_SearchRule.h"

class TRV_ClsClass;
class TRV_ClsModule;

// The category of a plug-in's unknown files: the group name without a
// class.
constexpr const char* TRV_CATEGORY_UNKNOWN_FILES = "Unknown Files";

class TRV_SearchRuleClass : public TRV_SearchRule {
public:
    // Operator EQ, empty names, no module.
    TRV_SearchRuleClass();
    ~TRV_SearchRuleClass() override;

    // "<Not >Categorized As - <display name>".
    int BuildDescription(char* buffer, uint32_t size) const override;
    // Loads the plug-in and resolves the category; 0 (reported) when the
    // plug-in is not registered or cannot be loaded, or the category does
    // not exist in it.
    int Init(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
             TRV_SearchOperation* operation) override;
    using TRV_SearchRule::Init;
    // After "Name" and "RuleType": "Op" (when not EQ), "ModuleName",
    // "GroupName", "ClassName", "DisplayName".
    int Serialize(TRV_ConfigObj* object) const override;
    // <category op='EQ'><plugin>..</plugin><group>A/B</group>
    // <class>..</class><display>..</display></category>. Both readers take
    // only what the XML export writes back: operator EQ or NE, a plug-in
    // name, a group or a class (CheckCategory).
    int Deserialize(TRV_XmlElement* element) override;
    int Deserialize(TRV_ConfigObj* object) override;
    // 0 ("TRV_SearchRuleClass::ExportXml: invalid rule value") without a
    // plug-in name, or without both group and class: it would not read back.
    int ExportXml(uint32_t level, TRV_XmlExporter* exporter) const override;
    // Directories never match. Gives 0 with the error in the result when a
    // class's rules fail on the file or the evaluation was stopped.
    int DoProcess(TRV_FileTask* task, TRV_Event* abortEvent, uint32_t searchFlags,
                  tagTRV_SEARCH_RESULT* result) const override;
    // Categories need no file information of their own.
    void GetFileInfoFlags(uint32_t* flags) const override;

    // Empties the extension hash and the class list and deletes the module; 1.
    int ClearAll();

    // The class of the category the file belongs to (normal mode): 1 with
    // the class; 0 when it belongs to none, or when a class's rules failed
    // (*error then holds the failure, else 0).
    int FindClass(TRV_FileTask* task, TRV_Event* abortEvent, TRV_ClsClass** cls, uint32_t* error = nullptr) const;
    // 1 when no class of the plug-in takes the file (unknown-files mode);
    // *cls is then none. 0 otherwise, with *error as FindClass gives it.
    int FindUnknownFile(TRV_FileTask* task, TRV_Event* abortEvent, TRV_ClsClass** cls,
                        uint32_t* error = nullptr) const;

    uint32_t GetOperator() const { return m_Operator; }
    void SetOperator(uint32_t op) { m_Operator = op; }
    // Names are copied to at most 259 bytes (null: the empty text); 0 when cut.
    const char* GetModuleName() const { return m_ModuleName; }
    int SetModuleName(const char* name);
    // Group levels each preceded by the character 4, or one top-level name.
    const char* GetGroupName() const { return m_GroupName; }
    int SetGroupName(const char* name);
    const char* GetClassName() const { return m_ClassName; }
    int SetClassName(const char* name);
    const char* GetDisplayName() const { return m_DisplayName; }
    int SetDisplayName(const char* name);
    uint32_t GetUnknownFilesMode() const { return m_UnknownFilesMode; }
    const TRV_ClsModule* GetModule() const { return m_Module.get(); }
    const TRV_List<TRV_ClsClass*>* GetClassList() const { return &m_ClassList; }
    uint32_t GetHashedCount() const { return m_HashedCount; }

private:
    // The check both readers apply to what they read: a plug-in name, and a
    // group or a class ("Rule CATEGORY: plug-in name is missing.", "File
    // category group name and class name are missing."); an empty display
    // name becomes the class name, else the last group level. 1 or 0.
    int CheckCategory();
    // Enters the extensions of the extension-only classes of the class list.
    int HashClasses();

    uint32_t m_Operator = TRV_RULE_OP_EQ;
    char m_ModuleName[TRV_MAX_NAME] = {};
    char m_GroupName[TRV_MAX_NAME] = {};
    char m_ClassName[TRV_MAX_NAME] = {};
    char m_DisplayName[TRV_MAX_NAME] = {};
    uint32_t m_UnknownFilesMode = 0;
    std::unique_ptr<TRV_ClsModule> m_Module;
    TRV_List<TRV_ClsClass*> m_ClassList;
    TRV_NameHashTable<TRV_ClsClass*> m_ExtHash;
    uint32_t m_HashedCount = 0;
};
