// Report storage through the ODBC layer: ROWS rows of a disk space report's
// file table (a parent id, size, attributes, owner and three times) written
// through TRV_SqlInterface with batched inserts (many rows an execute), every
// value bound, in one transaction, as the report writers do (--store-single:
// one prepared INSERT a row, the former way); and the same rows as a CSV
// file for the database's own bulk loaders (sqlite3 .import, psql \copy).
//
//   bench_sqlstore --csv FILE ROWS                 writes the CSV only
//   bench_sqlstore --store CONNECTION TABLE ROWS   stores, prints seconds
//   bench_sqlstore --store-single CONNECTION TABLE ROWS
#include "BenchCpu.h"
#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "sql/TRV_SqlInterface.h"

namespace {

struct Row {
    uint32_t Parent;
    uint64_t Size;
    uint32_t Attributes;
    uint32_t Owner;
    tagTRV_SQL_TIMESTAMP Times[3];
};

Row MakeRow(uint32_t i)
{
    Row row{};
    row.Parent = i / 10;
    row.Size = (static_cast<uint64_t>(i) * 7919) % 65536;
    row.Attributes = 0x80;
    row.Owner = 1000 + i % 7;
    for (int t = 0; t < 3; ++t)
        row.Times[t] = {static_cast<int16_t>(2020 + t), static_cast<uint16_t>(1 + i % 12),
                        static_cast<uint16_t>(1 + i % 28), static_cast<uint16_t>(i % 24),
                        static_cast<uint16_t>(i % 60), static_cast<uint16_t>((i / 60) % 60), 0};
    return row;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && !strcmp(argv[1], "--csv")) {
        FILE* out = fopen(argv[2], "w");
        if (!out)
            return 1;
        const uint32_t rows = static_cast<uint32_t>(atol(argv[3]));
        for (uint32_t i = 0; i < rows; ++i) {
            const Row r = MakeRow(i);
            fprintf(out, "%u,%u,%llu,%u,%u", i + 1, r.Parent, static_cast<unsigned long long>(r.Size), r.Attributes,
                    r.Owner);
            for (const auto& t : r.Times)
                fprintf(out, ",%04d-%02u-%02u %02u:%02u:%02u", t.Year, t.Month, t.Day, t.Hour, t.Minute, t.Second);
            fputc('\n', out);
        }
        return fclose(out) == 0 ? 0 : 1;
    }
    if (argc != 5 || (strcmp(argv[1], "--store") && strcmp(argv[1], "--store-single"))) {
        fprintf(stderr, "usage: bench_sqlstore --csv FILE ROWS | --store[-single] CONNECTION TABLE ROWS\n");
        return 2;
    }
    const bool single = !strcmp(argv[1], "--store-single");
    const std::string table = argv[3];
    const uint32_t rows = static_cast<uint32_t>(atol(argv[4]));
    TRV_SqlInterface sql;
    char error[4096] = {};
    if (!sql.Connect(argv[2], "", "", error, sizeof(error))) {
        fprintf(stderr, "%s\n", error);
        return 1;
    }
    const std::string columns = std::string("id INT NOT NULL, parent INT, size BIGINT, attr INT, uid INT, cdt ") +
                                sql.GetDateTimeType() + ", mdt " + sql.GetDateTimeType() + ", adt " +
                                sql.GetDateTimeType();
    if (sql.IsTableExists(table.c_str()))
        sql.DeleteTable("%s", table.c_str());
    if (!sql.CreateTable(table.c_str(), columns.c_str()))
        return 1;
    uint32_t statement = 0;
    const std::string insert = "INSERT INTO " + table + " VALUES ( ?, ?, ?, ?, ?, ?, ?, ? )";
    const double cpuStart = CpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    int ok = sql.CreateSqlStatement(&statement) && sql.BeginTransaction() &&
             (single ? sql.PrepareStatement(statement, insert.c_str())
                     : sql.PrepareBatchInsert(statement, table.c_str(), "", 8));
    for (uint32_t i = 0; ok && i < rows; ++i) {
        const Row r = MakeRow(i);
        ok = sql.BindParameter(statement, 1, i + 1) && sql.BindParameter(statement, 2, r.Parent) &&
             sql.BindParameter(statement, 3, r.Size) && sql.BindParameter(statement, 4, r.Attributes) &&
             sql.BindParameter(statement, 5, r.Owner) && sql.BindParameter(statement, 6, r.Times[0]) &&
             sql.BindParameter(statement, 7, r.Times[1]) && sql.BindParameter(statement, 8, r.Times[2]) &&
             (single ? sql.ExecutePrepared(statement) : sql.AddBatchRow(statement));
    }
    ok = ok && (single || sql.FlushBatch(statement));
    ok = sql.IsInTransaction() && (ok ? sql.Commit() : (sql.Rollback(), 0));
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    printf("%u rows %.4f s %.4f cpu%s\n", rows, wall, CpuSeconds() - cpuStart, ok ? "" : " FAILED");
    // The table stays: the next run drops it first, as `psql \copy` beside
    // it does, and a SQLite file is removed by the caller, so that neither
    // side's timing holds an extra drop of a full table.
    return ok ? 0 : 1;
}
