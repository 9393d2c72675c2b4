// What the client knows of the connected server and of itself: the server
// product's name and version with its web site, then a property table of the
// server's rows and the client's build, version and platform.
#pragma once

#include <cstdint>

#include <QDialog>

class QLabel;
class QTreeWidget;
class TRV_ConfigObj;
class TRV_ToolButton;

class TRV_ClientAboutDlg : public QDialog {
    Q_OBJECT

public:
    // The property object is read during construction only.
    TRV_ClientAboutDlg(QWidget* parent, uint32_t productType, const char* version, TRV_ConfigObj* properties);
    int AddProperty(const char* name, const char* value);

    QTreeWidget* GetPropertyTable() const { return m_Table; }
    QLabel* GetTitleLabel() const { return m_Title; }

    // "Linux (64-Bit) Release" and the like.
    static QString PlatformText();

private:
    uint32_t m_ProductType;
    QLabel* m_Icon;
    QLabel* m_Title;
    QTreeWidget* m_Table;
    TRV_ToolButton* m_Close;
};
