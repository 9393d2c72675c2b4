// A table block of a TRV_PdfDocument: an optional title line, a row of
// column titles and data rows that flow onto new pages. Columns are given
// in points; a width of 0 takes what the other columns leave of the line.
// Cell texts that do not fit their column are shortened around "…". Built
// on the stack by a writer, used by one thread, drawn as it is filled.
//
// Call order: OpenHeader, AddColumn..., CloseHeader, then per row OpenRow,
// one Add... per column, CloseRow, and at the end Close. Every call gives 1,
// or 0 when it is out of order or the document fails; after a failure every
// later call fails.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/TRV_Object.h"

class TRV_PdfDocument;
class TRV_PdfCanvas;

// Flag of the constructor: the column titles are drawn again at the top of
// every page the table continues on.
constexpr uint32_t TRV_PDF_TABLE_REPEAT_HEADER = 1;

class TRV_PdfTable : public TRV_Object {
public:
    TRV_PdfTable(TRV_PdfDocument* document, const char* title, uint32_t flags);

    // Starts the column definitions; height is that of the column title row
    // in points.
    int OpenHeader(uint32_t height);
    int AddColumn(uint32_t width, const char* title);
    // Lays out the columns and draws the title and the column titles.
    int CloseHeader();

    int OpenRow();
    int AddDataText(const char* text);
    int AddDataString(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // A bar of at most width points filled to percent (0-100), with the
    // percent written over it.
    int AddDataProgress(uint32_t width, double percent);
    // A square marker coloured by a status level: 3 blue, 4 yellow, 5 red,
    // any other grey.
    int AddDataStatus(uint32_t level);
    // Draws the row (cells not given stay empty; more cells than columns
    // fail).
    int CloseRow();

    // Ends the block; the next block starts below it.
    int Close();

private:
    enum class State { New, Header, Ready, Row, Closed, Failed };
    struct Column {
        float Width;
        float X;
        std::string Title;
    };
    struct Cell {
        std::string Text;
        int Bar;
        float BarWidth;
        double Percent;
    };

    int Fail();
    int DrawHeaderRow();
    int AddCell(Cell cell);

    TRV_PdfDocument* m_Document;
    std::string m_Title;
    uint32_t m_Flags;
    State m_State = State::New;
    float m_HeaderHeight = 0;
    float m_TableWidth = 0;
    std::vector<Column> m_Columns;
    std::vector<Cell> m_Cells;
};
