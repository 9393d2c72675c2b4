// A pie chart block of a TRV_PdfDocument: a title, the pie and a legend
// with each slice's label, value and share. Values are collected by
// AddValue and drawn by Close; beyond the slice limit the smallest values
// are folded into one "Other" slice. Built on the stack by a writer; one
// thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/TRV_Object.h"

class TRV_PdfDocument;

// Value kinds: how the legend writes a value.
constexpr uint32_t TRV_PDF_CHART_NUMBER = 0;  // "%.2f"
constexpr uint32_t TRV_PDF_CHART_FILES = 1;   // a file count, "%.0f Files"
constexpr uint32_t TRV_PDF_CHART_SPACE = 3;   // bytes, as TRV_FormatSize writes them

class TRV_PdfPieChart : public TRV_Object {
public:
    // maxSlices: the most slices drawn (0: 12); diameter: of the pie in
    // points (0: 170).
    TRV_PdfPieChart(TRV_PdfDocument* document, const char* title, uint32_t valueKind, uint32_t maxSlices,
                    uint32_t diameter);

    // Adds a slice; color 0xRRGGBB, or 0 for the next colour of the palette.
    // 1, or 0 for a negative or non-finite value or after Close.
    int AddValue(const char* label, double value, uint32_t color);

    // Draws the chart (nothing when the values add up to 0). 1, or 0 when
    // the document fails or the chart was drawn already.
    int Close();

private:
    struct Slice {
        std::string Label;
        double Value;
        uint32_t Color;
    };

    std::string FormatValue(double value) const;

    TRV_PdfDocument* m_Document;
    std::string m_Title;
    uint32_t m_ValueKind;
    uint32_t m_MaxSlices;
    uint32_t m_Diameter;
    int m_Closed = 0;
    std::vector<Slice> m_Slices;
};
