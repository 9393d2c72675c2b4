// Small numbers paired with the kinds' own names, and a table of units
// beside it (other texts).
constexpr CodeText kTitles[] = {{3, "Disk Space Analysis"}, {4, "Duplicates"}};
constexpr CodeText kUnits[] = {{0, "Bytes"}, {1, "KBytes"}, {2, "MBytes"}};
