// The platform library's disk-health report file, whose type number is a
// report kind's.
// The "FileType" of a disk-health report file.
constexpr uint32_t TRV_SMART_REPORT_FILE_TYPE = 210;
