// The "HEX Editor" window: one file as rows of 16 bytes in three panes
// (position, HEX, text), 13 rows a page read from disk at every refresh, a
// go-to position, the pattern search and the overwriting of selected bytes
// (as HEX through the HEX data dialog, or as text) after a confirmation. The
// file never changes its size, and every write replaces the file through a
// temporary copy renamed over it, so that a failed save leaves the old file
// whole. The configurations are not owned. GUI thread only; the search runs
// on the searcher's thread under a progress dialog.
#pragma once

#include <QDialog>

#include <cstdint>
#include <string>

#include "containers/TRV_List.h"

class QBoxLayout;
class QFrame;
class QKeyEvent;
class QLabel;
class TRV_BinDisplay;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_StatusLabel;
class TRV_ToolButton;

constexpr uint32_t TRV_BIN_ROW_BYTES = 16;
constexpr uint32_t TRV_BIN_PAGE_ROWS = 13;

class TRV_BinEditor : public QDialog {
    Q_OBJECT

public:
    TRV_BinEditor(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile);
    ~TRV_BinEditor() override;

    int OpenFile(const char* path);
    int KeyPressEvent(QKeyEvent* event);
    static int IsHexCharacter(char c);
    int IsRowSelected(uint64_t row) const;

    uint64_t GetTopRow() const { return m_TopRow; }
    uint64_t GetLastRow() const { return m_LastRow; }
    uint64_t GetFileSize() const { return m_FileSize; }
    TRV_BinDisplay* GetPositionPane() const { return m_PosPane; }
    TRV_BinDisplay* GetHexPane() const { return m_HexPane; }
    TRV_BinDisplay* GetTextPane() const { return m_TextPane; }
    QLabel* GetPositionLabel() const { return m_PosLabel; }
    QLabel* GetFileSizeLabel() const { return m_SizeLabel; }
    TRV_StatusLabel* GetStatusLabel() const { return m_Status; }
    // Row Up, Row Down, Page Up, Page Down, Go To Start, Go To End.
    TRV_ToolButton* GetNavButton(int index) const { return m_Nav[index]; }

public slots:
    void MoveToStart();
    void MoveToEnd();
    void MoveRowUp();
    void MoveRowDown();
    void MovePageUp();
    void MovePageDown();
    void SetPosition();
    void PosSelectionChanged();
    void HexSelectionChanged();
    void TextSelectionChanged();
    void DoSearch();
    void DoEdit();

protected:
    int UpdateDisplay();
    int UpdateControls();
    int ReadData(uint64_t position, unsigned char* buffer, uint32_t length, uint32_t* count);
    int WriteData(uint64_t position, const unsigned char* bytes, uint32_t length, uint32_t* count);
    int EditHexData();
    int EditTextData();
    int ExtractHexData(const char* text, unsigned char* bytes, uint32_t* count);
    void keyPressEvent(QKeyEvent* event) override;

private:
    void MoveTo(uint64_t row);
    void ClearOtherSelections(TRV_BinDisplay* keep);
    int ConfirmWrite();

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Profile;
    TRV_StatusLabel* m_Status;
    QFrame* m_Frame;
    TRV_BinDisplay* m_PosPane;
    TRV_BinDisplay* m_HexPane;
    TRV_BinDisplay* m_TextPane;
    TRV_ToolButton* m_Nav[6] = {};
    TRV_ToolButton* m_SetPos;
    TRV_ToolButton* m_GoTo;
    TRV_ToolButton* m_Search;
    TRV_ToolButton* m_Edit;
    TRV_ToolButton* m_Close;
    QLabel* m_SizeLabel;
    QLabel* m_PosLabel;
    QBoxLayout* m_Layout;
    QBoxLayout* m_BottomLayout;
    TRV_List<uint64_t> m_Highlighted;
    uint64_t m_TopRow = 0;
    uint64_t m_LastRow = 0;
    uint64_t m_FileSize = 0;
    int m_WidePositions = 0;
    int m_BaseWidth = 634;
    std::string m_Path;
    uint32_t m_LastKind = 0;
    std::string m_LastPattern;
};
