// The advanced panel of a save-report dialog: the maximum results (or the
// maximum levels and items per level of a disk space report), the report
// title and the compression box. Created and deleted by its dialog only.
#pragma once

#include <cstdint>

#include <QWidget>

#include "savereport/TRV_HbkReportOptions.h"

class QCheckBox;
class QLineEdit;
class QSpinBox;

class TRV_SaveReportOptions : public QWidget {
public:
    // sizePanel 1: levels and items per level; 0: maximum results, its row
    // named by label and suffix (null: the search report's). fixedLimits
    // 1: the limit is shown as loaded and kept across format changes.
    // bounded 1: the maximum row stays within 0 to 1000000.
    TRV_SaveReportOptions(QWidget* parent, int sizePanel, const char* label = nullptr, const char* suffix = nullptr,
                          int fixedLimits = 0, int bounded = 0);

    int LoadOptions(uint32_t format, uint32_t type, const tagTRV_HBK_REPORT_OPTIONS* options);
    int StoreOptions(uint32_t format, uint32_t type, tagTRV_HBK_REPORT_OPTIONS* options);
    // The compression rule, then the record's limits shown. 1.
    int FormatChanged(uint32_t format, uint32_t type, const tagTRV_HBK_REPORT_OPTIONS* options);

    QSpinBox* GetMaxItems() const { return m_MaxItems; }
    QSpinBox* GetLevels() const { return m_Levels; }
    QSpinBox* GetItemsPerLevel() const { return m_Items; }
    QLineEdit* GetTitle() const { return m_Title; }
    QCheckBox* GetCompress() const { return m_Compress; }

private:
    QSpinBox* m_MaxItems = nullptr;
    QSpinBox* m_Levels = nullptr;
    QSpinBox* m_Items = nullptr;
    QLineEdit* m_Title;
    QCheckBox* m_Compress;
    int m_FixedLimits;
    int m_Bounded;
};
