// The statistics line under a framed value label (TRV_DataLabelEx). Owned by
// its label; GUI thread only.
#pragma once

#include <QLabel>

class TRV_DataLabelStats : public QLabel {
public:
    explicit TRV_DataLabelStats(QWidget* parent);
    // Formats into 1040 bytes (longer output is cut) and shows the text, read
    // as UTF-8. 1.
    int SetStatsString(const char* format, ...) __attribute__((format(printf, 2, 3)));
};
