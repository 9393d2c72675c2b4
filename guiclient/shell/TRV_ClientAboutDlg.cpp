#include "shell/TRV_ClientAboutDlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSysInfo>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "common/TRV_GuiStyle.h"
#include "common/TRV_HbkProduct.h"
#include "configobj/TRV_ConfigObj.h"
#include "controls/TRV_ToolButton.h"
#include "shell/TRV_ClientGui.h"

namespace {

// The product's web site, shown as the link of the title.
constexpr const char* kProductSite = "https://www.harbrook.example";
constexpr const char* kProductSiteText = "www.harbrook.example";

}  // namespace

QString TRV_ClientAboutDlg::PlatformText()
{
    QString kernel = QSysInfo::kernelType();
    if (!kernel.isEmpty())
        kernel[0] = kernel[0].toUpper();
    const QString bits = QSysInfo::WordSize == 64 ? "64-Bit" : "32-Bit";
#ifdef NDEBUG
    const char* kind = "Release";
#else
    const char* kind = "Debug";
#endif
    return QString("%1 (%2) %3").arg(kernel, bits, kind);
}

TRV_ClientAboutDlg::TRV_ClientAboutDlg(QWidget* parent, uint32_t productType, const char* version,
                                       TRV_ConfigObj* properties)
    : QDialog(parent), m_ProductType(productType)
{
    auto* layout = new QVBoxLayout(this);
    const char* product = TRV_HbkGetProductName(productType);
    setWindowTitle(QString("About %1").arg(QString::fromUtf8(product)));
    auto* top = new QHBoxLayout;
    m_Icon = new QLabel(this);
    m_Icon->setFixedSize(72, 72);
    m_Icon->setAlignment(Qt::AlignCenter);
    m_Icon->setPixmap(QPixmap(":/images/harbrook_64px.png"));
    top->addWidget(m_Icon);
    top->addSpacing(10);
    m_Title = new QLabel(this);
    m_Title->setFixedHeight(72);
    // Server texts are escaped; the link is the product's own address.
    m_Title->setTextFormat(Qt::RichText);
    m_Title->setText(QString("<b>%1 v%2</b><br><br>Web Site: <a href=\"%3\">%4</a>")
                         .arg(QString::fromUtf8(product).toHtmlEscaped(),
                              QString::fromUtf8(version ? version : "").toHtmlEscaped(), kProductSite,
                              kProductSiteText));
    m_Title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_Title->setOpenExternalLinks(true);
    top->addWidget(m_Title, 1);
    layout->addLayout(top);
    layout->addWidget(TRV_GuiNewLine(this, 10));
    m_Table = new QTreeWidget(this);
    m_Table->setStyleSheet(TRV_GUI_LIST_SELECTION_STYLE);
    TRV_GuiSetupList(m_Table, 1);
    m_Table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_Table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_Table->setColumnCount(2);
    m_Table->setHeaderLabels({"Property", "Value"});
    m_Table->header()->resizeSection(0, 120);
    m_Table->header()->resizeSection(1, 80);
    m_Table->header()->hide();
    layout->addWidget(m_Table, 1);
    TRV_Field* field = nullptr;
    for (uint32_t i = 0; properties && properties->GetFieldByIndex(i, &field); ++i) {
        if (!field->IsConfigObj())
            AddProperty(field->GetName(), field->GetValue());
    }
    AddProperty("Client Build:", __DATE__ " " __TIME__);
    AddProperty("Client Version:", TRV_CLIENT_VERSION);
    AddProperty("Client Platform:", PlatformText().toUtf8().constData());
    layout->addWidget(TRV_GuiNewLine(this, 10));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_Close = new TRV_ToolButton(this, "Close", 60);
    connect(m_Close, &QToolButton::clicked, this, &QDialog::reject);
    buttons->addWidget(m_Close);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    setFixedSize(340, 312);
    m_Close->setFocus();
}

int TRV_ClientAboutDlg::AddProperty(const char* name, const char* value)
{
    auto* item = new QTreeWidgetItem(m_Table);
    item->setText(0, QString::fromUtf8(name ? name : ""));
    item->setText(1, QString::fromUtf8(value ? value : ""));
    return 1;
}
