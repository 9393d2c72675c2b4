/*
 * Maps a status code to a row of colours and turns colours and sizes into style sheets, fonts and
 * a stacked panel layout. There are two families of sheet builders: the fixed ones take a whole
 * scheme and draw a set group of borders, while the composed ones take separate colours and add
 * borders by flag. The size functions only compute a number, which a sheet builder or an apply
 * function can then take. Nothing is kept between calls except the constant colour rows.
 */
#include "charts/TRV_DataLabelScheme.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The strings are positional: four for the title, four for the value and four for the statistics,
// each group in the order background, text, top border, other borders. Inserting or moving a field
// in the struct would shift these colours silently.
const tagTRV_DATA_LABEL_SCHEME kGreen = {"#e8f8e8", "#607060", "#a0b0a0", "#a0b0a0", "#fcfffc", "#608060",
                                         "#b0d0b0", "#a0b0a0", "#e8f8e8", "#607060", "#b0d0b0", "#a0b0a0"};
const tagTRV_DATA_LABEL_SCHEME kYellow = {"#F0E090", "#A05030", "#D8B890", "#C8A880", "#fdfdf4", "#A86828",
                                          "#D8B890", "#C8A880", "#f8f0e0", "#804020", "#E0C0B0", "#C8A880"};
const tagTRV_DATA_LABEL_SCHEME kRed = {"#FFD0A0", "#B04020", "#F0A080", "#F0A080", "#fffaf4", "#D06040",
                                       "#F0A080", "#F0A080", "#ffeae0", "#A05020", "#FFC0B0", "#F0A080"};
const tagTRV_DATA_LABEL_SCHEME kPaleYellow = {"#F8E8A8", "#A85838", "#C8A880", "#C8A880", "#fffff6", "#A87848",
                                              "#E8C8A0", "#C8A880", "#fff4db", "#804020", "#E8C8A0", "#C8A880"};
const tagTRV_DATA_LABEL_SCHEME kNeutral = {"#e8f0f8", "#506070", "#a0a0a0", "#a0a0a0", "#ffffff", "#486888",
                                           "#c0d0e0", "#a0a0a0", "#f4f4f4", "#606060", "#d8d8d8", "#a0a0a0"};

// Starts with a space and ends with a semicolon, so that pieces can be chained inside a rule that
// is still open.
QString Piece(const char* side, const char* colour)
{
    return QString::asprintf(" border-%s: 1px solid %s;", side, colour);
}

}  // namespace

// The reference points to a constant with static lifetime, so callers may hold on to it and must
// not free it.
const tagTRV_DATA_LABEL_SCHEME& TRV_DataLabelSchemeOf(uint32_t status)
{
    switch (status) {
    case 3:
        return kGreen;
    case 4:
        return kYellow;
    case 5:
        return kRed;
    case 8:
        return kPaleYellow;
    default:
        return kNeutral;
    }
}

// Repeats the case list of TRV_DataLabelSchemeOf. A status added to only one of the two would make
// them disagree.
int TRV_DataLabelIsColoured(uint32_t status)
{
    return status == 3 || status == 4 || status == 5 || status == 8 ? 1 : 0;
}

// Sets no bottom border; in a stack, the top border of the value sheet draws the dividing line.
QString TRV_DataLabelFixedTitleSheet(const tagTRV_DATA_LABEL_SCHEME& s, int pixels)
{
    return QString::asprintf("QLabel { font-weight: bold; font-size: %dpx; background-color : %s; color: %s; "
                             "border-top: 1px solid %s; border-left: 1px solid %s; border-right: 1px solid %s; } ",
                             pixels, s.TitleBg, s.TitleText, s.TitleTop, s.TitleSide, s.TitleSide);
}

QString TRV_DataLabelFixedValueSheet(const tagTRV_DATA_LABEL_SCHEME& s, int points)
{
    return QString::asprintf("QLabel { font-weight: bold; font-size: %dpt; background-color : %s; color: %s; "
                             "border-top: 1px solid %s; border-left: 1px solid %s; border-right: 1px solid %s; }",
                             points, s.ValueBg, s.ValueText, s.ValueTop, s.ValueSide, s.ValueSide);
}

// StatsOther is passed three times, for bottom, left and right, in the order of the placeholders.
// The bottom border closes the box.
QString TRV_DataLabelFixedStatsSheet(const tagTRV_DATA_LABEL_SCHEME& s, int pixels)
{
    return QString::asprintf("QLabel { font-weight: normal; font-size: %dpx; background-color : %s; color: %s; "
                             "border-top: 1px solid %s; border-bottom: 1px solid %s; border-left: 1px solid %s; "
                             "border-right: 1px solid %s; }",
                             pixels, s.StatsBg, s.StatsText, s.StatsTop, s.StatsOther, s.StatsOther, s.StatsOther);
}

// The rule stays open until the last line, so each set flag can append its piece. Flags 0x14 give
// a top and a left border, flags 0 give none.
QString TRV_DataLabelTitleSheet(const char* background, const char* text, const char* border, uint32_t flags,
                                int pixels)
{
    QString sheet = QString::asprintf("QLabel { font-weight: bold; font-size: %dpx; background-color : %s; color: %s;",
                                      pixels, background, text);
    if (flags & TRV_DATA_LABEL_TITLE_TOP)
        sheet += Piece("top", border);
    if (flags & TRV_DATA_LABEL_LEFT)
        sheet += Piece("left", border);
    if (flags & TRV_DATA_LABEL_RIGHT)
        sheet += Piece("right", border);
    return sheet + " }";
}

// Looks only at the left and right flags, and its size is in points where the title and statistics
// use pixels.
QString TRV_DataLabelValueSheet(const char* background, const char* text, const char* border, uint32_t flags,
                                int points)
{
    QString sheet = QString::asprintf("QLabel { font-weight: bold; font-size: %dpt; background-color : %s; color: %s;",
                                      points, background, text);
    if (flags & TRV_DATA_LABEL_LEFT)
        sheet += Piece("left", border);
    if (flags & TRV_DATA_LABEL_RIGHT)
        sheet += Piece("right", border);
    return sheet + " }";
}

// The top line is drawn whatever the flags say and has a colour of its own; border colours only
// the switchable sides.
QString TRV_DataLabelStatsSheet(const char* background, const char* text, const char* top, const char* border,
                                uint32_t flags, int pixels)
{
    QString sheet = QString::asprintf("QLabel { font-weight: normal; font-size: %dpx; background-color : %s; "
                                      "color: %s; border-top: 1px solid %s; ",
                                      pixels, background, text, top);
    if (flags & TRV_DATA_LABEL_LEFT)
        sheet += Piece("left", border);
    if (flags & TRV_DATA_LABEL_RIGHT)
        sheet += Piece("right", border);
    if (flags & TRV_DATA_LABEL_STATS_BOTTOM)
        sheet += Piece("bottom", border);
    return sheet + " }";
}

int TRV_DataLabelValuePoints(int width, int height, int maxPoints)
{
    // For 240 x 100 this is min(20, 23.8), so 20 points; a maximum of 18 would lower it to 18. The
    // cast drops the fraction.
    int points = static_cast<int>(std::min(width / 12.0, height / 4.2));
    if (points < 12)
        return 12;
    return points > maxPoints ? maxPoints : points;
}

int TRV_DataLabelTitlePixels(int width, int height)
{
    // For 200 x 40 this is min(18.18, 15.15), cut to 15.
    int pixels = static_cast<int>(std::min(height / 2.2, width / (2.2 * 6)));
    return std::clamp(pixels, 13, 16);
}

void TRV_DataLabelApplyPixels(QLabel* label, int pixels)
{
    QFont font = label->font();
    // A font sized in points reports a pixel size of -1, so it fails this test and is converted to
    // pixels.
    if (font.pixelSize() == pixels)
        return;
    font.setPixelSize(pixels);
    label->setFont(font);
}

void TRV_DataLabelApplyPoints(QLabel* label, int points)
{
    QFont font = label->font();
    if (font.pointSize() == points)
        return;
    font.setPointSize(points);
    label->setFont(font);
}

QVBoxLayout* TRV_DataLabelStartLayout(QFrame* panel, int margin, uint32_t flags)
{
    // Passing the panel installs the layout on it and makes the panel its owner, so the panel must
    // not have a layout yet.
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(0);
    if (flags & TRV_DATA_LABEL_FRAME)
        panel->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    return layout;
}

QLabel* TRV_DataLabelAddTitle(QFrame* panel, QVBoxLayout* layout, const char* title, int maxHeight)
{
    // A null title gives an empty label. The panel is the parent and deletes the label.
    auto* label = new QLabel(QString::fromUtf8(title ? title : ""), panel);
    label->setMinimumHeight(24);
    label->setMaximumHeight(maxHeight);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label, 1);
    return label;
}

void TRV_DataLabelAddStats(QVBoxLayout* layout, QLabel* stats, int maxHeight)
{
    stats->setMinimumHeight(22);
    stats->setMaximumHeight(maxHeight);
    stats->setAlignment(Qt::AlignCenter);
    layout->addWidget(stats, 1);
}
