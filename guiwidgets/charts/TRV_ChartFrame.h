// Shared pieces of the chart dialogs: the frame every chart picture has (the
// title band with its centred bold title, the footer band and text), the
// palettes of the pie and bar pictures, the texts of the category charts'
// headers (title, footer with the report date in the user's format) and the
// outputs every chart dialog offers (data files, images, printing, the
// clipboard). Free functions; GUI thread only.
#pragma once

#include <QColor>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>

class QLabel;
class QPainter;
class QWidget;
class TRV_ChartData;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_SizeTree;
struct tagTRV_DATE;

// Colours of one palette entry: dark, medium and light.
struct tagTRV_CHART_COLOURS {
    QColor Dark;
    QColor Medium;
    QColor Light;
};

// The palette entry of a display value: position i mod 8, or the grey
// entry of an "Other (" value.
tagTRV_CHART_COLOURS TRV_ChartColours(uint32_t index, const char* name);
// The lightening factor of a bar at a position (not taken modulo 8).
int TRV_ChartRowFactor(uint32_t position);
// 1 when the value name is the folded "Other (n)" entry.
int TRV_ChartIsOther(const char* name);

// The title band from (1, 1) to (W - 2, T - 1): a horizontal gradient from
// (0, 0) to (W - 2, 0), edge colour at 0 and 1, middle colour at 0.4 and 0.6.
void TRV_ChartFillTitleBand(QPainter* painter, int width, int titleHeight, const char* edge, const char* middle);
// The title in bold 10 points, "#203060", centred, baseline T - 10.
void TRV_ChartDrawTitle(QPainter* painter, const char* title, int width, int titleHeight);
// The footer line, band ("#E4E4E4") and text (8 points, "#505050", at (6, H - 7)).
void TRV_ChartDrawFooter(QPainter* painter, const char* footer, int width, int height, int footerHeight);

// The amount text of a chart value: a size in chart mode 0, a count else.
std::string TRV_ChartAmountText(uint32_t chartMode, uint64_t amount);

// The three "/"-separated numbers of a report date; 1 when all three are there.
int TRV_ChartExtractDate(const char* text, tagTRV_DATE* date);
// The chart's footer "Date: %s | Time: %s | Host: %s | Title: %s" (the date
// in the user's reports date format when it parses), shortened to 104; the
// parts without a value are left out.
void TRV_ChartSetFooter(TRV_ChartData* chart, TRV_HbkConfigUser* userConfig, const char* date, const char* time,
                        const char* host, const char* title);
// The chart's title shortened to 70 characters.
void TRV_ChartSetTitle(TRV_ChartData* chart, const std::string& title);
// The text of a directory of a disk space report: "File System Root" for
// the tree root, "Disk <mount point>" for a disk, else its full path.
std::string TRV_ChartDirectoryText(const TRV_SizeTree* directory);

// The file proposed for a chart's output: "<user dir>/<name> <date-time>.<ext>".
std::string TRV_ChartProposedFile(const char* chartName, const char* extension);
// The chart label: a sunken panel with a white background and the picture
// centred.
QLabel* TRV_ChartNewLabel(QWidget* parent);
// Asks for the file to write (the chooser through TRV_GuiPrompt) and
// normalises it; empty when cancelled.
std::string TRV_ChartAskFile(QWidget* parent, const char* caption, const char* chartName, const char* filter,
                             const char* extension);
// Saves the chart's values as a report file of the format (0 HTML, 1 text,
// 2 CSV, 5 XML, 6 PDF, 16 XLSX, 21 JSON), asking for the file first and
// confirming success. 1 when written.
int TRV_ChartSaveData(QWidget* parent, TRV_ChartData* chart, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                      uint32_t format);
// Paints the picture at 760 x 480 on white and saves it in the image format
// (18 BMP, 19 JPG, 20 PNG) under an asked-for name; the failures are
// reported with the class name. 1 when saved.
int TRV_ChartSaveImage(QWidget* parent, const char* className, const char* chartName, uint32_t format,
                       const std::function<void(QPainter*, int, int)>& paint);
// The picture size on a printed page: the whole page rectangle when
// wholePage or landscape, else the page width by 0.6 of it.
QSize TRV_ChartPrintSize(const QSize& page, int landscape, int wholePage);
// Prints the picture (after the print dialog "Print Chart" was accepted).
// 1 when printed.
int TRV_ChartPrint(QWidget* parent, const char* documentName, TRV_HbkConfig* config, int wholePage,
                   const std::function<void(QPainter*, int, int)>& paint);
// Puts the label's picture on the clipboard and says so.
void TRV_ChartCopyPicture(QWidget* parent, const QLabel* label);
