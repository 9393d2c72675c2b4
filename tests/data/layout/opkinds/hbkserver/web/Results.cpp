// A results page that pairs command types with report types by number, and
// a list of export formats beside it (another number space, with texts).
static const uint32_t kTypes[][2] = {{0, 208}, {3, 202}};
const ExportFormat kReportFormats[] = {{6, "PDF Report", "pdf"}, {0, "HTML Report", "html"}};
