// A line chart block of a TRV_PdfDocument: a title, a plot of the values
// in the order added (each with a label on the x axis, thinned out when
// they do not fit) between a lowest and a highest axis value, with grid
// lines labelled by value and a suffix, and a legend of named texts beside
// the plot. Values are collected by AddValue and drawn by Close. Built on
// the stack by a writer; one thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/TRV_Object.h"

class TRV_PdfDocument;

class TRV_PdfLineChart : public TRV_Object {
public:
    // heightPercent: the plot's height in percent of the standard height
    // (0: 100).
    TRV_PdfLineChart(TRV_PdfDocument* document, const char* title, uint32_t heightPercent);

    // Width in points of the legend column (0: no legend).
    void SetLegendWidth(uint32_t width) { m_LegendWidth = width; }
    // The axis range; values outside it are drawn at its edge. Without a
    // range (or an empty one) the values' own range is used.
    void SetMinValue(double value) { m_MinValue = value; m_HasMin = 1; }
    void SetMaxValue(double value) { m_MaxValue = value; m_HasMax = 1; }
    // Written after each value label of the y axis (" MB").
    void SetYLabelsSuffix(const char* suffix) { m_Suffix = suffix ? suffix : ""; }
    // One legend line, label and text. 1, or 0 after Close.
    int AddLegendField(const char* label, const char* text);
    // One point. 1, or 0 for a non-finite value or after Close.
    int AddValue(double value, const char* label);

    // Draws the chart (title, axes, line, legend). 1, or 0 when the document
    // fails or the chart was drawn already.
    int Close();

private:
    struct Point {
        double Value;
        std::string Label;
    };

    TRV_PdfDocument* m_Document;
    std::string m_Title;
    uint32_t m_HeightPercent;
    uint32_t m_LegendWidth = 0;
    double m_MinValue = 0;
    double m_MaxValue = 0;
    int m_HasMin = 0;
    int m_HasMax = 0;
    std::string m_Suffix;
    int m_Closed = 0;
    std::vector<Point> m_Points;
    std::vector<std::pair<std::string, std::string>> m_Legend;
};
