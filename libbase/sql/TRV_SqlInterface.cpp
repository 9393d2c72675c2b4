/*
 * Runs SQL over one ODBC connection: it connects, numbers its statements, binds values in and out,
 * batches inserts and groups work into transactions. Callers hold ids, which m_Statements maps to
 * a Statement owning the ODBC handle and the buffers the driver reads and writes. A prepared run
 * goes PrepareStatement, BindParameter, ExecutePrepared; a batched one goes PrepareBatchInsert,
 * BindParameter per column, AddBatchRow per row and a last FlushBatch. A failed execute inside a
 * transaction is remembered, and Commit then rolls back. Connect finds out the server type and
 * quoting character that later calls choose their SQL by.
 */
#include "sql/TRV_SqlInterface.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/TRV_Reporter.h"
#include "fs/TRV_FileSystem.h"
#include "sql/private/TRV_OdbcApi.h"
#include "text/TRV_String.h"
#include "text/TRV_Utf8.h"

namespace {

// How a parameter or result column is held. ValueForm multiplies these numbers by 4 to leave room
// for variants of one kind. kNull and kDouble serve parameters only; BindColumn refuses them.
enum ValueKind {
    kText,
    kNull,
    kInt32,
    kUInt32,
    kInt64,
    kUInt64,
    kDouble,
    kTimeStamp,
};

// SQL_NO_DATA does not count as success here, so callers for whom it is a normal answer, such as
// the end of a fetch or a DELETE that matched nothing, test for it themselves.
bool Succeeded(SQLRETURN rc)
{
    return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO;
}

// ODBC counts the fraction in billionths of a second, so the integer division below drops the last
// three digits: 123456789 becomes 123456000.
SQL_TIMESTAMP_STRUCT ToOdbc(const tagTRV_SQL_TIMESTAMP& t)
{
    SQL_TIMESTAMP_STRUCT s{};
    s.year = t.Year;
    s.month = t.Month;
    s.day = t.Day;
    s.hour = t.Hour;
    s.minute = t.Minute;
    s.second = t.Second;
    // Microseconds at most: finer fractions are refused as truncation by
    // some drivers.
    s.fraction = t.Fraction / 1000 * 1000;
    return s;
}

// Keeps the fraction whole, unlike ToOdbc, so whatever precision the driver returns reaches the
// caller.
tagTRV_SQL_TIMESTAMP FromOdbc(const SQL_TIMESTAMP_STRUCT& s)
{
    tagTRV_SQL_TIMESTAMP t{};
    t.Year = s.year;
    t.Month = s.month;
    t.Day = s.day;
    t.Hour = s.hour;
    t.Minute = s.minute;
    t.Second = s.second;
    t.Fraction = s.fraction;
    return t;
}

// A value of a connection string: as it is, or in braces when it holds a
// character that would end or open an attribute.
std::string ConnectionValue(const char* value)
{
    std::string text(value);
    // Blanks at either end also call for braces, since they could be taken for padding around the
    // value. The empty test comes before front() and back(), which must not be called on an empty
    // string.
    if (text.find_first_of(";{}=") == std::string::npos && (text.empty() || (text.front() != ' ' && text.back() != ' ')))
        return text;
    std::string braced = "{";
    for (char c : text) {
        braced += c;
        // A closing brace inside the value is doubled so that it does not end the value early:
        // "a;b}" becomes "{a;b}}}".
        if (c == '}')
            braced += '}';
    }
    braced += '}';
    return braced;
}

// The value of an attribute of a connection string ("PWD=..."), or "".
std::string ConnectionAttribute(const std::string& connection, const char* name)
{
    size_t pos = 0;
    size_t nameLength = strlen(name);
    // Walks the ';'-separated items and returns the first match, with the name compared without
    // case. An attribute with an empty value gives the same "" as one that is absent.
    while (pos < connection.size()) {
        size_t end = connection.find(';', pos);
        if (end == std::string::npos)
            end = connection.size();
        std::string item = connection.substr(pos, end - pos);
        size_t first = item.find_first_not_of(' ');
        // The item must be longer than the blanks and the name together, so there is at least one
        // more character to look at for the '='.
        if (first != std::string::npos && item.size() > first + nameLength &&
            strncasecmp(item.c_str() + first, name, nameLength) == 0) {
            // Blanks may stand between the name and '='. Any other character there means a longer
            // name: "DRIVERX=1" is no match for "DRIVER".
            size_t eq = item.find_first_not_of(' ', first + nameLength);
            if (eq != std::string::npos && item[eq] == '=')
                return item.substr(eq + 1);
        }
        // For the last item this steps past the end of the string, which ends the loop.
        pos = end + 1;
    }
    return "";
}

// The SQLite database file a connection string names: "" for another
// driver, a database in memory, or a URI the driver opens as it reads.
std::string SqliteDatabaseFile(const std::string& connection)
{
    std::string driver = ConnectionAttribute(connection, "DRIVER");
    std::transform(driver.begin(), driver.end(), driver.begin(),
                   [](unsigned char c) { return static_cast<char>(tolower(c)); });
    // Searched as a part of the lower-cased driver text, so "SQLite3", "{SQLite3}" and a library
    // path containing the word all match.
    if (driver.find("sqlite") == std::string::npos)
        return "";
    std::string file = ConnectionAttribute(connection, "DATABASE");
    const size_t first = file.find_first_not_of(' ');
    // Trims the blanks that ConnectionAttribute leaves in place: " /data/a.db " becomes
    // "/data/a.db", and a value of blanks alone becomes empty.
    file = first == std::string::npos ? std::string() : file.substr(first, file.find_last_not_of(' ') - first + 1);
    if (file.empty() || file == ":memory:" || strncasecmp(file.c_str(), "file:", 5) == 0)
        return "";
    return file;
}

// The SQLite file of a connection, held while the driver opens it by its
// path: SQLite resolves the links of a path itself and opens what they
// lead to, and makes a missing file. So the file is opened (or made) here
// first, from its directory, no link followed and owned by this user
// (or root); the driver may then make nothing (NoCreat), and what it
// opened must be this file under this name (Verify).
class SqliteFileGuard {
public:
    SqliteFileGuard() = default;
    ~SqliteFileGuard()
    {
        // A file made for a connection that failed goes again, while it is
        // still the empty file made.
        struct stat held {};
        struct stat named {};
        // The file is removed only if this object made it, Keep was not called, it is still empty,
        // and its name still leads to the same device and inode. A file that has gained content or
        // was put there by someone else stays.
        if (m_Made && !m_Kept && m_Fd >= 0 && fstat(m_Fd, &held) == 0 && held.st_size == 0 &&
            fstatat(m_Dir, m_Name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == held.st_dev &&
            named.st_ino == held.st_ino)
            unlinkat(m_Dir, m_Name.c_str(), 0);
        // The descriptors are closed last because the checks and the removal above work through
        // them.
        if (m_Fd >= 0)
            close(m_Fd);
        if (m_Dir >= 0)
            close(m_Dir);
    }
    SqliteFileGuard(const SqliteFileGuard&) = delete;
    SqliteFileGuard& operator=(const SqliteFileGuard&) = delete;

    int Open(const std::string& file, std::string* problem)
    {
        const size_t slash = file.rfind('/');
        // Splits the path without losing the root: "/data/a.db" gives "/data" and "a.db", "/a.db"
        // gives "/" and "a.db", and "a.db" gives "." and "a.db". The root needs its own case,
        // since cutting before position 0 would leave an empty directory.
        const std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
        m_Name = slash == std::string::npos ? file : file.substr(slash + 1);
        // A directory that is not there: the driver, which may make no file,
        // says why it cannot open it (and one it opened all the same is
        // not used: Verify).
        m_Dir = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_Dir < 0)
            return errno == ENOENT || errno == ENOTDIR ? 1 : Refuse(problem, "Cannot open the database directory - " +
                                                                                 directory + ": " + strerror(errno));
        std::string reason;
        // Works from the directory descriptor rather than the full path, so a directory renamed
        // meanwhile does not change which one is meant. m_Made tells the destructor whether there
        // is a new file to take back.
        m_Fd = TRV_OpenOwnEntryAt(m_Dir, m_Name.c_str(), 0, 1, 0644, &reason, &m_Made);
        if (m_Fd < 0)
            return Refuse(problem, "The database file " + reason + " - " + file);
        // Builds the path that Verify compares with SQLite's answer. The root is handled apart
        // because "/" joined with "/a.db" would give "//a.db" and never match.
        const std::string held = TRV_HeldDirectoryPath(m_Dir);
        m_Expected = held == "/" ? "/" + m_Name : held + "/" + m_Name;
        return 1;
    }
    // The file the driver opened (its path as SQLite tells it, links
    // resolved) is the one held, still under its name.
    int Verify(const std::string& opened) const
    {
        // The path alone would not tell the held file from another one put under the same name, so
        // device and inode are compared as well. With m_Fd at -1, after a missing directory, the
        // answer is 0.
        struct stat held {};
        struct stat named {};
        return m_Fd >= 0 && opened == m_Expected && fstat(m_Fd, &held) == 0 &&
                       fstatat(m_Dir, m_Name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
                       named.st_dev == held.st_dev && named.st_ino == held.st_ino
                   ? 1
                   : 0;
    }
    // To be called once Verify has passed; from then on the destructor only closes the
    // descriptors.
    void Keep() { m_Kept = 1; }

private:
    static int Refuse(std::string* problem, const std::string& text)
    {
        *problem = text;
        return 0;
    }

    // -1 means not open; both the destructor and Verify rely on it.
    int m_Dir = -1;
    int m_Fd = -1;
    int m_Made = 0;
    int m_Kept = 0;
    std::string m_Name;
    std::string m_Expected;
};

// The PostgreSQL driver's settings for a connection string that names it,
// unless the string sets them itself. A statement is sent with its values
// in it (the driver quotes them) rather than prepared on the server: the
// statements of a report name the report's own tables, so a plan on the
// server would serve one execute and cost a round trip to make and another
// to drop. A failed statement rolls the transaction back instead of each
// statement running under a savepoint of its own: a unit in which a
// statement failed is never committed here anyway.
std::string PostgreSqlSettings(const std::string& connection)
{
    std::string driver = ConnectionAttribute(connection, "DRIVER");
    std::transform(driver.begin(), driver.end(), driver.begin(),
                   [](unsigned char c) { return static_cast<char>(tolower(c)); });
    // A string that names no driver, such as one with only a DSN, also ends here and gets no extra
    // settings.
    if (driver.find("postgresql") == std::string::npos)
        return "";
    std::string settings;
    // The defaults end in ';' because Connect appends further attributes directly after them.
    if (ConnectionAttribute(connection, "UseServerSidePrepare").empty())
        settings += "UseServerSidePrepare=0;";
    if (ConnectionAttribute(connection, "Protocol").empty())
        settings += "Protocol=7.4-1;";
    return settings;
}

// Length of the UTF-8 character at p (1 for a stray byte), never beyond the
// terminator.
size_t CharLength(const unsigned char* p)
{
    size_t n = 1;
    if (*p >= 0xF0 && *p <= 0xF7)
        n = 4;
    else if (*p >= 0xE0)
        n = 3;
    else if (*p >= 0xC0)
        n = 2;
    size_t i = 1;
    // Stops at the first byte that is no continuation byte, and the terminator is none: E2 82
    // followed by the end gives 2, and E2 followed by 'a' gives 1.
    while (i < n && (p[i] & 0xC0) == 0x80)
        ++i;
    return i;
}

// The text the SQLite ODBC driver stores for a bound time
// ("YYYY-MM-DD HH:MM:SS.mmm", the fraction cut to milliseconds), written
// into text[kTimeStampTextLength + 1]; false (nothing written) for a time
// outside the plain ranges, which the driver converts itself.
constexpr SQLLEN kTimeStampTextLength = 23;

bool FormatTimeStampText(const SQL_TIMESTAMP_STRUCT& t, char* text)
{
    // The ranges also protect the helper below, which prints proper digits only for 0 to 99. The
    // year is split into two such halves for the same reason.
    if (t.year < 0 || t.year > 9999 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour > 23 ||
        t.minute > 59 || t.second > 59 || t.fraction > 999999999)
        return false;
    auto two = [](char* out, unsigned value) {
        out[0] = static_cast<char>('0' + value / 10);
        out[1] = static_cast<char>('0' + value % 10);
    };
    const unsigned year = static_cast<unsigned>(t.year);
    // Cut, not rounded, so the fraction can never carry into the seconds: 999999999 gives 999, and
    // 56789000 gives 56, written as "056".
    const unsigned milliseconds = t.fraction / 1000000;
    two(text, year / 100);
    two(text + 2, year % 100);
    text[4] = '-';
    two(text + 5, t.month);
    text[7] = '-';
    two(text + 8, t.day);
    text[10] = ' ';
    two(text + 11, t.hour);
    text[13] = ':';
    two(text + 14, t.minute);
    text[16] = ':';
    two(text + 17, t.second);
    text[19] = '.';
    text[20] = static_cast<char>('0' + milliseconds / 100);
    two(text + 21, milliseconds % 100);
    text[kTimeStampTextLength] = 0;
    return true;
}

// Major, minor and patch of a version text ("3.40.1") as 0xMMmmpp; 0 when
// it does not start with a number.
uint32_t VersionNumber(const char* text)
{
    uint32_t parts[3] = {};
    const char* p = text;
    // Stops at the first part that does not begin with a digit or is not reached through a dot,
    // leaving the rest 0. "3.40.1" gives 0x032801, and "5.7.44-log" gives 0x05072C.
    for (int i = 0; i < 3 && p && *p >= '0' && *p <= '9'; ++i) {
        char* end = nullptr;
        // Capped at 255 so that a large part stays within its own byte and cannot change the part
        // above it.
        parts[i] = static_cast<uint32_t>(std::min(255ul, strtoul(p, &end, 10)));
        p = *end == '.' ? end + 1 : nullptr;
    }
    return parts[0] << 16 | parts[1] << 8 | parts[2];
}

std::string GetInfoText(SQLHDBC dbc, SQLUSMALLINT info)
{
    char text[TRV_MAX_NAME] = {};
    SQLSMALLINT length = 0;
    // An answer longer than the buffer comes back cut with SQL_SUCCESS_WITH_INFO and is still
    // used. A failed query gives "", the same as an empty answer.
    if (!Succeeded(TRV_Odbc().SQLGetInfo(dbc, info, text, sizeof(text), &length)))
        return "";
    return text;
}

}  // namespace

std::string TRV_SqlInterface::GetSqliteFile(const std::string& connection)
{
    return SqliteDatabaseFile(connection);
}

// One input value together with the memory ODBC reads it from. The driver keeps the addresses of
// the value and of Indicator from the bind to the execute, so a bound Parameter must not move: map
// nodes stay in place, and the batch vector is sized once when the insert is prepared. A fresh one
// is NULL.
struct TRV_SqlInterface::Parameter {
    int Kind = kNull;
    std::string Text;
    int32_t Int32 = 0;
    uint32_t UInt32 = 0;
    int64_t Int64 = 0;
    uint64_t UInt64 = 0;
    double Double = 0;
    SQL_TIMESTAMP_STRUCT TimeStamp{};
    // A time bound as text (see TRV_SqlInterface::m_TimeStampText).
    char TimeStampText[kTimeStampTextLength + 1] = {};
    // Set by ValueForm before an execute: the byte length for text, SQL_NULL_DATA for NULL, 0 for
    // the fixed-size kinds.
    SQLLEN Indicator = 0;
};

// One bound result column. Text is written by the driver straight into Target; the other kinds
// land in Value and are copied out by GetNextRowData, which can then give a zero for NULL. The
// driver holds addresses inside this object, so it must stay where it is while bound.
struct TRV_SqlInterface::Column {
    int Kind = kText;
    void* Target = nullptr;
    uint32_t Capacity = 0;
    union {
        int32_t Int32;
        uint32_t UInt32;
        int64_t Int64;
        uint64_t UInt64;
        SQL_TIMESTAMP_STRUCT TimeStamp;
    } Value{};
    SQLLEN Indicator = 0;
};

// An ODBC statement with every buffer the driver was given an address in. The destructor body
// frees the handle before the members are destroyed, so the driver lets go of the buffers while
// they still exist.
struct TRV_SqlInterface::Statement {
    SQLHSTMT Handle = SQL_NULL_HSTMT;
    std::map<uint16_t, std::unique_ptr<Column>> Columns;
    std::map<uint16_t, Parameter> Parameters;
    // Batched insert: the statement text of n rows is Head + n row groups;
    // Prepared rows is the row count of the statement prepared now.
    std::string BatchHead;
    // One group of markers, for example "( ?, ?, ? )" for three columns.
    std::string BatchRow;
    // 0 means that no batched insert is prepared; ParameterSlot, AddBatchRow and FlushBatch all
    // test for it.
    uint16_t BatchColumns = 0;
    // The size of a full batch. It stays the same while BatchPrepared changes whenever a shorter
    // batch is flushed.
    uint32_t BatchRows = 0;
    uint32_t BatchPrepared = 0;
    // Rows taken, column by column, BatchColumns values a row.
    std::vector<Parameter> Batch;
    // The number of finished rows and, at the same time, the index of the row being filled.
    // Between calls it is below BatchRows, so that row lies within Batch.
    uint32_t BatchPending = 0;
    // The form each slot of Batch is bound with (see ValueForm; -1: unbound,
    // or text, whose buffer moves): a slot bound in the same form is not
    // bound again, the driver reads its new value at the execute.
    std::vector<int> BatchBound;
    // The diagnostics of the last call were reported already.
    bool Reported = false;

    ~Statement()
    {
        if (Handle != SQL_NULL_HSTMT)
            TRV_Odbc().SQLFreeHandle(SQL_HANDLE_STMT, Handle);
    }
};

uint32_t TRV_SqlServerTypeFromDbms(const char* dbmsName)
{
    if (!dbmsName)
        return TRV_SQL_SERVER_UNKNOWN;
    struct Known {
        const char* Name;
        uint32_t Type;
    };
    // MariaDB shares MySQL's type and so gets its identity syntax and its backslash handling in
    // FormatSqlString.
    static const Known kKnown[] = {
        {"Microsoft SQL Server", TRV_SQL_SERVER_MSSQL},
        {"MySQL", TRV_SQL_SERVER_MYSQL},
        {"MariaDB", TRV_SQL_SERVER_MYSQL},
        {"SQLite", TRV_SQL_SERVER_SQLITE},
        {"PostgreSQL", TRV_SQL_SERVER_POSTGRESQL},
    };
    for (const Known& k : kKnown) {
        // Only the length of the known name is compared, without case, so a server that adds more
        // text after its name is still recognised.
        if (strncasecmp(dbmsName, k.Name, strlen(k.Name)) == 0)
            return k.Type;
    }
    return TRV_SQL_SERVER_UNKNOWN;
}

const char* TRV_SqlGetIdentityKeyword(uint32_t serverType)
{
    switch (serverType) {
    case TRV_SQL_SERVER_MSSQL:
        return "IDENTITY(1,1)";
    case TRV_SQL_SERVER_MYSQL:
        return "AUTO_INCREMENT";
    case TRV_SQL_SERVER_POSTGRESQL:
        return "GENERATED BY DEFAULT AS IDENTITY";
    // SQLite ends here too: its AUTOINCREMENT is valid only after PRIMARY KEY, so no keyword fits
    // this place. TRV_SqlGetIdentityColumn gives the whole column definition instead.
    default:
        return "";
    }
}

const char* TRV_SqlGetIdentityColumn(uint32_t serverType)
{
    switch (serverType) {
    case TRV_SQL_SERVER_MSSQL:
        return "INT NOT NULL IDENTITY(1,1) PRIMARY KEY";
    case TRV_SQL_SERVER_MYSQL:
        return "INT NOT NULL AUTO_INCREMENT PRIMARY KEY";
    // SQLite numbers rows by itself only when the type is spelled INTEGER; with INT the column
    // would be an ordinary key.
    case TRV_SQL_SERVER_SQLITE:
        return "INTEGER PRIMARY KEY AUTOINCREMENT";
    case TRV_SQL_SERVER_POSTGRESQL:
        return "INT NOT NULL GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY";
    // On an unknown server the key is a plain number, which each insert has to supply.
    default:
        return "INT NOT NULL PRIMARY KEY";
    }
}

// PostgreSQL has no DATETIME type.
const char* TRV_SqlGetDateTimeType(uint32_t serverType)
{
    return serverType == TRV_SQL_SERVER_POSTGRESQL ? "TIMESTAMP" : "DATETIME";
}

TRV_SqlInterface::TRV_SqlInterface()
{
    m_Valid = 1;
}

TRV_SqlInterface::~TRV_SqlInterface()
{
    // The connection goes first, because ODBC does not free an environment that still has
    // connections allocated from it.
    Disconnect();
    if (m_Env)
        TRV_Odbc().SQLFreeHandle(SQL_HANDLE_ENV, m_Env);
}

void TRV_SqlInterface::SetDriverName(const char* name)
{
    TRV_StrnCpy(m_DriverName, name, sizeof(m_DriverName));
}

void TRV_SqlInterface::SetDbmsName(const char* name)
{
    TRV_StrnCpy(m_DbmsName, name, sizeof(m_DbmsName));
}

void TRV_SqlInterface::SetDbmsVersion(const char* version)
{
    TRV_StrnCpy(m_DbmsVersion, version, sizeof(m_DbmsVersion));
}

// Joins all diagnostic records of a handle into one text such as "[HY000] first; [01000] second"
// and masks the given secrets in it. It has to run before the next ODBC call on that handle, which
// discards the records.
std::string TRV_SqlInterface::CollectDiagnostics(int handleType, void* handle,
                                                 const std::vector<std::string>& secrets) const
{
    std::string text;
    if (!handle)
        return text;
    // ODBC numbers the records from 1, and the first number without a record ends the loop. A
    // message longer than the buffer is cut but still counts as a success.
    for (SQLSMALLINT record = 1;; ++record) {
        SQLCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLCHAR message[1024] = {};
        SQLSMALLINT length = 0;
        SQLRETURN rc = TRV_Odbc().SQLGetDiagRec(static_cast<SQLSMALLINT>(handleType), handle, record, state, &native,
                                     message, sizeof(message), &length);
        if (!Succeeded(rc))
            break;
        if (!text.empty())
            text += "; ";
        text += "[";
        text += reinterpret_cast<const char*>(state);
        text += "] ";
        text += reinterpret_cast<const char*>(message);
    }
    for (const std::string& secret : secrets) {
        // An empty secret would be found at every position and keep inserting marks without end.
        if (secret.empty())
            continue;
        // The search goes on behind the three asterisks just written. Starting at the same place
        // again would never end for a secret that is itself "*".
        for (size_t pos = text.find(secret); pos != std::string::npos; pos = text.find(secret, pos + 3))
            text.replace(pos, secret.size(), "***");
    }
    return text;
}

void TRV_SqlInterface::ReportDiagnostics(const char* caller, int handleType, void* handle) const
{
    std::string text = CollectDiagnostics(handleType, handle);
    // SQLite's words for a database that cannot grow: the disk is full.
    if (text.find("database or disk is full") != std::string::npos) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SqlInterface::%s: No space left on device: the database cannot grow (%s)",
                   caller, text.c_str());
        return;
    }
    TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SqlInterface::%s: ODBC error - %s", caller,
               text.empty() ? "no driver message" : text.c_str());
}

// Undoes everything tied to one connection and may be called in any state, including halfway
// through a failed Connect. The environment is kept for the next connection; only the destructor
// frees it.
void TRV_SqlInterface::Disconnect()
{
    // Statement handles belong to the connection and have to be freed while it still exists.
    ClearStatements();
    if (m_Dbc) {
        // A handle whose connect failed skips this block and is only freed.
        if (m_Connected) {
            // Work that was not committed is rolled back first, since ODBC refuses to disconnect
            // while a transaction is open.
            if (m_InTransaction)
                TRV_Odbc().SQLEndTran(SQL_HANDLE_DBC, m_Dbc, SQL_ROLLBACK);
            TRV_Odbc().SQLDisconnect(m_Dbc);
        }
        TRV_Odbc().SQLFreeHandle(SQL_HANDLE_DBC, m_Dbc);
    }
    m_Dbc = nullptr;
    m_Connected = 0;
    m_InTransaction = 0;
    m_IdentifierQuote.clear();
    m_BatchCte = false;
    m_TimeStampText = false;
    // Overwritten before clearing, because clear() alone leaves the characters in the buffer.
    std::fill(m_Password.begin(), m_Password.end(), '\0');
    m_Password.clear();
    m_Source.clear();
    m_User.clear();
}

// Connects another object to the same source by replaying the strings kept from the last Connect.
int TRV_SqlInterface::ConnectAgain(TRV_SqlInterface* other, char* errorText, uint32_t capacity) const
{
    // Connecting to itself is refused because Connect begins with Disconnect, which would clear
    // the very strings passed in as arguments.
    if (!other || other == this || !m_Connected) {
        if (errorText && capacity)
            snprintf(errorText, capacity, "%s", "Not connected to an ODBC data source");
        return 0;
    }
    return other->Connect(m_Source.c_str(), m_User.c_str(), m_Password.c_str(), errorText, capacity);
}

int TRV_SqlInterface::Connect(const char* dataSource, const char* user, const char* password,
                              char* errorText, uint32_t capacity)
{
    // The common way out for a failure: the text goes to the caller's buffer and the log, then
    // Disconnect releases whatever was set up. Driver messages must be collected before calling
    // it, since they vanish with the handle.
    auto fail = [&](const std::string& text) {
        if (errorText && capacity)
            snprintf(errorText, capacity, "%s", text.c_str());
        if (m_ReportErrors)
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SqlInterface::Connect: Cannot connect to the ODBC data source - %s",
                       text.c_str());
        Disconnect();
        return 0;
    };

    // An existing connection is given up even if the new one then fails, and its open transaction
    // is rolled back.
    Disconnect();
    if (errorText && capacity)
        errorText[0] = 0;
    if (!dataSource || !*dataSource)
        return fail("No ODBC data source given");

    // Made once and reused by later connections. The ODBC version has to be set before a
    // connection can be allocated from the environment.
    if (!m_Env) {
        SQLHENV env = SQL_NULL_HENV;
        if (!Succeeded(TRV_Odbc().SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
            return fail("Cannot allocate the ODBC environment");
        m_Env = env;
        TRV_Odbc().SQLSetEnvAttr(m_Env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    }
    SQLHDBC dbc = SQL_NULL_HDBC;
    if (!Succeeded(TRV_Odbc().SQLAllocHandle(SQL_HANDLE_DBC, m_Env, &dbc))) {
        std::string text = CollectDiagnostics(SQL_HANDLE_ENV, m_Env);
        return fail(text.empty() ? "Cannot allocate an ODBC connection" : text);
    }
    m_Dbc = dbc;
    // At most 30 seconds for the login. The value has effect only when set before connecting.
    TRV_Odbc().SQLSetConnectAttr(m_Dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(30), SQL_IS_UINTEGER);

    // Passwords that CollectDiagnostics masks, should the driver repeat the connection string in a
    // message.
    std::vector<std::string> secrets;
    if (password && *password)
        secrets.emplace_back(password);
    SQLRETURN rc;
    // Lives until Connect returns, because Verify needs the held file after the driver has opened
    // it. On a failure its destructor runs after Disconnect and takes back an empty file it had
    // made.
    SqliteFileGuard sqliteFile;
    std::string sqlitePath;
    // An '=' marks a full connection string; without one the text is a data source name and goes
    // to SQLConnect with user and password apart.
    if (strchr(dataSource, '=')) {
        std::string connection = dataSource;
        sqlitePath = SqliteDatabaseFile(connection);
        if (!sqlitePath.empty()) {
            std::string problem;
            if (!sqliteFile.Open(sqlitePath, &problem))
                return fail(problem);
            // The guard has already opened or made the file, so the driver is told to make none. A
            // NoCreat value given by the caller is left alone.
            if (ConnectionAttribute(connection, "NoCreat").empty()) {
                if (!connection.empty() && connection.back() != ';')
                    connection += ';';
                connection += "NoCreat=1;";
            }
        }
        // A password written in the connection string itself is masked in messages as well.
        std::string inlinePassword = ConnectionAttribute(connection, "PWD");
        if (!inlinePassword.empty())
            secrets.push_back(inlinePassword);
        // The settings and credentials below are simply appended, so the string must end in a
        // separator first.
        if (!connection.empty() && connection.back() != ';')
            connection += ';';
        connection += PostgreSqlSettings(connection);
        if (user && *user)
            connection += "UID=" + ConnectionValue(user) + ";";
        if (password && *password)
            connection += "PWD=" + ConnectionValue(password) + ";";
        rc = TRV_Odbc().SQLDriverConnect(m_Dbc, nullptr, reinterpret_cast<SQLCHAR*>(connection.data()), SQL_NTS, nullptr, 0,
                              nullptr, SQL_DRIVER_NOPROMPT);
        // The string held the password: wipe our copy.
        std::fill(connection.begin(), connection.end(), '\0');
    } else {
        rc = TRV_Odbc().SQLConnect(m_Dbc, reinterpret_cast<SQLCHAR*>(const_cast<char*>(dataSource)), SQL_NTS,
                        reinterpret_cast<SQLCHAR*>(const_cast<char*>(user ? user : "")), SQL_NTS,
                        reinterpret_cast<SQLCHAR*>(const_cast<char*>(password ? password : "")), SQL_NTS);
    }
    if (!Succeeded(rc)) {
        std::string text = CollectDiagnostics(SQL_HANDLE_DBC, m_Dbc, secrets);
        return fail(text.empty() ? "The driver refused the connection" : text);
    }
    // Set before the queries below, because MainDatabaseFile creates a statement, which needs a
    // connected object, and because Disconnect closes the connection only when this is set.
    m_Connected = 1;
    m_Source = dataSource;
    m_User = user ? user : "";
    m_Password = password ? password : "";

    SetDriverName(GetInfoText(m_Dbc, SQL_DRIVER_NAME).c_str());
    SetDbmsName(GetInfoText(m_Dbc, SQL_DBMS_NAME).c_str());
    SetDbmsVersion(GetInfoText(m_Dbc, SQL_DBMS_VER).c_str());
    // Derived from the name read just above; the identity, batch and table lookup choices all
    // depend on it.
    m_ServerType = TRV_SqlServerTypeFromDbms(m_DbmsName);
    if (!sqlitePath.empty()) {
        // Checked before anything else uses the connection. Since fail disconnects, a mismatch
        // leaves no usable connection behind.
        if (!sqliteFile.Verify(MainDatabaseFile()))
            return fail("The database file was replaced while it was opened, not used - " + sqlitePath);
        sqliteFile.Keep();
    }
    m_IdentifierQuote = GetInfoText(m_Dbc, SQL_IDENTIFIER_QUOTE_CHAR);
    // A single blank is how ODBC says that the server does not support quoted identifiers; names
    // are then used bare.
    if (m_IdentifierQuote == " ")
        m_IdentifierQuote.clear();
    if (m_ServerType == TRV_SQL_SERVER_SQLITE) {
        // The SQLite ODBC driver compiles an INSERT anew at every execute;
        // a statement that opens with WITH it takes for a query and keeps
        // compiled. SQLite reads WITH from 3.8.3 on.
        m_BatchCte = VersionNumber(m_DbmsVersion) >= 0x030803;
        m_TimeStampText = ProbeTimeStampText();
    }
    TRV_REPORT(TRV_LEVEL_DEBUG, "TRV_SqlInterface::Connect: connected to %s %s (driver %s)", m_DbmsName,
               m_DbmsVersion, m_DriverName);
    return 1;
}

// Asks SQLite which file it opened. Any failure gives "", which matches no expected path, so
// Verify then refuses the connection.
std::string TRV_SqlInterface::MainDatabaseFile()
{
    uint32_t id = 0;
    if (!CreateSqlStatement(&id))
        return std::string();
    char name[256] = {};
    std::vector<char> file(4097, '\0');
    std::string main;
    if (ExecuteSqlStatement(id, "PRAGMA database_list") && BindResultColumn(id, 2, name, sizeof(name)) &&
        BindResultColumn(id, 3, file.data(), static_cast<uint32_t>(file.size()))) {
        // Temporary and attached databases are listed too; the one opened by the connection is
        // called "main".
        while (GetNextRowData(id)) {
            if (strcmp(name, "main") == 0)
                main = file.data();
        }
    }
    DeleteSqlStatement(id);
    return main;
}

TRV_SqlInterface::Statement* TRV_SqlInterface::FindStatement(uint32_t id, const char* caller)
{
    auto it = m_Statements.find(id);
    if (it == m_Statements.end()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SqlInterface::%s: Invalid SQL statement id - %" PRIu32, caller, id);
        return nullptr;
    }
    // A new operation on the statement is about to start, so what was reported before no longer
    // covers its errors. ReportSqlErrors looks the id up by itself so as not to lose this mark.
    it->second->Reported = false;
    return it->second.get();
}

// Quotes inside the name are not doubled, so the name must have passed TRV_SqlIsIdentifier, as the
// table methods here ensure. With no quote character known the name comes back as it is.
std::string TRV_SqlInterface::QuoteIdentifier(const char* name) const
{
    return m_IdentifierQuote + name + m_IdentifierQuote;
}

int TRV_SqlInterface::CreateSqlStatement(uint32_t* id)
{
    if (!m_Connected) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SqlInterface::CreateSqlStatement: Not connected to an ODBC data source");
        return 0;
    }
    SQLHSTMT handle = SQL_NULL_HSTMT;
    if (!Succeeded(TRV_Odbc().SQLAllocHandle(SQL_HANDLE_STMT, m_Dbc, &handle))) {
        if (m_ReportErrors)
            ReportDiagnostics("CreateSqlStatement", SQL_HANDLE_DBC, m_Dbc);
        return 0;
    }
    auto statement = std::make_unique<Statement>();
    statement->Handle = handle;
    // Ids count upwards, so a deleted statement's id does not soon come to mean another one. When
    // the counter wraps to 0 it goes on at 1.
    uint32_t newId = m_NextStatementId++;
    if (m_NextStatementId == 0)
        m_NextStatementId = 1;
    m_Statements[newId] = std::move(statement);
    if (id)
        *id = newId;
    return 1;
}

int TRV_SqlInterface::DeleteSqlStatement(uint32_t id)
{
    auto it = m_Statements.find(id);
    if (it == m_Statements.end()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SqlInterface::DeleteSqlStatement: Invalid SQL statement id - %" PRIu32, id);
        return 0;
    }
    // Erasing the entry destroys the Statement, which frees its ODBC handle.
    m_Statements.erase(it);
    return 1;
}

void TRV_SqlInterface::ClearStatements()
{
    m_Statements.clear();
}

int TRV_SqlInterface::ExecuteSqlStatement(uint32_t id, const char* statement)
{
    Statement* s = FindStatement(id, "ExecuteSqlStatement");
    if (!s)
        return 0;
    if (!statement || !*statement) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SqlInterface::ExecuteSqlStatement: Empty SQL statement");
        return 0;
    }
    UseTables(statement);
    // Closes a cursor left open by the last run, with which ODBC would refuse another execute.
    // Column bindings survive SQL_CLOSE.
    TRV_Odbc().SQLFreeStmt(s->Handle, SQL_CLOSE);
    SQLRETURN rc = TRV_Odbc().SQLExecDirect(s->Handle, reinterpret_cast<SQLCHAR*>(const_cast<char*>(statement)), SQL_NTS);
    // SQL_NO_DATA is the answer to an UPDATE or DELETE that matched no row, which is no error.
    if (Succeeded(rc) || rc == SQL_NO_DATA)
        return 1;
    NoteFailure();
    if (m_ReportErrors) {
        ReportDiagnostics("ExecuteSqlStatement", SQL_HANDLE_STMT, s->Handle);
        s->Reported = true;
    }
    return 0;
}

// Formats the statement and runs it. The arguments enter the SQL as they are, so text placed
// between quotes must first go through FormatSqlString.
int TRV_SqlInterface::ExecuteStatement(uint32_t id, const char* format, ...)
{
    if (!format) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SqlInterface::ExecuteStatement: Empty SQL statement");
        return 0;
    }
    va_list args;
    va_start(args, format);
    va_list copy;
    // The first vsnprintf, which only measures, uses up the argument list; the second needs a copy
    // of its own.
    va_copy(copy, args);
    int needed = vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string statement;
    if (needed > 0) {
        // One byte more for the terminator that vsnprintf writes, cut off again below. A length of
        // 0 or a format error leaves the statement empty, and ExecuteSqlStatement refuses that.
        statement.resize(static_cast<size_t>(needed) + 1);
        vsnprintf(statement.data(), statement.size(), format, copy);
        statement.resize(static_cast<size_t>(needed));
    }
    va_end(copy);
    return ExecuteSqlStatement(id, statement.c_str());
}

// Common part of the BindResultColumn overloads. The target must stay valid until the column is
// bound again or the statement is deleted, since later fetches write to it.
int TRV_SqlInterface::BindColumn(uint32_t id, uint16_t column, int kind, void* target, uint32_t capacity)
{
    Statement* s = FindStatement(id, "BindResultColumn");
    if (!s)
        return 0;
    // Result columns count from 1; ODBC keeps 0 for bookmarks.
    if (!target || column == 0 || (kind == kText && capacity == 0)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SqlInterface::BindResultColumn: Invalid result column %u", column);
        return 0;
    }
    auto c = std::make_unique<Column>();
    c->Kind = kind;
    c->Target = target;
    c->Capacity = capacity;
    SQLSMALLINT cType = SQL_C_CHAR;
    // Numbers and times go to the Column first; only text is pointed at the caller's buffer in the
    // switch below.
    SQLPOINTER buffer = &c->Value;
    SQLLEN length = 0;
    switch (kind) {
    case kText:
        cType = SQL_C_CHAR;
        buffer = target;
        length = capacity;
        // Empty from the start, so a caller who looks before the first row, or when there is none,
        // finds a terminated string.
        static_cast<char*>(target)[0] = 0;
        break;
    case kInt32:
        cType = SQL_C_SLONG;
        break;
    case kUInt32:
        cType = SQL_C_ULONG;
        break;
    case kInt64:
        cType = SQL_C_SBIGINT;
        break;
    case kUInt64:
        cType = SQL_C_UBIGINT;
        break;
    case kTimeStamp:
        cType = SQL_C_TYPE_TIMESTAMP;
        length = sizeof(SQL_TIMESTAMP_STRUCT);
        break;
    default:
        return 0;
    }
    if (!Succeeded(TRV_Odbc().SQLBindCol(s->Handle, column, cType, buffer, length, &c->Indicator))) {
        if (m_ReportErrors) {
            ReportDiagnostics("BindResultColumn", SQL_HANDLE_STMT, s->Handle);
            s->Reported = true;
        }
        return 0;
    }
    // An earlier Column of the same number is destroyed only now, after the driver has been
    // pointed at the new one.
    s->Columns[column] = std::move(c);
    return 1;
}

// The capacity counts the terminator; the driver cuts longer text to fit.
int TRV_SqlInterface::BindResultColumn(uint32_t id, uint16_t column, char* buffer, uint32_t capacity)
{
    return BindColumn(id, column, kText, buffer, capacity);
}

int TRV_SqlInterface::BindResultColumn(uint32_t id, uint16_t column, int32_t* value)
{
    return BindColumn(id, column, kInt32, value, 0);
}

int TRV_SqlInterface::BindResultColumn(uint32_t id, uint16_t column, uint32_t* value)
{
    return BindColumn(id, column, kUInt32, value, 0);
}

int TRV_SqlInterface::BindResultColumn(uint32_t id, uint16_t column, int64_t* value)
{
    return BindColumn(id, column, kInt64, value, 0);
}

int TRV_SqlInterface::BindResultColumn(uint32_t id, uint16_t column, uint64_t* value)
{
    return BindColumn(id, column, kUInt64, value, 0);
}

int TRV_SqlInterface::BindResultColumn(uint32_t id, uint16_t column, tagTRV_SQL_TIMESTAMP* value)
{
    return BindColumn(id, column, kTimeStamp, value, 0);
}

int TRV_SqlInterface::GetNextRowData(uint32_t id)
{
    Statement* s = FindStatement(id, "GetNextRowData");
    if (!s)
        return 0;
    SQLRETURN rc = TRV_Odbc().SQLFetch(s->Handle);
    // The end of the rows and a failed fetch both return 0, but only the failure is reported.
    if (rc == SQL_NO_DATA)
        return 0;
    if (!Succeeded(rc)) {
        if (m_ReportErrors) {
            ReportDiagnostics("GetNextRowData", SQL_HANDLE_STMT, s->Handle);
            s->Reported = true;
        }
        return 0;
    }
    for (auto& [number, c] : s->Columns) {
        // For NULL the driver sets only the indicator and leaves the buffer untouched. Without
        // this test the value of the previous row would show up again.
        bool isNull = c->Indicator == SQL_NULL_DATA;
        switch (c->Kind) {
        case kText:
            // Text is stored with its non-UTF-8 bytes escaped, as BindParameter does it, and is
            // turned back here in place.
            if (isNull)
                static_cast<char*>(c->Target)[0] = 0;
            else
                TRV_Utf8UnescapeBytes(static_cast<char*>(c->Target));
            break;
        case kInt32:
            *static_cast<int32_t*>(c->Target) = isNull ? 0 : c->Value.Int32;
            break;
        case kUInt32:
            *static_cast<uint32_t*>(c->Target) = isNull ? 0 : c->Value.UInt32;
            break;
        case kInt64:
            *static_cast<int64_t*>(c->Target) = isNull ? 0 : c->Value.Int64;
            break;
        case kUInt64:
            *static_cast<uint64_t*>(c->Target) = isNull ? 0 : c->Value.UInt64;
            break;
        case kTimeStamp:
            *static_cast<tagTRV_SQL_TIMESTAMP*>(c->Target) =
                isNull ? tagTRV_SQL_TIMESTAMP{} : FromOdbc(c->Value.TimeStamp);
            break;
        default:
            break;
        }
    }
    return 1;
}

void TRV_SqlInterface::ReportSqlErrors(uint32_t id)
{
    auto it = m_Statements.find(id);
    if (it == m_Statements.end()) {
        // Without such a statement the connection's own diagnostics are the best that can be told.
        if (m_Dbc)
            ReportDiagnostics("ReportSqlErrors", SQL_HANDLE_DBC, m_Dbc);
        return;
    }
    // Avoids a second message for an error that the failing call has already reported. With
    // reporting switched off that mark is not set, and this call brings the message out.
    if (it->second->Reported)
        return;
    ReportDiagnostics("ReportSqlErrors", SQL_HANDLE_STMT, it->second->Handle);
    it->second->Reported = true;
}

int TRV_SqlInterface::PrepareStatement(uint32_t id, const char* sql)
{
    Statement* s = FindStatement(id, "PrepareStatement");
    if (!s)
        return 0;
    if (!sql || !*sql) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SqlInterface::PrepareStatement: Empty SQL statement");
        return 0;
    }
    UseTables(sql);
    TRV_Odbc().SQLFreeStmt(s->Handle, SQL_CLOSE);
    // The driver may still hold addresses in Parameters and Batch; it has to drop them before
    // these are cleared.
    TRV_Odbc().SQLFreeStmt(s->Handle, SQL_RESET_PARAMS);
    s->Parameters.clear();
    // Preparing any statement ends a batched insert on this id. Rows still pending are dropped
    // unwritten, so FlushBatch has to come first.
    s->BatchColumns = 0;
    s->BatchRows = 0;
    s->BatchPrepared = 0;
    s->BatchPending = 0;
    s->Batch.clear();
    s->BatchBound.clear();
    if (!Succeeded(TRV_Odbc().SQLPrepare(s->Handle, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql)), SQL_NTS))) {
        if (m_ReportErrors) {
            ReportDiagnostics("PrepareStatement", SQL_HANDLE_STMT, s->Handle);
            s->Reported = true;
        }
        return 0;
    }
    return 1;
}

// Finds where a value is kept until the execute. During a batched insert this is a place in the
// current row: with 3 columns and 2 rows pending, parameter 2 goes to slot 2 * 3 + 2 - 1 = 7.
// Without one BatchColumns is 0, so no index passes the column test.
TRV_SqlInterface::Parameter* TRV_SqlInterface::ParameterSlot(uint32_t id, uint16_t index)
{
    Statement* s = FindStatement(id, "BindParameter");
    if (!s)
        return nullptr;
    if (index == 0) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SqlInterface::BindParameter: Invalid parameter number 0");
        return nullptr;
    }
    // A column of a batched insert goes straight to the row being filled.
    if (index <= s->BatchColumns)
        return &s->Batch[static_cast<size_t>(s->BatchPending) * s->BatchColumns + index - 1];
    // Creates the slot on first use and hands back the same one later, so binding again replaces
    // the value.
    return &s->Parameters[index];
}

// The text is copied, and the driver sees it only at the execute, so the caller may release its
// own at once. A null pointer means SQL NULL, while "" stays an empty string.
int TRV_SqlInterface::BindParameter(uint32_t id, uint16_t index, const char* text)
{
    if (!text)
        return BindNullParameter(id, index);
    Parameter* p = ParameterSlot(id, index);
    if (!p)
        return 0;
    p->Kind = kText;
    p->Text = TRV_Utf8EscapeBytes(text);
    return 1;
}

int TRV_SqlInterface::BindParameter(uint32_t id, uint16_t index, int32_t value)
{
    Parameter* p = ParameterSlot(id, index);
    if (!p)
        return 0;
    p->Kind = kInt32;
    p->Int32 = value;
    return 1;
}

int TRV_SqlInterface::BindParameter(uint32_t id, uint16_t index, uint32_t value)
{
    Parameter* p = ParameterSlot(id, index);
    if (!p)
        return 0;
    p->Kind = kUInt32;
    p->UInt32 = value;
    return 1;
}

int TRV_SqlInterface::BindParameter(uint32_t id, uint16_t index, int64_t value)
{
    Parameter* p = ParameterSlot(id, index);
    if (!p)
        return 0;
    p->Kind = kInt64;
    p->Int64 = value;
    return 1;
}

int TRV_SqlInterface::BindParameter(uint32_t id, uint16_t index, uint64_t value)
{
    Parameter* p = ParameterSlot(id, index);
    if (!p)
        return 0;
    p->Kind = kUInt64;
    p->UInt64 = value;
    return 1;
}

int TRV_SqlInterface::BindParameter(uint32_t id, uint16_t index, double value)
{
    Parameter* p = ParameterSlot(id, index);
    if (!p)
        return 0;
    p->Kind = kDouble;
    p->Double = value;
    return 1;
}

// Converted right away by ToOdbc, so the stored fraction is already cut to microseconds.
int TRV_SqlInterface::BindParameter(uint32_t id, uint16_t index, const tagTRV_SQL_TIMESTAMP& value)
{
    Parameter* p = ParameterSlot(id, index);
    if (!p)
        return 0;
    p->Kind = kTimeStamp;
    p->TimeStamp = ToOdbc(value);
    return 1;
}

int TRV_SqlInterface::BindNullParameter(uint32_t id, uint16_t index)
{
    Parameter* p = ParameterSlot(id, index);
    if (!p)
        return 0;
    // Only the kind changes. A value left in the slot is ignored while it is NULL, and its text
    // buffer can be used again.
    p->Kind = kNull;
    return 1;
}

// Finds out whether times may be sent to SQLite as text. It binds a time to "SELECT ?", reads back
// what the driver made of it and compares that with FormatTimeStampText, here "0987-06-05
// 04:03:02.001".
bool TRV_SqlInterface::ProbeTimeStampText()
{
    // A time whose every field shows its padding.
    SQL_TIMESTAMP_STRUCT probe{987, 6, 5, 4, 3, 2, 1000000};
    char expected[kTimeStampTextLength + 1] = {};
    char text[64] = {};
    SQLLEN indicator = 0;
    SQLLEN textLength = 0;
    SQLHSTMT handle = SQL_NULL_HSTMT;
    if (!FormatTimeStampText(probe, expected) || !Succeeded(TRV_Odbc().SQLAllocHandle(SQL_HANDLE_STMT, m_Dbc, &handle)))
        return false;
    // A failure at any step gives false, and times then keep going through the driver's own
    // conversion.
    const bool same =
        Succeeded(TRV_Odbc().SQLPrepare(handle, reinterpret_cast<SQLCHAR*>(const_cast<char*>("SELECT ?")), SQL_NTS)) &&
        Succeeded(TRV_Odbc().SQLBindParameter(handle, 1, SQL_PARAM_INPUT, SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, 26, 6,
                                   &probe, sizeof(probe), &indicator)) &&
        Succeeded(TRV_Odbc().SQLExecute(handle)) && Succeeded(TRV_Odbc().SQLFetch(handle)) &&
        Succeeded(TRV_Odbc().SQLGetData(handle, 1, SQL_C_CHAR, text, sizeof(text), &textLength)) &&
        textLength == kTimeStampTextLength && strcmp(text, expected) == 0;
    TRV_Odbc().SQLFreeHandle(SQL_HANDLE_STMT, handle);
    return same;
}

// Brings a value into the state the driver will read and returns a number for how it must be
// bound: four times the kind, plus a variant. A time, kind 7, gives 28 without a fraction, 29 with
// one and 30 as text. It must run before every execute, even when the slot is not bound again,
// because it refreshes Indicator and TimeStampText.
int TRV_SqlInterface::ValueForm(Parameter& p) const
{
    switch (p.Kind) {
    case kText:
        p.Indicator = static_cast<SQLLEN>(p.Text.size());
        // Text is bound afresh each time, because both its address and its length may have
        // changed.
        return -1;
    case kNull:
        p.Indicator = SQL_NULL_DATA;
        return kNull * 4;
    case kTimeStamp:
        // A time outside the plain ranges fails here and is bound as an ODBC time below.
        if (m_TimeStampText && FormatTimeStampText(p.TimeStamp, p.TimeStampText)) {
            p.Indicator = kTimeStampTextLength;
            return kTimeStamp * 4 + 2;
        }
        p.Indicator = 0;
        return kTimeStamp * 4 + (p.TimeStamp.fraction ? 1 : 0);
    default:
        p.Indicator = 0;
        return p.Kind * 4;
    }
}

// Hands the addresses inside p to the driver, which reads through them at the execute. The form
// matters only for times; the other kinds are bound by p.Kind alone.
int TRV_SqlInterface::BindOne(Statement* s, uint16_t index, Parameter& p, int form)
{
    SQLSMALLINT cType = SQL_C_CHAR;
    SQLSMALLINT sqlType = SQL_VARCHAR;
    SQLULEN size = 0;
    SQLSMALLINT digits = 0;
    SQLPOINTER value = nullptr;
    SQLLEN length = 0;
    switch (p.Kind) {
    case kText:
        // An empty text is declared with size 1, as drivers may refuse a size of 0; Indicator
        // still gives the true length.
        size = p.Text.empty() ? 1 : p.Text.size();
        value = p.Text.data();
        length = static_cast<SQLLEN>(p.Text.size()) + 1;
        break;
    // No value address is needed, since SQL_NULL_DATA in Indicator says it all; the type is only a
    // placeholder.
    case kNull:
        size = 1;
        break;
    case kInt32:
        cType = SQL_C_SLONG;
        sqlType = SQL_INTEGER;
        value = &p.Int32;
        break;
    case kUInt32:
        // Wider on the server side: an INT column holds no value above 2^31.
        cType = SQL_C_ULONG;
        sqlType = SQL_BIGINT;
        value = &p.UInt32;
        break;
    case kInt64:
        cType = SQL_C_SBIGINT;
        sqlType = SQL_BIGINT;
        value = &p.Int64;
        break;
    case kUInt64:
        cType = SQL_C_UBIGINT;
        sqlType = SQL_BIGINT;
        value = &p.UInt64;
        break;
    case kDouble:
        cType = SQL_C_DOUBLE;
        sqlType = SQL_DOUBLE;
        value = &p.Double;
        break;
    case kTimeStamp:
        sqlType = SQL_TYPE_TIMESTAMP;
        if (form == kTimeStamp * 4 + 2) {
            // The text the driver would write (a time converted there
            // costs a formatted print a value).
            size = kTimeStampTextLength;
            digits = 3;
            value = p.TimeStampText;
            length = sizeof(p.TimeStampText);
            break;
        }
        cType = SQL_C_TYPE_TIMESTAMP;
        // 19 characters are "YYYY-MM-DD HH:MM:SS"; a dot and six digits make 26. This difference
        // is why ValueForm tells times with and without a fraction apart.
        size = p.TimeStamp.fraction ? 26 : 19;
        digits = p.TimeStamp.fraction ? 6 : 0;
        value = &p.TimeStamp;
        length = sizeof(p.TimeStamp);
        break;
    default:
        break;
    }
    return Succeeded(TRV_Odbc().SQLBindParameter(s->Handle, index, SQL_PARAM_INPUT, cType, sqlType, size, digits, value, length,
                                      &p.Indicator));
}

int TRV_SqlInterface::ExecuteBound(Statement* s, const char* caller)
{
    SQLRETURN rc = TRV_Odbc().SQLExecute(s->Handle);
    if (Succeeded(rc) || rc == SQL_NO_DATA)
        return 1;
    NoteFailure();
    if (m_ReportErrors) {
        ReportDiagnostics(caller, SQL_HANDLE_STMT, s->Handle);
        s->Reported = true;
    }
    return 0;
}

// Runs the prepared statement with the values bound so far. They stay in Parameters afterwards, so
// a repeated run needs only the changed ones bound again.
int TRV_SqlInterface::ExecutePrepared(uint32_t id)
{
    Statement* s = FindStatement(id, "ExecutePrepared");
    if (!s)
        return 0;
    TRV_Odbc().SQLFreeStmt(s->Handle, SQL_CLOSE);
    TRV_Odbc().SQLFreeStmt(s->Handle, SQL_RESET_PARAMS);
    // The reset above also dropped the bindings of batch slots. If they were still marked as
    // bound, ExecuteBatch would skip them and run without values.
    std::fill(s->BatchBound.begin(), s->BatchBound.end(), -1);
    for (auto& [index, p] : s->Parameters) {
        if (!BindOne(s, index, p, ValueForm(p))) {
            NoteFailure();
            if (m_ReportErrors) {
                ReportDiagnostics("ExecutePrepared", SQL_HANDLE_STMT, s->Handle);
                s->Reported = true;
            }
            return 0;
        }
    }
    return ExecuteBound(s, "ExecutePrepared");
}

int TRV_SqlInterface::PrepareBatchInsert(uint32_t id, const char* table, const char* columns, uint16_t columnCount,
                                         uint32_t rowsPerExecute)
{
    Statement* s = FindStatement(id, "PrepareBatchInsert");
    if (!s)
        return 0;
    if (!TRV_SqlIsIdentifier(table) || columnCount == 0) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SqlInterface::PrepareBatchInsert: Invalid table or column count");
        return 0;
    }
    UseTables(table);
    // SQLite takes at most 999 markers a statement in older builds. psqlODBC
    // loses the connection on a statement of 16,384 markers (the server's
    // parameter description outgrows its 64 KiB message buffer); below that
    // the round trips saved by more rows an execute flatten out at a few
    // hundred rows.
    const bool pg = m_ServerType == TRV_SQL_SERVER_POSTGRESQL;
    const uint32_t kMaxMarkers = pg ? 4096 : 999;
    const uint32_t kMaxRows = pg ? 512 : 128;
    // With 10 columns the marker limit allows 99 rows outside PostgreSQL and 409 on it, both under
    // the row limit. More columns than markers would divide to 0, so at least one row is kept.
    uint32_t limit = std::max<uint32_t>(1, std::min<uint32_t>(kMaxRows, kMaxMarkers / columnCount));
    // The caller's wish can only lower the limit; 0 takes the limit itself.
    uint32_t rows = rowsPerExecute ? std::min(rowsPerExecute, limit) : limit;
    // A common table expression that is not used (see m_BatchCte).
    std::string head = std::string(m_BatchCte ? "WITH batch ( n ) AS ( SELECT 1 ) " : "") + "INSERT INTO " +
                       QuoteIdentifier(table);
    // Without a column list the values have to follow the table's own column order.
    if (columns && *columns)
        head += std::string(" ( ") + columns + " )";
    head += " VALUES ";
    std::string row = "( ?";
    for (uint16_t c = 1; c < columnCount; ++c)
        row += ", ?";
    row += " )";
    std::string sql = head;
    // Two rows of three columns end in "VALUES ( ?, ?, ? ), ( ?, ?, ? )".
    for (uint32_t r = 0; r < rows; ++r) {
        if (r)
            sql += ", ";
        sql += row;
    }
    // PrepareStatement resets the batch fields, so they can be filled only after it.
    if (!PrepareStatement(id, sql.c_str()))
        return 0;
    s->BatchHead = std::move(head);
    s->BatchRow = std::move(row);
    s->BatchColumns = columnCount;
    s->BatchRows = rows;
    s->BatchPrepared = rows;
    // Room for a full batch, every value NULL. The vector must keep this size while slots are
    // bound, because growing it would move the addresses the driver holds.
    s->Batch.assign(static_cast<size_t>(rows) * columnCount, Parameter{});
    s->BatchBound.assign(s->Batch.size(), -1);
    return 1;
}

// Sends the first rows of Batch as one INSERT. Both callers follow it with ClearBatchRow, because
// filling then starts again at row 0.
int TRV_SqlInterface::ExecuteBatch(Statement* s, uint32_t rows)
{
    // The rows leave the batch whatever the execute gives.
    s->BatchPending = 0;
    TRV_Odbc().SQLFreeStmt(s->Handle, SQL_CLOSE);
    // The marker count is part of the statement text, so a shorter last batch needs its own. With
    // 128 rows to a batch, flushing 5 prepares a 5-row insert, and the next full batch prepares
    // the 128-row one again.
    if (s->BatchPrepared != rows) {
        std::string sql = s->BatchHead;
        for (uint32_t r = 0; r < rows; ++r) {
            if (r)
                sql += ", ";
            sql += s->BatchRow;
        }
        TRV_Odbc().SQLFreeStmt(s->Handle, SQL_RESET_PARAMS);
        // With the parameters reset the driver holds no slot any more, so all of them count as
        // unbound.
        std::fill(s->BatchBound.begin(), s->BatchBound.end(), -1);
        if (!Succeeded(TRV_Odbc().SQLPrepare(s->Handle, reinterpret_cast<SQLCHAR*>(sql.data()), SQL_NTS))) {
            NoteFailure();
            if (m_ReportErrors) {
                ReportDiagnostics("FlushBatch", SQL_HANDLE_STMT, s->Handle);
                s->Reported = true;
            }
            return 0;
        }
        s->BatchPrepared = rows;
    }
    const size_t count = static_cast<size_t>(rows) * s->BatchColumns;
    for (size_t i = 0; i < count; ++i) {
        Parameter& p = s->Batch[i];
        const int form = ValueForm(p);
        // The driver still has this slot's address and type and picks up the new value by itself.
        // Text, at -1, never takes this way.
        if (form >= 0 && form == s->BatchBound[i])
            continue;
        // Marked unbound first, so that a failed bind is tried again at the next execute.
        s->BatchBound[i] = -1;
        // ODBC counts markers from 1, running through the rows: with 3 columns the first value of
        // the second row is marker 4. The row limit keeps the number within 16 bits.
        if (!BindOne(s, static_cast<uint16_t>(i + 1), p, form)) {
            NoteFailure();
            if (m_ReportErrors) {
                ReportDiagnostics("FlushBatch", SQL_HANDLE_STMT, s->Handle);
                s->Reported = true;
            }
            return 0;
        }
        s->BatchBound[i] = form;
    }
    return ExecuteBound(s, "FlushBatch");
}

// Ends the current row. The insert runs only when the batch is full, so a result of 0 can stand
// for the loss of the whole batch, including rows whose own calls returned 1.
int TRV_SqlInterface::AddBatchRow(uint32_t id)
{
    Statement* s = FindStatement(id, "AddBatchRow");
    if (!s)
        return 0;
    if (s->BatchColumns == 0) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SqlInterface::AddBatchRow: No batched insert prepared");
        return 0;
    }
    // The row was bound in place (ParameterSlot).
    int result = 1;
    if (++s->BatchPending == s->BatchRows)
        result = ExecuteBatch(s, s->BatchRows);
    // Comes after the execute, which has set BatchPending back to 0; the row cleared is then the
    // first one, inside the vector.
    ClearBatchRow(s);
    return result;
}

void TRV_SqlInterface::ClearBatchRow(Statement* s)
{
    // Every column of the next row starts NULL; a slot keeps its text
    // buffer for its next value.
    Parameter* next = &s->Batch[static_cast<size_t>(s->BatchPending) * s->BatchColumns];
    // Without this, a column the caller does not bind would repeat the value an earlier batch left
    // in the same slot.
    for (uint16_t c = 0; c < s->BatchColumns; ++c)
        next[c].Kind = kNull;
}

// Writes the finished rows of a batch that is not full; it has to be called after the last
// AddBatchRow. A row still being filled is not written.
int TRV_SqlInterface::FlushBatch(uint32_t id)
{
    Statement* s = FindStatement(id, "FlushBatch");
    if (!s)
        return 0;
    if (s->BatchColumns == 0) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SqlInterface::FlushBatch: No batched insert prepared");
        return 0;
    }
    // An empty batch is a success, so the call needs no check beforehand.
    if (s->BatchPending == 0)
        return 1;
    const int result = ExecuteBatch(s, s->BatchPending);
    ClearBatchRow(s);
    return result;
}

// An unknown id gives 0 without a report.
uint32_t TRV_SqlInterface::GetBatchPending(uint32_t id)
{
    auto it = m_Statements.find(id);
    return it == m_Statements.end() ? 0 : it->second->BatchPending;
}

int TRV_SqlInterface::BeginTransaction()
{
    if (!m_Connected) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SqlInterface::BeginTransaction: Not connected to an ODBC data source");
        return 0;
    }
    // Transactions do not nest; an open one has to be ended first.
    if (m_InTransaction) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SqlInterface::BeginTransaction: A transaction is open already");
        return 0;
    }
    // ODBC has no call to begin a transaction. With autocommit off, the next statement opens one,
    // which lasts until SQLEndTran.
    SQLRETURN rc = TRV_Odbc().SQLSetConnectAttr(m_Dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF),
                                     SQL_IS_UINTEGER);
    if (!Succeeded(rc)) {
        if (m_ReportErrors)
            ReportDiagnostics("BeginTransaction", SQL_HANDLE_DBC, m_Dbc);
        return 0;
    }
    m_InTransaction = 1;
    // Failures from before the transaction must not count against it.
    m_TransactionFailed = 0;
    return 1;
}

void TRV_SqlInterface::NoteFailure()
{
    // Outside a transaction each statement stands alone, so there is no later commit to prevent.
    if (m_InTransaction)
        m_TransactionFailed = 1;
}

// Common end for Commit and Rollback. It returns 1 only if what the caller asked for happened: a
// commit turned into a rollback gives 0.
int TRV_SqlInterface::EndTransaction(int commit, const char* caller)
{
    if (!m_Connected || !m_InTransaction) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SqlInterface::%s: No open transaction", caller);
        return 0;
    }
    // Open cursors would keep the transaction busy on some drivers.
    for (auto& [id, s] : m_Statements)
        TRV_Odbc().SQLFreeStmt(s->Handle, SQL_CLOSE);
    // A statement of the unit failed: the unit is not whole, so it is not
    // committed (PostgreSQL would answer the COMMIT of an aborted
    // transaction with a rollback and no error; SQLite would keep the rows
    // written around the failure).
    const bool failed = commit && m_TransactionFailed;
    if (failed) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SqlInterface::%s: A statement of the transaction failed; rolled back",
                   caller);
        commit = 0;
    }
    m_TransactionFailed = 0;
    SQLRETURN rc = TRV_Odbc().SQLEndTran(SQL_HANDLE_DBC, m_Dbc, commit ? SQL_COMMIT : SQL_ROLLBACK);
    int result = failed ? 0 : 1;
    if (!Succeeded(rc)) {
        // SQLite ends a transaction itself when a statement fails for want
        // of room: a rollback then finds none, and nothing is left undone.
        const bool ended = !commit && CollectDiagnostics(SQL_HANDLE_DBC, m_Dbc).find("no transaction is active") !=
                                          std::string::npos;
        if (m_ReportErrors && !ended)
            ReportDiagnostics(caller, SQL_HANDLE_DBC, m_Dbc);
        // If SQLite had already ended the transaction, the earlier result stands: 1 for a
        // requested rollback, 0 for one forced by a failed statement. Any other error gives 0.
        result = ended ? result : 0;
        // A refused commit leaves the transaction open. It is rolled back before autocommit comes
        // back on, because switching that on would commit the open work.
        if (commit)
            TRV_Odbc().SQLEndTran(SQL_HANDLE_DBC, m_Dbc, SQL_ROLLBACK);
    }
    TRV_Odbc().SQLSetConnectAttr(m_Dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), SQL_IS_UINTEGER);
    // Cleared whatever the outcome, so a failed commit cannot be repeated; the work has to be done
    // again.
    m_InTransaction = 0;
    return result;
}

int TRV_SqlInterface::Commit()
{
    return EndTransaction(1, "Commit");
}

int TRV_SqlInterface::Rollback()
{
    return EndTransaction(0, "Rollback");
}

// Runs one statement that returns no rows on a statement of its own, so the caller's ids and
// cursors are not disturbed.
int TRV_SqlInterface::RunOnNewStatement(const char* caller, const std::string& sql)
{
    uint32_t id = 0;
    if (!CreateSqlStatement(&id))
        return 0;
    Statement* s = m_Statements[id].get();
    SQLRETURN rc = TRV_Odbc().SQLExecDirect(s->Handle, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())), SQL_NTS);
    int result = Succeeded(rc) || rc == SQL_NO_DATA;
    if (!result)
        NoteFailure();
    // Reported before the statement is deleted, because its diagnostics are lost with the handle.
    if (!result && m_ReportErrors)
        ReportDiagnostics(caller, SQL_HANDLE_STMT, s->Handle);
    DeleteSqlStatement(id);
    return result;
}

int TRV_SqlInterface::CreateTable(const char* table, const char* columns, const char* database)
{
    // The names become part of the SQL and cannot be bound as parameters, so they must be plain
    // identifiers. The column list goes in as written.
    if (!TRV_SqlIsIdentifier(table) || (database && !TRV_SqlIsIdentifier(database))) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SqlInterface::CreateTable: Invalid table name - %s", table ? table : "");
        return 0;
    }
    if (!columns || !*columns) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SqlInterface::CreateTable: Empty column list - %s", table);
        return 0;
    }
    const std::string name = database ? QuoteIdentifier(database) + "." + QuoteIdentifier(table) : QuoteIdentifier(table);
    if (!RunOnNewStatement("CreateTable", "CREATE TABLE " + name + " ( " + columns + " )")) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SqlInterface::CreateTable: Cannot create table - %s", table);
        return 0;
    }
    return 1;
}

int TRV_SqlInterface::DeleteTable(const char* format, ...)
{
    char table[TRV_MAX_NAME] = {};
    if (format) {
        va_list args;
        va_start(args, format);
        // A name too long for the buffer is cut but is still far above 64 characters, so the check
        // below refuses it rather than dropping a table with a shortened name. A missing format
        // leaves the name empty, which is refused too.
        vsnprintf(table, sizeof(table), format, args);
        va_end(args);
    }
    if (!TRV_SqlIsIdentifier(table)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SqlInterface::DeleteTable: Invalid table name - %s", table);
        return 0;
    }
    UseTables(table);
    if (!RunOnNewStatement("DeleteTable", "DROP TABLE " + QuoteIdentifier(table))) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SqlInterface::DeleteTable: Cannot delete table - %s", table);
        return 0;
    }
    return 1;
}

// Lists the tables whose names begin with the prefix, or all of them for none. After a failed
// fetch the list keeps the names read so far, and the result is 0.
int TRV_SqlInterface::GetTableList(const char* prefix, std::vector<std::string>* list)
{
    if (!list)
        return 0;
    list->clear();
    uint32_t id = 0;
    if (!CreateSqlStatement(&id))
        return 0;
    Statement* s = m_Statements[id].get();
    // The pattern may match more than the prefix ('_' is a wildcard there):
    // the names are compared again below.
    std::string pattern = std::string(prefix ? prefix : "") + "%";
    // Asking for the type "TABLE" leaves views out.
    SQLRETURN rc = TRV_Odbc().SQLTables(s->Handle, nullptr, 0, nullptr, 0, reinterpret_cast<SQLCHAR*>(pattern.data()), SQL_NTS,
                             reinterpret_cast<SQLCHAR*>(const_cast<char*>("TABLE")), SQL_NTS);
    int result = 1;
    char name[TRV_MAX_NAME] = {};
    if (!Succeeded(rc)) {
        if (m_ReportErrors)
            ReportDiagnostics("GetTableList", SQL_HANDLE_STMT, s->Handle);
        result = 0;
    } else if (BindResultColumn(id, 3, name, sizeof(name))) {
        size_t prefixLength = prefix ? strlen(prefix) : 0;
        for (;;) {
            // Fetches directly instead of through GetNextRowData, whose 0 would not tell the end
            // of the list from an error.
            rc = TRV_Odbc().SQLFetch(s->Handle);
            if (rc == SQL_NO_DATA)
                break;
            if (!Succeeded(rc)) {
                if (m_ReportErrors)
                    ReportDiagnostics("GetTableList", SQL_HANDLE_STMT, s->Handle);
                result = 0;
                break;
            }
            // For a NULL name the buffer still holds the previous row's text, so the row must be
            // skipped.
            if (s->Columns[3]->Indicator == SQL_NULL_DATA)
                continue;
            // For the prefix "a_b" the driver may also return "axb1", which is dropped here.
            if (strncmp(name, prefix ? prefix : "", prefixLength) == 0)
                list->emplace_back(name);
        }
    } else {
        result = 0;
    }
    DeleteSqlStatement(id);
    return result;
}

// Answers 1 or 0, or -1 when the question could not be asked and the caller has to use the
// catalogue.
int TRV_SqlInterface::TableExistsByQuery(const char* query, const char* table)
{
    uint32_t id = 0;
    if (!CreateSqlStatement(&id))
        return -1;
    // A server too old for the query falls back to the catalogue: its
    // refusal is no failure of the caller's unit.
    const int32_t reportErrors = m_ReportErrors;
    const int32_t failed = m_TransactionFailed;
    m_ReportErrors = 0;
    int32_t one = 0;
    int found = -1;
    if (PrepareStatement(id, query) && BindParameter(id, 1, table) && ExecutePrepared(id) &&
        BindResultColumn(id, 1, &one))
        found = GetNextRowData(id) ? 1 : 0;
    // Put back on success and failure alike. Otherwise a refused probe would silence later errors
    // or make the caller's commit roll back.
    m_ReportErrors = reportErrors;
    m_TransactionFailed = failed;
    DeleteSqlStatement(id);
    return found;
}

int TRV_SqlInterface::IsTableExists(const char* table)
{
    if (!TRV_SqlIsIdentifier(table)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SqlInterface::IsTableExists: Invalid table name - %s", table ? table : "");
        return 0;
    }
    UseTables(table);
    // SQLite and PostgreSQL answer for one name from what the server keeps
    // at hand (SQLite's schema in memory, PostgreSQL's pg_class index by
    // name); the drivers' catalogue call reads every table of the database,
    // which at thousands of stored reports costs more than the write that
    // asks. Views are no tables, as in the catalogue.
    const char* query = nullptr;
    if (m_ServerType == TRV_SQL_SERVER_SQLITE)
        query = "SELECT 1 FROM pragma_table_list(?) WHERE type = 'table'";
    else if (m_ServerType == TRV_SQL_SERVER_POSTGRESQL)
        query = "SELECT 1 FROM pg_catalog.pg_class c WHERE c.relname = CAST(? AS name) AND c.relkind IN ('r', 'p') "
                "AND pg_catalog.pg_table_is_visible(c.oid)";
    if (query) {
        const int found = TableExistsByQuery(query, table);
        if (found >= 0)
            return found;
    }
    std::vector<std::string> names;
    // Servers without a query of their own come here, as do failed queries. The name serves as a
    // prefix, so "log" also returns "log_2"; the loop below therefore compares whole names.
    if (!GetTableList(table, &names))
        return 0;
    for (const std::string& name : names) {
        if (name == table)
            return 1;
    }
    return 0;
}

// Prepares text to stand between single quotes in a statement; the quotes themselves are left to
// the caller. Text that does not fit is cut without an error, and the length written is returned.
uint32_t TRV_SqlInterface::FormatSqlString(const char* text, char* buffer, uint32_t capacity) const
{
    if (!buffer || capacity == 0)
        return 0;
    buffer[0] = 0;
    if (!text)
        return 0;
    // MySQL reads a backslash in a literal as an escape, so one at the end would swallow the
    // closing quote. The other servers take it as a plain character, and doubling it there would
    // change the text.
    bool backslashEscapes = m_ServerType == TRV_SQL_SERVER_MYSQL;
    uint32_t length = 0;
    // Stored as a bound text would be (bytes that are not UTF-8 escaped).
    const std::string escaped = TRV_Utf8EscapeBytes(text);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(escaped.c_str());
    while (*p) {
        size_t n = CharLength(p);
        bool doubled = *p == '\'' || (backslashEscapes && *p == '\\');
        size_t needed = doubled ? 2 : n;
        // A character or doubled quote goes in whole or not at all, since half a pair would end
        // the literal. With a capacity of 4, "ab'c" gives "ab": the pair would need 4 bytes where
        // only 3 can be used.
        if (length + needed > capacity - 1)
            break;
        if (doubled) {
            buffer[length++] = static_cast<char>(*p);
            buffer[length++] = static_cast<char>(*p);
        } else {
            memcpy(buffer + length, p, n);
            length += static_cast<uint32_t>(n);
        }
        // Quotes and backslashes are single bytes, so n is 1 for them and only the source
        // character is stepped over, not the pair written.
        p += n;
    }
    buffer[length] = 0;
    return length;
}
