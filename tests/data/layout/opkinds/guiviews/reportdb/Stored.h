// A report type constant of its own under another name, and one set from
// the table (no number).
constexpr uint32_t TRV_SQL_REPORT_MON = 204;
constexpr uint32_t TRV_SQL_REPORT_FIM = TRV_REPORT_TYPE_INTEGRITY;
