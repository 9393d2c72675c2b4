// An icon table keyed by report type numbers, and a table of HTTP codes.
constexpr CodeText kReportIcons[] = {{201, ":/images/duplicates_16px.png"}};
constexpr CodeText kAnswers[] = {{200, "OK"}, {404, "Not Found"}};
