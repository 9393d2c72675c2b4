// A report type constant of its own.
constexpr uint32_t TRV_REPORT_TYPE_DUP_SETS = 218;
