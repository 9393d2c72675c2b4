// TRV_OdbcApi: the ODBC driver manager's functions the database interface calls, taken from the
// library when they are first needed (TRV_Odbc) rather than linked: a program
// start then neither maps the library nor binds its symbols (most commands
// never reach a database). For libbase's own files; the functions are
// called through the table, never by their own names.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include "platform/TRV_SharedLibrary.h"

#define TRV_ODBC_FUNCTIONS(X) \
    X(SQLAllocHandle)         \
    X(SQLBindCol)             \
    X(SQLBindParameter)       \
    X(SQLConnect)             \
    X(SQLDisconnect)          \
    X(SQLDriverConnect)       \
    X(SQLEndTran)             \
    X(SQLExecDirect)          \
    X(SQLExecute)             \
    X(SQLFetch)               \
    X(SQLFreeHandle)          \
    X(SQLFreeStmt)            \
    X(SQLGetData)             \
    X(SQLGetDiagRec)          \
    X(SQLGetInfo)             \
    X(SQLPrepare)             \
    X(SQLSetConnectAttr)      \
    X(SQLSetEnvAttr)          \
    X(SQLTables)

struct TRV_OdbcApi {
    TRV_API_TABLE(TRV_ODBC_FUNCTIONS)
};

// The table, filled at the first call (the library loaded then; when it
// cannot be, that is reported once and the functions fail:
// SQL_ERROR).
const TRV_OdbcApi& TRV_Odbc();
