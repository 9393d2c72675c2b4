// The "Disk Space Usage Chart" dialog: share charts of a report (disk space
// or file counts per directory, per category, per any grouping the caller
// computed) shown as a pie or a bar chart, each with a legend, painted with
// QPainter. The dialog owns the charts it holds (see TRV_ChartDlgBase for
// the caller's order and the outputs). A caller with nothing to show does
// not open it. GUI thread only.
#pragma once

#include <cstdint>

#include "charts/TRV_ChartDlgBase.h"
#include "containers/TRV_NameHashTable.h"

class TRV_ClsReport;
class TRV_ClsResultsGroup;
class TRV_SizeReport;
class TRV_SizeTree;
struct tagTRV_CLS_CATEGORY;
struct tagTRV_DATE;

class TRV_ChartDlg : public TRV_ChartDlgBase {
    Q_OBJECT
public:
    TRV_ChartDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig);

    // Each form adds one selectable chart; 1, or 0 (reported) on failure,
    // the charts added before staying.
    // The entries of a directory of a disk space report.
    int AddChart(const char* name, TRV_SizeReport* report, TRV_SizeTree* directory, int filtered,
                 unsigned long mode);
    // The groups (or sub-groups, or classes) of a classification report.
    int AddChart(const char* name, TRV_ClsReport* report, TRV_ClsResultsGroup* group, int filtered,
                 unsigned long mode);
    // The categories of a table; no chart (and 1) when it holds none.
    int AddChart(const char* name, const char* subtitle, const char* date, const char* time, const char* host,
                 const char* title, TRV_NameHashTable<tagTRV_CLS_CATEGORY*>* categories, const char* per,
                 unsigned long mode, const char* measure);
    int AddChart(const char* name, TRV_SizeReport* report, TRV_SizeTree* directory,
                 TRV_NameHashTable<tagTRV_CLS_CATEGORY*>* categories, const char* per, unsigned long mode);
    int AddChart(const char* name, TRV_ClsReport* report, TRV_ClsResultsGroup* group,
                 TRV_NameHashTable<tagTRV_CLS_CATEGORY*>* categories, const char* per, unsigned long mode);
    // A chart the caller built; the dialog owns it once added.
    int AddChart(const char* name, TRV_ChartData* chart);

    // The maximum number of pie values.
    static constexpr uint32_t MAX_PIE_VALUES = 20;

    int DrawPieChart(TRV_ChartData* chart, QPainter* painter, uint32_t width, uint32_t height,
                     const QColor& background);
    int DrawBarsChart(TRV_ChartData* chart, QPainter* painter, uint32_t width, uint32_t height,
                      const QColor& background);
    // Widens every display value below the minimum share to it, taking the
    // difference from the largest value; 0 when the largest cannot give it.
    static int NormalizeDisplayList(TRV_ChartData* chart, double minShare);
    int ExtractDate(const char* text, tagTRV_DATE* date);

protected:
    int PaintPicture(TRV_ChartData* chart, QPainter* painter, uint32_t width, uint32_t height,
                     const QColor& background) override;
    QColor ScreenBackground() const override { return QColor("#f4f4f4"); }

    int InitChart(TRV_ChartData* chart, QPainter* painter, uint32_t width, uint32_t height, uint32_t titleHeight,
                  uint32_t footerHeight, const QColor& background);
    int DrawChartPie(TRV_ChartData* chart, QPainter* painter, uint32_t width, uint32_t height, uint32_t left,
                     uint32_t top, uint32_t areaWidth, uint32_t areaHeight);
    int DrawChartBars(TRV_ChartData* chart, QPainter* painter, uint32_t width, uint32_t height, uint32_t left,
                      uint32_t top, uint32_t areaWidth, uint32_t areaHeight);
    int DrawChartLegend(TRV_ChartData* chart, QPainter* painter, uint32_t width, uint32_t height, uint32_t left,
                        uint32_t top);

private:
    int m_MaxPieValues = MAX_PIE_VALUES;
};
