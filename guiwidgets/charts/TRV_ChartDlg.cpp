/*
 * Turns disk space and classification reports into share charts and paints them as a pie or as
 * bars beside a legend. Most AddChart forms reduce their source to pairs of label and amount and
 * end in AddBuiltChart of the base; the last one takes a finished chart. Painting enters at
 * PaintPicture, and either path first fits the display list to the picture size, then draws the
 * frame and titles, the shapes and the legend. Shapes and legend walk that one display list and
 * choose colours by position and name, which ties a slice or bar to its legend row.
 */
#include "charts/TRV_ChartDlg.h"

#include <QComboBox>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "charts/TRV_ChartFrame.h"
#include "classify/TRV_ClsReport.h"
#include "clsmodel/TRV_ClsResultsClass.h"
#include "clsmodel/TRV_ClsResultsGroup.h"
#include "clsmodel/TRV_ClsResultsModule.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_Path.h"
#include "records/TRV_Categories.h"
#include "reportdocs/TRV_ChartData.h"
#include "size/TRV_SizeReport.h"
#include "size/TRV_SizeTopRows.h"
#include "size/TRV_SizeTree.h"
#include "text/TRV_String.h"

namespace {

// The title band height equals the top of 30 that both paint paths pass to the shape and legend
// helpers, so the two change together. With left at 10 the shapes start at 30 + 20 = 50 and, in an
// area height - 90 tall, end at height - 40, which leaves room for the footer band.
constexpr uint32_t kPieTitleBand = 30;
constexpr uint32_t kPieFooterBand = 20;

// The result only borrows the report's strings, so it is used within the AddBuiltChart call and
// not kept. It serves both kinds of report through their common TRV_HbkReportInfo base.
tagTRV_CHART_TEXTS PieTexts(const TRV_HbkReportInfo* report)
{
    return {report->GetDate(), report->GetTime(), report->GetHostName(), report->GetReportTitle(),
            "Cannot create chart data object", "Cannot add chart to the chart list"};
}

// The values of a category table: 256 buckets in order, each in list order.
std::vector<tagTRV_CHART_ENTRY> CategoryEntries(TRV_NameHashTable<tagTRV_CLS_CATEGORY*>* categories,
                                                unsigned long mode)
{
    // Bucket order follows the hash, not the names or amounts, so the entries come out in no
    // useful order; the caller has AddBuiltChart sort them by amount.
    std::vector<tagTRV_CHART_ENTRY> values;
    for (uint32_t b = 0; b < TRV_NameHashTable<tagTRV_CLS_CATEGORY*>::TRV_BUCKETS; ++b) {
        TRV_List<tagTRV_CLS_CATEGORY*>* bucket = categories->GetBucket(b);
        // A missing bucket counts as an empty one.
        for (auto* node = bucket ? bucket->GetHead() : nullptr; node; node = node->m_Next) {
            const tagTRV_CLS_CATEGORY* category = node->m_Item;
            // A null name becomes an empty label, because a std::string must not be built from a
            // null pointer.
            if (category)
                values.push_back({category->Name ? category->Name : "", mode == 1 ? category->Files : category->Space});
        }
    }
    return values;
}

// The brush of a bar or a legend swatch: light at both ends, the medium
// colour lightened by the row factor in the middle.
QLinearGradient BarGradient(const tagTRV_CHART_COLOURS& colours, const char* name, uint32_t position, QPointF from,
                            QPointF to)
{
    // The entry that TRV_ChartIsOther recognises gets a neutral grey whatever its position, so it
    // does not look like one more named value.
    QColor middle = TRV_ChartIsOther(name) ? QColor("#909090") : colours.Medium;
    QLinearGradient gradient(from, to);
    gradient.setColorAt(0, colours.Light);
    gradient.setColorAt(0.5, middle.lighter(TRV_ChartRowFactor(position)));
    gradient.setColorAt(1, colours.Light);
    return gradient;
}

}  // namespace

// The 1 asks the base for the pie and bar selector that PaintPicture reads later.
TRV_ChartDlg::TRV_ChartDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig)
    : TRV_ChartDlgBase(parent, config, userConfig, "TRV_ChartDlg", 1, QSize(680, 420))
{
}

// Charts one directory: its entries become values, measured in files when mode is 1 and in bytes
// otherwise. With filtered set, the filter totals of the subdirectories replace their full totals.
int TRV_ChartDlg::AddChart(const char* name, TRV_SizeReport* report, TRV_SizeTree* directory, int filtered,
                           unsigned long mode)
{
    if (!report || !directory) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create chart data object");
        return 0;
    }
    // The root of a report of several inputs is their list: the inputs,
    // each by its full path, never the directories above them.
    const TRV_SizeTopRows top(report);
    // Only the root of such a report is replaced by the input rows; a directory further down is
    // charted by its own entries even when the report has several inputs.
    const bool inputs = top.HasRows() && directory == report->GetSizeTree();
    std::vector<tagTRV_SIZE_LIST_ITEM*> items;
    if (inputs) {
        items = top.GetRows(report->GetSortingMode(), filtered);
    } else {
        for (tagTRV_SIZE_LIST_ITEM* item = directory->GetItemList(); item; item = item->Next)
            items.push_back(item);
    }
    std::vector<tagTRV_CHART_ENTRY> values;
    // An item with a SubTree is a directory and brings its totals; one without is a single file
    // and counts as 1.
    for (const tagTRV_SIZE_LIST_ITEM* item : items) {
        uint64_t files = 0;
        uint64_t space = 0;
        if (item->SubTree) {
            files = filtered ? item->SubTree->GetFilterFiles() : item->SubTree->GetTotalFiles();
            space = filtered ? item->SubTree->GetFilterSpace() : item->SubTree->GetTotalSpace();
        } else {
            // A file that fails the filter gets a count of 0, and the check below then drops it in
            // both modes, so its size never reaches the chart.
            files = filtered ? (item->Match ? 1 : 0) : 1;
            space = item->Size;
        }
        // The test is on files, not bytes: a directory of three empty files stays in a disk space
        // chart with an amount of 0, while one without counted files is left out.
        if (files == 0)
            continue;
        // Inputs may share their last name component, so they are labelled by full path; ordinary
        // entries need only their name inside the charted directory.
        std::string label = inputs ? TRV_SizeTopRows::FullPath(item->SubTree) : (item->Name ? item->Name : "");
        if (TRV_IsDiskRoot(label.c_str()))
            label = "Disk " + label;
        values.push_back({label, mode == 1 ? files : space});
    }
    std::string subject = TRV_ChartDirectoryText(directory);
    // The title names the inputs themselves, joined in order: two inputs /a and /b give "/a; /b".
    if (inputs) {
        subject.clear();
        for (const std::string& path : top.GetInputPaths())
            subject += (subject.empty() ? "" : "; ") + path;
    }
    std::string title = TRV_FormatString(mode == 1 ? "Number of Files Per Directory - %s" : "Disk Space Per Directory - %s",
                                         subject.c_str());
    // The final 0 and 1 switch off sorting by name and ask for sorting by amount.
    return AddBuiltChart(name, mode == 1 ? 1 : 0, title, PieTexts(report), values, 0, 1);
}

// Charts one level of a classification: the module's groups when group is null, the sub-groups
// when the group has some, and otherwise the classes of the group.
int TRV_ChartDlg::AddChart(const char* name, TRV_ClsReport* report, TRV_ClsResultsGroup* group, int filtered,
                           unsigned long mode)
{
    if (!report) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create chart data object");
        return 0;
    }
    std::vector<tagTRV_CHART_ENTRY> values;
    // The file count decides whether an entry appears, even in disk space mode. With filtered set,
    // a group of 500 files of which none match is dropped, and one with 20 matches shows 20 files
    // or the space of those matches.
    auto add = [&](const char* label, uint64_t files, uint64_t space, uint64_t filterFiles, uint64_t filterSpace) {
        uint64_t count = filtered ? filterFiles : files;
        if (count)
            values.push_back({label ? label : "", mode == 1 ? count : (filtered ? filterSpace : space)});
    };
    const TRV_List<TRV_ClsResultsGroup*>* groups =
        group ? group->GetGroupList() : report->GetResultsModule()->GetGroupList();
    // Without a group the module's list is used, so the group count is read only when there is a
    // group to ask. A group with sub-groups is charted by them alone; its classes are not mixed
    // in.
    if (!group || group->GetGroupCount() > 0) {
        for (auto* node = groups->GetHead(); node; node = node->m_Next) {
            TRV_ClsResultsGroup* g = node->m_Item;
            add(g->GetGroupName(), g->GetFileCount(), g->GetTotalSize(), g->GetFilterFiles(), g->GetFilterSpace());
        }
    } else {
        for (auto* node = group->GetClassList()->GetHead(); node; node = node->m_Next) {
            TRV_ClsResultsClass* c = node->m_Item;
            add(c->GetClassName(), c->GetFileCount(), c->GetTotalSize(), c->GetFilterFiles(), c->GetFilterSpace());
        }
    }
    const char* subject = group ? group->GetGroupName() : report->GetResultsModule()->GetModuleName();
    std::string title = TRV_FormatString(mode == 1 ? "Number of Files Per Category - %s" : "Disk Space Per Category - %s",
                                         subject ? subject : "");
    return AddBuiltChart(name, mode == 1 ? 1 : 0, title, PieTexts(report), values, 0, 1);
}

// The common end of the category forms: the two shorter overloads below only gather texts from a
// report and come here.
int TRV_ChartDlg::AddChart(const char* name, const char* subtitle, const char* date, const char* time,
                           const char* host, const char* title, TRV_NameHashTable<tagTRV_CLS_CATEGORY*>* categories,
                           const char* per, unsigned long mode, const char* measure)
{
    // An empty table is a success without a chart, so a caller can offer several tables in a row
    // and get selector entries only for those with content.
    if (!categories || categories->GetItemCount() == 0)
        return 1;
    std::vector<tagTRV_CHART_ENTRY> values = CategoryEntries(categories, mode);
    // The subtitle part is left out when there is none, so the heading does not end in a dangling
    // dash: measure "Disk Space", per "Owner" and subtitle "/data" give "Disk Space Per Owner -
    // /data", and without a subtitle "Disk Space Per Owner".
    std::string heading = subtitle && *subtitle
                              ? TRV_FormatString("%s Per %s - %s", measure ? measure : "", per ? per : "", subtitle)
                              : TRV_FormatString("%s Per %s", measure ? measure : "", per ? per : "");
    tagTRV_CHART_TEXTS texts = {date, time, host, title, "Cannot create chart data object",
                                "Cannot add chart to the chart list"};
    return AddBuiltChart(name, mode == 1 ? 1 : 0, heading, texts, values, 0, 1);
}

int TRV_ChartDlg::AddChart(const char* name, TRV_SizeReport* report, TRV_SizeTree* directory,
                           TRV_NameHashTable<tagTRV_CLS_CATEGORY*>* categories, const char* per, unsigned long mode)
{
    if (!report)
        return 0;
    // The temporary string behind c_str() lives until this whole statement ends, which covers the
    // nested call; the heading built there is a copy, so nothing points to it afterwards.
    return AddChart(name, TRV_ChartDirectoryText(directory).c_str(), report->GetDate(), report->GetTime(),
                    report->GetHostName(), report->GetReportTitle(), categories, per, mode,
                    mode != 0 ? "Number of Files" : "Disk Space");
}

int TRV_ChartDlg::AddChart(const char* name, TRV_ClsReport* report, TRV_ClsResultsGroup* group,
                           TRV_NameHashTable<tagTRV_CLS_CATEGORY*>* categories, const char* per, unsigned long mode)
{
    if (!report)
        return 0;
    // Without a group the table describes the whole module, so the module's name stands in as the
    // subtitle.
    const char* subtitle = group ? group->GetGroupName() : report->GetResultsModule()->GetModuleName();
    return AddChart(name, subtitle, report->GetDate(), report->GetTime(), report->GetHostName(),
                    report->GetReportTitle(), categories, per, mode, mode != 0 ? "Number of Files" : "Disk Space");
}

int TRV_ChartDlg::AddChart(const char* name, TRV_ChartData* chart)
{
    if (!chart)
        return 0;
    // The chart takes the same name as its list entry, because the selector finds a chart by the
    // list name while CurrentName reports the chart's own name. It is renamed even if the append
    // then fails, in which case the caller still owns it.
    chart->SetName(name ? name : "");
    if (!AppendChart(name, chart)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ChartDlg::AddChart: Cannot add chart data to the chart list");
        return 0;
    }
    return 1;
}

int TRV_ChartDlg::ExtractDate(const char* text, tagTRV_DATE* date)
{
    return TRV_ChartExtractDate(text, date);
}

int TRV_ChartDlg::PaintPicture(TRV_ChartData* chart, QPainter* painter, uint32_t width, uint32_t height,
                               const QColor& background)
{
    // Index 1 is "Bar Chart", the second item the base constructor adds. A dialog without the
    // selector paints the pie.
    if (m_TypeSelector && m_TypeSelector->currentIndex() == 1)
        return DrawBarsChart(chart, painter, width, height, background);
    return DrawPieChart(chart, painter, width, height, background);
}

int TRV_ChartDlg::DrawPieChart(TRV_ChartData* chart, QPainter* painter, uint32_t width, uint32_t height,
                               const QColor& background)
{
    // The height is made signed before the subtraction, so a picture lower than 90 gives 0 rows
    // instead of a huge unsigned number. A height of 420 gives 330 / 26 = 12 rows, and the limit
    // of 20 values takes over from a height of 610.
    int rows = std::max(0, (static_cast<int>(height) - 90) / 26);
    chart->InitDisplayList(static_cast<uint32_t>(std::min(rows, m_MaxPieValues)));
    // InitChart reads the display list to decide on the legend divider, so the list has to be
    // fitted first. An empty list still gets its frame, title and footer, and that counts as
    // painted.
    InitChart(chart, painter, width, height, kPieTitleBand, kPieFooterBand, background);
    if (chart->GetDisplayList()->Count() == 0)
        return 1;
    // The 378 taken from the width covers the legend column of 338 on the right plus 40 for
    // margins around the shapes.
    DrawChartPie(chart, painter, width, height, 10, 30, width - 378, height - 90);
    DrawChartLegend(chart, painter, width, height, 10, 30);
    return 1;
}

int TRV_ChartDlg::DrawBarsChart(TRV_ChartData* chart, QPainter* painter, uint32_t width, uint32_t height,
                                const QColor& background)
{
    int rows = std::max(0, (static_cast<int>(height) - 90) / 26);
    // Each bar needs at least 16 pixels, 8 for itself and 8 for the gap after it. A picture of 680
    // by 420 has room for 302 / 16 = 18 bars but only 12 legend rows, so the smaller number is
    // used and no bar lacks a legend row.
    int columns = std::max(0, (static_cast<int>(width) - 378) / 16);
    chart->InitDisplayList(static_cast<uint32_t>(std::min(rows, columns)));
    InitChart(chart, painter, width, height, kPieTitleBand, kPieFooterBand, background);
    if (chart->GetDisplayList()->Count() == 0)
        return 1;
    DrawChartBars(chart, painter, width, height, 10, 30, width - 378, height - 90);
    DrawChartLegend(chart, painter, width, height, 10, 30);
    return 1;
}

// Paints what both chart types have in common, from the back to the front; the shapes and the
// legend are drawn over it afterwards.
int TRV_ChartDlg::InitChart(TRV_ChartData* chart, QPainter* painter, uint32_t width, uint32_t height,
                            uint32_t titleHeight, uint32_t footerHeight, const QColor& background)
{
    int w = static_cast<int>(width);
    int h = static_cast<int>(height);
    int t = static_cast<int>(titleHeight);
    painter->fillRect(0, 0, w, h, background);
    painter->setPen(QPen(QColor("#A0A0A0"), 1));
    // The border must not have a brush, or drawRect would fill over the background just painted.
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(0, 0, w - 1, h - 1);
    painter->drawLine(0, t, w - 1, t);
    // The divider sits where the legend column begins, 20 pixels left of the swatches when left is
    // 10. Without values there is no legend and so no divider.
    if (chart->GetDisplayList()->Count() > 0)
        painter->drawLine(w - 338, t, w - 338, h - 1);
    // The band is filled before the title is written, since the fill would otherwise cover the
    // text.
    TRV_ChartFillTitleBand(painter, w, t, "#C0D8E8", "#E0F0F8");
    TRV_ChartDrawTitle(painter, chart->GetTitle(), w, t);
    TRV_ChartDrawFooter(painter, chart->GetFooter(), w, h, static_cast<int>(footerHeight));
    return 1;
}

// Works on Correction and leaves Value and Percent alone, so the slices change while the legend
// still shows the true shares. What the small values gain the largest one loses, so the
// corrections add up to zero: shares of 98, 1 and 1 with a minimum of 2 get -2, +1 and +1 and are
// drawn as 96, 2 and 2.
int TRV_ChartDlg::NormalizeDisplayList(TRV_ChartData* chart, double minShare)
{
    TRV_List<tagTRV_CHART_VALUE*>* list = chart->GetDisplayList();
    tagTRV_CHART_VALUE* largest = nullptr;
    uint32_t below = 0;
    for (auto* node = list->GetHead(); node; node = node->m_Next) {
        // Corrections are added up below, so a list that is drawn again has to start from zero.
        node->m_Item->Correction = 0;
        // Among equal values the first one is kept as the one that gives.
        if (!largest || node->m_Item->Value > largest->Value)
            largest = node->m_Item;
        if (node->m_Item->Percent < minShare)
            ++below;
    }
    if (!largest || below == 0)
        return 1;
    for (auto* node = list->GetHead(); node; node = node->m_Next) {
        tagTRV_CHART_VALUE* value = node->m_Item;
        if (value->Percent < minShare) {
            double correction = minShare - value->Percent;
            value->Correction += correction;
            largest->Correction -= correction;
        }
    }
    // With a minimum of 2, one share of 3 and 97 shares of 1 would need 97 from the largest, which
    // has only 3 to give, so the result is 0.
    return std::fabs(largest->Correction) <= std::max(minShare, largest->Percent) ? 1 : 0;
}

// Draws the pie in two passes over the same list: a darker disc, then a lighter one 3 pixels
// smaller on each side and with wider gaps, so that the first shows as a rim around every inner
// slice.
int TRV_ChartDlg::DrawChartPie(TRV_ChartData* chart, QPainter* painter, uint32_t, uint32_t, uint32_t left,
                               uint32_t top, uint32_t areaWidth, uint32_t areaHeight)
{
    TRV_List<tagTRV_CHART_VALUE*>* list = chart->GetDisplayList();
    int aw = static_cast<int>(areaWidth);
    int ah = static_cast<int>(areaHeight);
    int l = static_cast<int>(left);
    // The pie is a circle, so its diameter is the shorter side and the rest is split evenly. For
    // 680 by 420 the area is 302 by 330, which gives d = 302, x = 20 and y = 50 + 14 = 64. At 6 or
    // less the inner disc would have no size left.
    int d = std::min(aw, ah);
    if (d <= 6)
        return 0;
    int x = 2 * l + (aw - d) / 2;
    int y = static_cast<int>(top) + 2 * l + (ah - d) / 2;
    QPointF centre(x + d / 2, y + d / 2);
    // Gaps are in sixteenths of a degree, the unit of drawPie, and shrink as the pie grows because
    // the same angle spans more pixels. The minimum share goes with them: at d = 302 a share of
    // 1.5 spans 86 units, and 86 - 2 * 26 = 34 remain for the inner slice, so a widened value
    // stays visible in both passes.
    int outerGap = d < 300 ? 12 : d < 500 ? 10 : 8;
    int innerGap = d < 300 ? 36 : d < 500 ? 26 : 16;
    double minShare = d < 300 ? 2.0 : d < 500 ? 1.5 : 1.0;
    // A lone value is a full circle, and a gap would cut a notch into it.
    if (list->Count() == 1) {
        outerGap = 0;
        innerGap = 0;
    } else {
        NormalizeDisplayList(chart, minShare);
    }
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(Qt::NoPen);
    for (int pass = 0; pass < 2; ++pass) {
        int gap = pass == 0 ? outerGap : innerGap;
        QRect square = pass == 0 ? QRect(x, y, d, d) : QRect(x + 3, y + 3, d - 6, d - 6);
        int start = 0;
        uint32_t index = 0;
        for (auto* node = list->GetHead(); node; node = node->m_Next, ++index) {
            const tagTRV_CHART_VALUE* value = node->m_Item;
            // A full turn is 5760 units, 360 degrees times 16, so a share of 25 spans 1440.
            int span = static_cast<int>((value->Correction + value->Percent) / 100.0 * 5760.0);
            tagTRV_CHART_COLOURS colours = TRV_ChartColours(index, value->Name);
            QRadialGradient gradient(centre, d / 2, centre);
            gradient.setColorAt(0, pass == 0 ? colours.Dark : (TRV_ChartIsOther(value->Name) ? QColor("#909090")
                                                                                             : colours.Medium));
            gradient.setColorAt(1, pass == 0 ? colours.Medium : colours.Light);
            painter->setBrush(gradient);
            // A slice too thin for its gaps is left out rather than drawn
            // backwards over its neighbours.
            if (span - 2 * gap > 0)
                painter->drawPie(square, start + gap, span - 2 * gap);
            // The angle moves on by the full span even for a slice that was left out, which keeps
            // the later slices in place and both passes lined up.
            start += span;
        }
    }
    painter->setRenderHint(QPainter::Antialiasing, false);
    return 1;
}

// Bars are scaled to the largest share instead of to 100, so the tallest fills the area height and
// the others keep their proportion to it.
int TRV_ChartDlg::DrawChartBars(TRV_ChartData* chart, QPainter* painter, uint32_t, uint32_t, uint32_t left,
                                uint32_t top, uint32_t areaWidth, uint32_t areaHeight)
{
    TRV_List<tagTRV_CHART_VALUE*>* list = chart->GetDisplayList();
    int n = static_cast<int>(list->Count());
    if (n == 0)
        return 0;
    painter->setRenderHint(QPainter::Antialiasing, false);
    int aw = static_cast<int>(areaWidth);
    int ah = static_cast<int>(areaHeight);
    int l = static_cast<int>(left);
    // Never narrower than a pixel, however many bars there are.
    int barWidth = std::max(1, static_cast<int>((aw + 4 - (n - 1) * 8) / static_cast<double>(n)));
    int y0 = static_cast<int>(top) + 2 * l;
    // Starting from 0 leaves largest at 0 when every share is 0, and the height calculation below
    // then avoids dividing by it.
    double largest = 0;
    for (auto* node = list->GetHead(); node; node = node->m_Next)
        largest = std::max(largest, node->m_Item->Percent);
    uint32_t position = 0;
    for (auto* node = list->GetHead(); node; node = node->m_Next, ++position) {
        const tagTRV_CHART_VALUE* value = node->m_Item;
        int x = 2 * l + static_cast<int>(position) * (barWidth + 8);
        // h is the empty space above the bar. In an area 330 high, a share of 10 beside a largest
        // of 50 gives a bar of 66 and h = 264.
        int h = largest > 0 ? ah - static_cast<int>(value->Percent / largest * ah) : ah;
        // Capping h at ah - 3 keeps a stub of 3 pixels, so a tiny or zero share is still seen as a
        // bar.
        int barTop = y0 + std::min(ah - 3, h);
        tagTRV_CHART_COLOURS colours = TRV_ChartColours(position, value->Name);
        painter->setPen(QPen(colours.Medium, 1));
        painter->setBrush(BarGradient(colours, value->Name, position, QPointF(x, 0), QPointF(x + barWidth, 0)));
        // An outlined rectangle covers one pixel more than its size each way.
        painter->drawRect(x, barTop, barWidth - 1, y0 + ah - 1 - barTop);
    }
    return 1;
}

// Writes one row per display value, in list order: swatch, amount, percentage and name, at fixed
// distances from the right edge so that the columns line up whatever the picture width.
int TRV_ChartDlg::DrawChartLegend(TRV_ChartData* chart, QPainter* painter, uint32_t width, uint32_t, uint32_t left,
                                  uint32_t top)
{
    // The painter may still carry the font of the title or footer, so weight and size are set
    // explicitly.
    QFont font = painter->font();
    font.setBold(false);
    font.setPointSize(8);
    painter->setFont(font);
    painter->setRenderHint(QPainter::Antialiasing, false);
    int w = static_cast<int>(width);
    int l = static_cast<int>(left);
    int t = static_cast<int>(top);
    uint32_t row = 0;
    for (auto* node = chart->GetDisplayList()->GetHead(); node; node = node->m_Next, ++row) {
        const tagTRV_CHART_VALUE* value = node->m_Item;
        // Rows are 25 pixels apart, one less than the 26 used when counting them, so the counted
        // rows fit. With top 30 and left 10 the first swatch covers 52 to 65 and the twelfth 327
        // to 340.
        int rowTop = t + 2 * l + 2 + 25 * static_cast<int>(row);
        QRect swatch(QPoint(w - l - 308, rowTop), QPoint(w - l - 295, t + 2 * l + 15 + 25 * static_cast<int>(row)));
        tagTRV_CHART_COLOURS colours = TRV_ChartColours(row, value->Name);
        painter->setPen(QPen(colours.Medium, 1));
        painter->setBrush(BarGradient(colours, value->Name, row, QPointF(0, swatch.top()),
                                      QPointF(0, swatch.bottom() + 1)));
        // The outline adds a pixel on the right and at the bottom, so the rectangle is made one
        // smaller to fill exactly the 14 by 14 swatch.
        painter->drawRect(QRect(swatch.topLeft(), QPoint(swatch.right() - 1, swatch.bottom() - 1)));
        int baseline = t + 2 * l + 14 + 25 * static_cast<int>(row);
        painter->setPen(Qt::black);
        painter->drawText(w - l - 284, baseline,
                          QString::fromStdString(TRV_ChartAmountText(chart->GetChartMode(), value->Value)));
        // The legend prints Percent without Correction, so a slice widened for visibility still
        // has its real share beside it.
        char percent[32];
        TRV_FormatPercent(value->Percent, percent, sizeof(percent));
        painter->drawText(w - l - 224, baseline, QString("-  ") + percent);
        char shortName[TRV_MAX_NAME];
        TRV_BuildShortName(value->Name, 30, shortName, sizeof(shortName));
        painter->drawText(w - l - 162, baseline, QString("-  ") + QString::fromUtf8(shortName));
    }
    return 1;
}
