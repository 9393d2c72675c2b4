// The "Search Pattern" dialog of the binary editor: a HEX pattern or a text
// string and the start and stop positions, checked against the file size
// before it is accepted. Made for one search; GUI thread only.
#pragma once

#include <QDialog>

#include <cstdint>
#include <string>

class QComboBox;
class QLineEdit;
class TRV_ToolButton;

class TRV_BinSearchDlg : public QDialog {
    Q_OBJECT

public:
    explicit TRV_BinSearchDlg(QWidget* parent);

    int SetSearchData(uint64_t start, uint64_t fileSize, uint32_t kind, const char* pattern);
    int GetSearchData(uint64_t* start, uint64_t* stop, uint32_t* kind, std::string* pattern) const;
    // 1 when every blank-separated token is two HEX digits (blanks only pass).
    int CheckHexPattern() const;

    QComboBox* GetKindBox() const { return m_Kind; }
    QLineEdit* GetPatternEdit() const { return m_Pattern; }
    QLineEdit* GetStartEdit() const { return m_Start; }
    QLineEdit* GetStopEdit() const { return m_Stop; }
    TRV_ToolButton* GetSearchButton() const { return m_Search; }

public slots:
    void Accept();

private:
    QComboBox* m_Kind;
    QLineEdit* m_Pattern;
    QLineEdit* m_Start;
    QLineEdit* m_Stop;
    TRV_ToolButton* m_Search;
    TRV_ToolButton* m_Cancel;
    uint64_t m_FileSize = 0;
};
