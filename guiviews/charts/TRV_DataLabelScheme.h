// The colour schemes and font rules of the value labels (TRV_DataLabel,
// TRV_DataLabelEx, TRV_SysMonLabelChart): one row of colours per status code
// (3 green, 4 yellow, 5 red, 8 pale yellow, any other the neutral blue and
// grey) and the style sheets built from it. Free functions; GUI thread only.
#pragma once

#include <QString>

#include <cstdint>

class QFrame;
class QLabel;
class QVBoxLayout;

struct tagTRV_DATA_LABEL_SCHEME {
    const char* TitleBg;
    const char* TitleText;
    const char* TitleTop;
    const char* TitleSide;
    const char* ValueBg;
    const char* ValueText;
    const char* ValueTop;
    const char* ValueSide;
    const char* StatsBg;
    const char* StatsText;
    const char* StatsTop;
    const char* StatsOther;
};

// Border flags of the labels with switchable borders.
constexpr uint32_t TRV_DATA_LABEL_FRAME = 0x1;
constexpr uint32_t TRV_DATA_LABEL_STATS = 0x2;
constexpr uint32_t TRV_DATA_LABEL_TITLE_TOP = 0x4;
constexpr uint32_t TRV_DATA_LABEL_STATS_BOTTOM = 0x8;
constexpr uint32_t TRV_DATA_LABEL_LEFT = 0x10;
constexpr uint32_t TRV_DATA_LABEL_RIGHT = 0x20;

// The scheme of a status code: 3, 4, 5 and 8 coloured, every other neutral.
const tagTRV_DATA_LABEL_SCHEME& TRV_DataLabelSchemeOf(uint32_t status);
// 1 when the code has a coloured scheme of its own.
int TRV_DataLabelIsColoured(uint32_t status);

// The sheets of the always-framed label, every border drawn.
QString TRV_DataLabelFixedTitleSheet(const tagTRV_DATA_LABEL_SCHEME& scheme, int pixels);
QString TRV_DataLabelFixedValueSheet(const tagTRV_DATA_LABEL_SCHEME& scheme, int points);
QString TRV_DataLabelFixedStatsSheet(const tagTRV_DATA_LABEL_SCHEME& scheme, int pixels);

// The sheets composed of the pieces the border flags switch on.
QString TRV_DataLabelTitleSheet(const char* background, const char* text, const char* border, uint32_t flags,
                                int pixels);
QString TRV_DataLabelValueSheet(const char* background, const char* text, const char* border, uint32_t flags,
                                int points);
QString TRV_DataLabelStatsSheet(const char* background, const char* text, const char* top, const char* border,
                                uint32_t flags, int pixels);

// Value points: min(w / 12, h / 4.2) held between 12 and the maximum.
int TRV_DataLabelValuePoints(int width, int height, int maxPoints);
// Title pixels: min(h / 2.2, w / 13.2) held between 13 and 16.
int TRV_DataLabelTitlePixels(int width, int height);
// Applies a pixel (or point) size to a copy of the label's font when it
// differs from the label's own.
void TRV_DataLabelApplyPixels(QLabel* label, int pixels);
void TRV_DataLabelApplyPoints(QLabel* label, int points);

// The panel's layout (the margin on all sides, no spacing; frame style 54
// with flag 0x1) and its title label (24 pixels high at least, centred,
// stretch 1).
QVBoxLayout* TRV_DataLabelStartLayout(QFrame* panel, int margin, uint32_t flags);
QLabel* TRV_DataLabelAddTitle(QFrame* panel, QVBoxLayout* layout, const char* title, int maxHeight);
// Adds the statistics line (22 pixels high at least, centred, stretch 1).
void TRV_DataLabelAddStats(QVBoxLayout* layout, QLabel* stats, int maxHeight);
