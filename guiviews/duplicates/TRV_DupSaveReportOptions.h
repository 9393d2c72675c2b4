// TRV_DupSaveReportOptions: the advanced-options panel of the duplicates
// save-report dialog - the maximum number of sets, the report title and
// the compression switch, which only HTML, text, CSV and XML compact or
// detailed reports offer. It exists only while shown and moves its values
// into the dialog's options record. Owned by the dialog; GUI thread only.
#pragma once

#include <cstdint>

#include <QWidget>

#include "results/TRV_HbkReportOptions.h"

class QCheckBox;
class QLineEdit;
class QSpinBox;

class TRV_DupSaveReportOptions : public QWidget {
    Q_OBJECT
public:
    explicit TRV_DupSaveReportOptions(QWidget* parent);

    int SetOptions(uint32_t format, uint32_t type, const tagTRV_HBK_REPORT_OPTIONS* options);
    int GetOptions(uint32_t format, uint32_t type, tagTRV_HBK_REPORT_OPTIONS* options);
    int FormatChanged(uint32_t format, uint32_t type, const tagTRV_HBK_REPORT_OPTIONS* options);
    int ModeChanged(uint32_t format, uint32_t type, const tagTRV_HBK_REPORT_OPTIONS* options)
    {
        return FormatChanged(format, type, options);
    }
    // 1 when a report of the format and type may be compressed.
    static int CanCompress(uint32_t format, uint32_t type);

    QSpinBox* GetMaxSets() const { return m_MaxSets; }
    QLineEdit* GetTitle() const { return m_Title; }
    QCheckBox* GetCompress() const { return m_Compress; }

private:
    QSpinBox* m_MaxSets;
    QLineEdit* m_Title;
    QCheckBox* m_Compress;
};
