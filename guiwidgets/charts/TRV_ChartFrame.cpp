/*
 * Draws the common parts of a chart picture, prepares its texts and sends it to a file, a printer
 * or the clipboard. The saving functions first look the format number up in a table, which gives
 * both the chooser's filter and the extension, and then ask for a path. Image saving and printing
 * get the picture from a paint callback that is told the size, so one painting routine can serve
 * both. The clipboard takes the pixmap a label already holds.
 */
#include "charts/TRV_ChartFrame.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_HbkDateTime.h"
#include "common/TRV_HbkProduct.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "dialogs/TRV_LogSaveTarget.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "reportdocs/TRV_ChartData.h"
#include "size/TRV_SizeTree.h"
#include "text/TRV_DateTime.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

// The three tables run in parallel: one index gives the dark, medium and light shade of the same
// entry. They must keep equal lengths, and TRV_ChartColours must change with them because it wraps
// at a literal 8.
const char* const kDark[8] = {"#206000", "#203060", "#D81010", "#2080D0",
                              "#D08020", "#119189", "#D020D0", "#9B340C"};
const char* const kMedium[8] = {"#40B020", "#6070C0", "#F84830", "#20A0F0",
                                "#F0A020", "#18B7AE", "#F060F0", "#E27950"};
const char* const kLight[8] = {"#D0F0B0", "#D0E0F8", "#F8D0C0", "#B8F8F8",
                               "#F8F8B8", "#AAFFFA", "#F8D0F8", "#FEE4D9"};

struct ChartFileFormat {
    uint32_t Format;
    const char* Filter;
    // Without the dot; TRV_ChartSaveImage also derives Qt's image format name from it.
    const char* Extension;
};

const ChartFileFormat kDataFormats[] = {
    {0, "HTML Files (*.html)", "html"}, {1, "Text Files (*.txt)", "txt"},   {2, "CSV Files (*.csv)", "csv"},
    {5, "XML Files (*.xml)", "xml"},    {6, "PDF Files (*.pdf)", "pdf"},    {16, "Excel Files (*.xlsx)", "xlsx"},
    {21, "JSON Files (*.json)", "json"},
};

const ChartFileFormat kImageFormats[] = {
    {18, "BMP Images (*.bmp)", "bmp"}, {19, "JPEG Images (*.jpg)", "jpg"}, {20, "PNG Images (*.png)", "png"}};

// The result points into the static table and needs no release. Null means an unknown format,
// which both callers turn into a 0 before asking for a file.
const ChartFileFormat* FindChartFormat(const ChartFileFormat* table, size_t count, uint32_t format)
{
    for (size_t i = 0; i < count; ++i) {
        if (table[i].Format == format)
            return &table[i];
    }
    return nullptr;
}

}  // namespace

tagTRV_CHART_COLOURS TRV_ChartColours(uint32_t index, const char* name)
{
    // Tested before the index, so a folded entry is grey at whatever position it stands. Otherwise
    // index 10 wraps to 2 and gives #D81010, #F84830 and #F8D0C0.
    if (TRV_ChartIsOther(name))
        return {QColor("#404040"), QColor("#808080"), QColor("#E8E8E8")};
    return {QColor(kDark[index % 8]), QColor(kMedium[index % 8]), QColor(kLight[index % 8])};
}

int TRV_ChartRowFactor(uint32_t position)
{
    // Position 5 gives 120 and position 2 gives 124, but position 10 gives 130, although its
    // colours are those of position 2.
    if (position == 0 || position == 5)
        return 120;
    return position == 2 ? 124 : 130;
}

int TRV_ChartIsOther(const char* name)
{
    // The text may stand anywhere in the name and its case counts: "Other (12)" matches, "Others"
    // does not, and a null name gives 0.
    return name && strstr(name, "Other (") ? 1 : 0;
}

void TRV_ChartFillTitleBand(QPainter* painter, int width, int titleHeight, const char* edge, const char* middle)
{
    QLinearGradient gradient(0, 0, width - 2, 0);
    gradient.setColorAt(0, QColor(edge));
    gradient.setColorAt(0.4, QColor(middle));
    gradient.setColorAt(0.6, QColor(middle));
    gradient.setColorAt(1, QColor(edge));
    // A QRect made from two points includes both corners. With a width of 760 and a title height
    // of 30 the band covers columns 1 to 758 and rows 1 to 29, which leaves a one-pixel edge free
    // at the left, top and right.
    painter->fillRect(QRect(QPoint(1, 1), QPoint(width - 2, titleHeight - 1)), gradient);
}

void TRV_ChartDrawTitle(QPainter* painter, const char* title, int width, int titleHeight)
{
    // Starts from the painter's own font, so the family is kept. The changed font and pen stay on
    // the painter after the return.
    QFont font = painter->font();
    font.setBold(true);
    font.setPointSize(10);
    painter->setFont(font);
    painter->setPen(QColor("#203060"));
    QString text = QString::fromUtf8(title ? title : "");
    // Measured after setFont, since the metrics follow the painter's current font. A text 200 wide
    // in a picture of 760 starts at 380 - 100 = 280.
    int textWidth = painter->fontMetrics().horizontalAdvance(text);
    painter->drawText(width / 2 - textWidth / 2, titleHeight - 10, text);
}

void TRV_ChartDrawFooter(QPainter* painter, const char* footer, int width, int height, int footerHeight)
{
    painter->setPen(QColor("#A0A0A0"));
    // For a height of 480 and a footer height of 24 the line is at row 455, the band fills rows
    // 456 to 478 and the text's baseline is at 473.
    painter->drawLine(0, height - footerHeight - 1, width - 1, height - footerHeight - 1);
    painter->fillRect(QRect(QPoint(1, height - footerHeight), QPoint(width - 2, height - 2)), QColor("#E4E4E4"));
    QFont font = painter->font();
    // Bold is switched off explicitly because TRV_ChartDrawTitle leaves it on when it used the
    // same painter before.
    font.setBold(false);
    font.setPointSize(8);
    painter->setFont(font);
    painter->setPen(QColor("#505050"));
    painter->drawText(6, height - 7, QString::fromUtf8(footer ? footer : ""));
}

std::string TRV_ChartAmountText(uint32_t chartMode, uint64_t amount)
{
    char text[64];
    if (chartMode)
        snprintf(text, sizeof(text), "%" PRIu64, amount);
    else
        TRV_FormatSize(amount, text, sizeof(text));
    return text;
}

int TRV_ChartExtractDate(const char* text, tagTRV_DATE* date)
{
    if (!text || !date)
        return 0;
    // The order of this array is the order expected in the text: "2024/03/15" gives year 2024,
    // month 3 and day 15. The date is cleared first and filled part by part, so after a result of
    // 0 it may be partly set and must not be used.
    uint16_t* fields[3] = {&date->Year, &date->Month, &date->Day};
    uint32_t position = 0;
    char token[TRV_MAX_NAME];
    *date = tagTRV_DATE{};
    for (uint16_t* field : fields) {
        if (!TRV_GetToken2(text, &position, token, sizeof(token), '/'))
            return 0;
        *field = static_cast<uint16_t>(atol(token));
    }
    return 1;
}

void TRV_ChartSetFooter(TRV_ChartData* chart, TRV_HbkConfigUser* userConfig, const char* date, const char* time,
                        const char* host, const char* title)
{
    char dateText[TRV_MAX_NAME];
    tagTRV_DATE parsed{};
    // Formatting is tried only after the date has parsed. If either step fails the text is used as
    // it came, and a null date becomes an empty text that the loop below drops. Without a user
    // configuration the format is 0.
    if (!TRV_ChartExtractDate(date, &parsed) ||
        !TRV_HbkFormatDateString(&parsed, userConfig ? userConfig->GetReportsDateFormat() : 0, dateText,
                                 sizeof(dateText)))
        TRV_StrnCpy(dateText, date ? date : "", sizeof(dateText));
    // Only the parts that are known: a chart of live values (the change
    // monitor's) has no report date, time or host.
    const std::pair<const char*, const char*> parts[] = {
        {"Date: ", dateText}, {"Time: ", time}, {"Host: ", host}, {"Title: ", title}};
    std::string footer;
    for (const auto& [label, value] : parts) {
        if (!value || !*value)
            continue;
        // The separator goes before a part only when something is already there, so skipped parts
        // leave no stray bars: with just a time and a host the footer is "Time: ... | Host: ...".
        footer += (footer.empty() ? "" : " | ") + std::string(label) + value;
    }
    char shortened[TRV_MAX_NAME];
    TRV_BuildShortName(footer.c_str(), 104, shortened, sizeof(shortened));
    chart->SetFooter(shortened);
}

void TRV_ChartSetTitle(TRV_ChartData* chart, const std::string& title)
{
    char shortened[TRV_MAX_NAME];
    TRV_BuildShortName(title.c_str(), 70, shortened, sizeof(shortened));
    chart->SetTitle(shortened);
}

std::string TRV_ChartDirectoryText(const TRV_SizeTree* directory)
{
    // Tested before a path is built, so a null directory also reads as the root.
    if (!directory || directory->IsRootTree())
        return "File System Root";
    char path[TRV_MAX_PATH] = "";
    uint32_t length = 0;
    directory->BuildFullNameEx(path, sizeof(path), &length);
    if (TRV_IsDiskRoot(path))
        return std::string("Disk ") + path;
    return path;
}

std::string TRV_ChartProposedFile(const char* chartName, const char* extension)
{
    char date[TRV_MAX_NAME];
    TRV_GetDateStringEx("-", date, sizeof(date));
    tagTRV_TIME now{};
    TRV_GetCurrentTime(&now);
    // Each time field is padded to two digits: 09:05:07 becomes 090507, so the names of one day
    // sort by time. The seconds keep proposals made at different moments of a minute apart.
    std::string name = TRV_FormatString("%s %s %02u%02u%02u.%s", chartName ? chartName : "", date, now.Hour,
                                        now.Minute, now.Second, extension);
    char path[TRV_MAX_PATH];
    TRV_PathJoin(TRV_GuiUserDir().c_str(), name.c_str(), path, sizeof(path));
    return path;
}

std::string TRV_ChartAskFile(QWidget* parent, const char* caption, const char* chartName, const char* filter,
                             const char* extension)
{
    return TRV_AskSavePath(parent, caption, TRV_ChartProposedFile(chartName, extension), filter);
}

QLabel* TRV_ChartNewLabel(QWidget* parent)
{
    QLabel* label = new QLabel(parent);
    label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    QPalette palette = label->palette();
    // The colour shows only together with setAutoFillBackground below; the palette alone would not
    // make the label fill its background.
    palette.setColor(QPalette::All, QPalette::Window, QColor("#FFFFFF"));
    label->setPalette(palette);
    label->setAutoFillBackground(true);
    // The picture follows the label's size, not the other way round.
    label->setMinimumSize(1, 1);
    return label;
}

int TRV_ChartSaveData(QWidget* parent, TRV_ChartData* chart, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                      uint32_t format)
{
    const ChartFileFormat* entry = FindChartFormat(kDataFormats, std::size(kDataFormats), format);
    // Checked before the chooser opens, so the user is not asked for a file that cannot be
    // written.
    if (!chart || !entry)
        return 0;
    std::string path = TRV_ChartAskFile(parent, "Save Chart Data", chart->GetName(), entry->Filter, entry->Extension);
    // A cancelled chooser gives the same 0 as a failed save; the message below appears only after
    // SaveReport succeeded.
    if (path.empty())
        return 0;
    if (!chart->SaveReport(config, userConfig, path.c_str(), format))
        return 0;
    TRV_GuiPrompt::Message(parent, QMessageBox::Information, "Message", "Operation Successfully Completed");
    return 1;
}

int TRV_ChartSaveImage(QWidget* parent, const char* className, const char* chartName, uint32_t format,
                       const std::function<void(QPainter*, int, int)>& paint)
{
    const ChartFileFormat* entry = FindChartFormat(kImageFormats, std::size(kImageFormats), format);
    if (!entry) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::SaveChartImage: invalid image format - %lu", className, static_cast<unsigned long>(format));
        return 0;
    }
    char imageFormat[8];
    // "png" becomes "PNG". Passing the format to save explicitly makes it independent of the
    // suffix in the path the user chose.
    TRV_StrCopyToUpper(entry->Extension, imageFormat, sizeof(imageFormat));
    // A new QPixmap has undefined content and is not filled here, so the callback has to cover the
    // whole 760 x 480, background included.
    QPixmap picture(760, 480);
    {
        // The painter ends with this block, before the pixmap is saved.
        QPainter painter(&picture);
        paint(&painter, 760, 480);
    }
    std::string path = TRV_ChartAskFile(parent, "Save Chart Image", chartName, entry->Filter, entry->Extension);
    if (path.empty())
        return 0;
    if (!picture.save(QString::fromUtf8(path.c_str()), imageFormat)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::SaveChartImage: cannot save image file - %s", className, path.c_str());
        return 0;
    }
    return 1;
}

QSize TRV_ChartPrintSize(const QSize& page, int landscape, int wholePage)
{
    if (wholePage || landscape)
        return page;
    // A portrait page 1001 wide gives 600.6, cut to a height of 600; the page's own height plays
    // no part.
    return QSize(page.width(), static_cast<int>(page.width() * 0.6));
}

int TRV_ChartPrint(QWidget* parent, const char* documentName, TRV_HbkConfig* config, int wholePage,
                   const std::function<void(QPainter*, int, int)>& paint)
{
    // Screen resolution keeps the page's pixel counts near those of a screen, so that fixed pixel
    // offsets such as the title's baseline stay in proportion to fonts set in points.
    QPrinter printer(QPrinter::ScreenResolution);
    if (!TRV_GuiPrompt::Current()->ExecPrintDialog(&printer, parent, "Print Chart"))
        return 0;
    printer.setDocName(QString::fromUtf8(documentName ? documentName : ""));
    printer.setCreator(QString::fromUtf8(TRV_HbkGetProductName(config ? config->GetProductType() : 0)));
    // Read after the print dialog, because the user may have changed the paper or the orientation
    // there. The result is the printable area in the printer's pixels, without the margins.
    QSize page = printer.pageLayout().paintRectPixels(printer.resolution()).size();
    QSize size = TRV_ChartPrintSize(page, printer.pageLayout().orientation() == QPageLayout::Landscape, wholePage);
    QPainter painter;
    if (!painter.begin(&printer))
        return 0;
    paint(&painter, size.width(), size.height());
    // Ended explicitly, so the document is finished before success is returned.
    painter.end();
    return 1;
}

void TRV_ChartCopyPicture(QWidget* parent, const QLabel* label)
{
    // Nothing painted yet: there is no picture to hand on.
    QPixmap picture = label ? label->pixmap() : QPixmap();
    if (picture.isNull())
        return;
    QApplication::clipboard()->setPixmap(picture, QClipboard::Clipboard);
    TRV_GuiPrompt::Message(parent, QMessageBox::Information, "Message", "Chart image copied to the clipboard.");
}
