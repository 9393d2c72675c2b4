// The statement and write unit that the row writers of a stored tree share
// (result groups and classes): the report database's current statement
// when the tree's writer set one, else a statement of its own for the call;
// inside the manager's write unit (a transaction unless one is open). Lives
// for one writer call on the manager's thread.
#pragma once

#include <cstdint>

#include "core/TRV_Types.h"
#include "reportdb/TRV_SqlManager.h"

class TRV_SqlRowWriter {
public:
    explicit TRV_SqlRowWriter(TRV_SqlManager* manager) : m_Manager(manager)
    {
        m_Ready = m_Manager->BeginWrite(&m_Started);
        if (!m_Ready)
            return;
        m_Statement = m_Manager->GetCurrentStatementId();
        if (m_Statement == 0 || m_Statement == TRV_NO_ID) {
            m_Ready = m_Manager->CreateSqlStatement(&m_Statement);
            m_Own = m_Ready;
        }
    }
    // A unit left open (End not called) is rolled back.
    ~TRV_SqlRowWriter()
    {
        if (m_Own)
            m_Manager->DeleteSqlStatement(m_Statement);
        End(0);
    }
    TRV_SqlRowWriter(const TRV_SqlRowWriter&) = delete;
    TRV_SqlRowWriter& operator=(const TRV_SqlRowWriter&) = delete;

    int IsReady() const { return m_Ready; }
    uint32_t GetStatement() const { return m_Statement; }
    // Ends the write unit with the result: a unit this writer opened is
    // committed on 1 and rolled back on 0. Gives the result (0 when the
    // commit fails).
    int End(int result)
    {
        if (m_Ended)
            return result;
        m_Ended = 1;
        return m_Manager->EndWrite(m_Started, m_Ready && result);
    }

private:
    TRV_SqlManager* m_Manager;
    uint32_t m_Statement = 0;
    int m_Started = 0;
    int m_Ready = 0;
    int m_Own = 0;
    int m_Ended = 0;
};
