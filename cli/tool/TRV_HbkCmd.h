// TRV_HbkCmd: one row of the utility's command table - the command's name
// (the first option of a command line, without its dash), its id (which
// selects its syntax line and its usage block), the hidden flag and the
// handler, a member operation of the tool. The help fills the syntax text
// and the usage lines ("Usage": one field per line, named "1", "2" ...)
// when it shows the command. Owned by the tool's command table.
#pragma once

#include <cstdint>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Object.h"

class TRV_HbkTool;

// A handler: reads everything from the tool's "Params" and context;
// nonzero for success.
using TRV_HbkCmdHandler = int (TRV_HbkTool::*)();

class TRV_HbkCmd : public TRV_Object {
public:
    TRV_HbkCmd();
    ~TRV_HbkCmd() override;
    TRV_HbkCmd(const TRV_HbkCmd&) = delete;
    TRV_HbkCmd& operator=(const TRV_HbkCmd&) = delete;

    int IsValid() const { return m_Valid; }
    TRV_HbkCmdHandler GetHandler() const { return m_Handler; }
    void SetHandler(TRV_HbkCmdHandler handler) { m_Handler = handler; }
    const char* GetName() const { return m_Name.c_str(); }
    // The name is cut to 259 characters.
    void SetName(const char* name);
    uint32_t GetId() const { return m_Id; }
    void SetId(uint32_t id) { m_Id = id; }
    int IsHidden() const { return m_Hidden; }
    void SetHidden(int hidden) { m_Hidden = hidden ? 1 : 0; }
    const char* GetSyntax() const { return m_Syntax.c_str(); }
    TRV_ConfigObj* GetUsage() { return &m_Usage; }

    // Formats the syntax text (at most 4095 characters), printf style.
    void SetSyntax(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Formats one line and appends it as the next numbered field of
    // "Usage". 1, or 0 when the field cannot be added.
    int AddUsageLine(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The usage lines joined in field order.
    std::string GetUsageText() const;

private:
    int m_Valid = 0;
    TRV_HbkCmdHandler m_Handler = nullptr;
    std::string m_Name;
    uint32_t m_Id = 0xFFFFFFFFu;
    int m_Hidden = 0;
    std::string m_Syntax;
    TRV_ConfigObj m_Usage;
};
