// Writes what a network search found as a report file: the list of servers,
// or the list of shares of a set of servers, of one server or of a share
// list, as HTML (0), text (1), CSV (2, RFC 4180, one row per share or
// server, sizes in bytes), PDF (6) or XLSX (16). Every file is written to a
// temporary file and renamed over the path, so a failure leaves an older
// file as it was. A local object of the GUI thread for one save; it reads
// the records of a stopped search.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "containers/TRV_List.h"
#include "core/TRV_Object.h"
#include "net/TRV_NetEnumServer.h"

class TRV_NetEnumReporter : public TRV_Object {
public:
    TRV_NetEnumReporter(const char* productName, const char* version, const char* productUrl);
    TRV_NetEnumReporter(const TRV_NetEnumReporter&) = default;
    TRV_NetEnumReporter& operator=(const TRV_NetEnumReporter&) = default;
    ~TRV_NetEnumReporter() override;

    void Destroy() override { delete this; }
    // Worksheet row colour (0xRRGGBB) and bold text of a status code.
    static uint32_t GetStatusColorExcel(uint32_t status)
    {
        switch (status) {
        case 0: return 0xE0F0FF;
        case 1: return 0xF0FFF0;
        case 4: return 0xFFFFD0;
        case 5: return 0xFFE0E0;
        default: return 0xFFFFFF;
        }
    }
    static int IsStatusFondBold(uint32_t status) { return status == 4 || status == 5 ? 1 : 0; }

    // 1 when the file was written, 0 (reported) otherwise.
    int SaveServerList(const TRV_List<TRV_NetEnumServer*>* servers, uint32_t format, const char* path);
    int SaveShareList(const TRV_List<TRV_NetEnumServer*>* servers, uint32_t format, const char* path);
    int SaveShareList(const TRV_NetEnumServer* server, uint32_t format, const char* path);
    int SaveShareList(const TRV_List<TRV_NetEnumShare*>* shares, uint32_t format, const char* path);

    // The free-space levels (percent) that colour share rows (defaults 1, 5).
    void SetDiskSpaceLevels(uint32_t error, uint32_t warning)
    {
        m_DiskSpaceError = error;
        m_DiskSpaceWarning = warning;
    }

    struct Cell {
        std::string Text;
        double Number = 0;
        int IsNumber = 0;   // a size (bytes) or a count
        int IsPercent = 0;  // a percentage
    };
    struct Table {
        std::string Title;
        std::vector<std::string> Columns;
        std::vector<std::vector<Cell>> Rows;
        std::vector<uint32_t> RowStatus;  // status code per row (0 ordinary, 1 good, 4 warning, 5 error)
    };

private:
    void AddShareRows(const TRV_NetEnumShare* share, const char* host, Table* table) const;
    int Write(const Table& table, uint32_t format, const char* path) const;
    int WriteHtml(const Table& table, const char* path) const;
    int WriteText(const Table& table, const char* path, int csv) const;
    int WritePdf(const Table& table, const char* path) const;
    int WriteXlsx(const Table& table, const char* path) const;
    std::string Generator() const;

    std::string m_ProductName;
    std::string m_Version;
    std::string m_ProductUrl;
    uint32_t m_DiskSpaceError = 1;
    uint32_t m_DiskSpaceWarning = 5;
};
