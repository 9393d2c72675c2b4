// Support of the GUI tests: a prompt that answers at once and records what it
// was asked, a driver of modal dialogs, event-loop helpers, the form of a
// proposed report file name, and the screenshot check.
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QString>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/TRV_GuiPrompt.h"
#include "guiwidgets/GuiTextFit.h"
#include "support/Eventually.h"

// Runs the action on every modal dialog that becomes active while it
// lives (each one once per poll until it closes).
class ModalDriver {
public:
    explicit ModalDriver(std::function<void(QWidget*)> action) : m_Action(std::move(action))
    {
        QObject::connect(&m_Timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal != m_Ignored)
                m_Action(modal);
        });
        m_Timer.start(20);
    }
    // A window that is itself modal but not one of the dialogs to answer.
    void Ignore(QWidget* widget) { m_Ignored = widget; }

private:
    std::function<void(QWidget*)> m_Action;
    QTimer m_Timer;
    QWidget* m_Ignored = nullptr;
};

// Answers every question with the programmed button and file name, records
// each message (title, text, default button) and each file dialog caption and proposal.
class FakePrompt : public TRV_GuiPrompt {
public:
    struct Asked {
        QMessageBox::Icon Icon;
        std::string Title;
        std::string Text;
        // The button the box opens with (NoButton: Qt's choice).
        QMessageBox::StandardButton Default = QMessageBox::NoButton;
    };

    FakePrompt() { m_Previous = TRV_GuiPrompt::Install(this); }
    ~FakePrompt() override { TRV_GuiPrompt::Install(m_Previous); }

    QMessageBox::StandardButton ShowMessage(QWidget*, QMessageBox::Icon icon, const QString& title,
                                            const QString& text, QMessageBox::StandardButtons,
                                            QMessageBox::StandardButton defaultButton) override
    {
        Messages.push_back({icon, title.toStdString(), text.toStdString(), defaultButton});
        if (OnMessage)
            OnMessage();
        return Answer;
    }
    QString GetSaveFileName(QWidget*, const QString& caption, const QString& proposed, const QString& filter) override
    {
        Captions.push_back(caption.toStdString());
        Proposals.push_back(proposed.toStdString());
        Filters.push_back(filter.toStdString());
        return FileName;
    }
    QString GetOpenFileName(QWidget*, const QString& caption, const QString& directory, const QString& filter) override
    {
        Captions.push_back(caption.toStdString());
        Proposals.push_back(directory.toStdString());
        Filters.push_back(filter.toStdString());
        return FileName;
    }
    QStringList GetOpenFileNames(QWidget*, const QString& caption, const QString& directory,
                                 const QString& filter) override
    {
        Captions.push_back(caption.toStdString());
        Proposals.push_back(directory.toStdString());
        Filters.push_back(filter.toStdString());
        return FileNames;
    }
    QString GetExistingDirectory(QWidget*, const QString& caption, const QString& directory) override
    {
        Captions.push_back(caption.toStdString());
        Proposals.push_back(directory.toStdString());
        return FileName;
    }
    int ExecPrintDialog(QPrinter*, QWidget*, const QString& title) override
    {
        Captions.push_back(title.toStdString());
        return PrintAccepted;
    }

    QMessageBox::StandardButton Answer = QMessageBox::Ok;
    QString FileName;
    QStringList FileNames;
    int PrintAccepted = 0;
    std::function<void()> OnMessage;
    std::vector<Asked> Messages;
    std::vector<std::string> Captions;
    std::vector<std::string> Proposals;
    std::vector<std::string> Filters;

private:
    TRV_GuiPrompt* m_Previous = nullptr;
};

// Runs the event loop until the condition holds or the bound has passed: the
// tests' one poll loop (test_support::Eventually, with its bound), the events
// handled between looks. The loop sleeps until an event comes or the poll
// time is up (a condition another thread changes without an event is seen
// within that time), so a waiting test leaves the CPU to what it waits for.
// 1 when the proposal is "<folder>/<base> <yyyy-MM-dd-HHmmss>.<extension>",
// the name a report save proposes.
inline bool IsProposedReportName(const std::string& proposal, const std::string& base, const std::string& extension)
{
    const QRegularExpression form(QString("/%1 \\d{4}-\\d{2}-\\d{2}-\\d{6}\\.%2$")
                                      .arg(QRegularExpression::escape(QString::fromStdString(base)),
                                           QRegularExpression::escape(QString::fromStdString(extension))));
    return form.match(QString::fromStdString(proposal)).hasMatch();
}

inline bool WaitUntil(const std::function<bool()>& condition, int milliseconds = test_support::kEventuallyBoundMs)
{
    return test_support::Eventually(condition, milliseconds, 10, [](int pollMs) {
        QTimer wake;
        wake.setSingleShot(true);
        wake.start(pollMs);
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    });
}

// Shows the window, waits for it to be on the screen and saves its picture
// as <build>/screenshots/<name>.png: taken from the X server when the run
// has one (xvfb-run), else rendered off-screen. Checks the picture's size,
// that it is not blank (a dialog shows many colours) and that no caption,
// label or closed box is cut (GuiTextFit.h).
inline void TakeScreenshot(QWidget* window, const char* name)
{
    window->show();
    ASSERT_TRUE(WaitUntil([&] { return window->windowHandle() && window->windowHandle()->isExposed(); }));
    QApplication::processEvents();
    QPixmap picture;
    if (QGuiApplication::platformName() == "xcb" && window->screen())
        picture = window->screen()->grabWindow(window->winId());
    if (picture.isNull())
        picture = window->grab();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.width(), window->width() * picture.devicePixelRatio());
    EXPECT_EQ(picture.height(), window->height() * picture.devicePixelRatio());
    QImage image = picture.toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    }
    EXPECT_GE(colours.size(), 8) << name << " looks blank";
    // A caption, label or closed box the window cuts at its size is a fault
    // a person sees.
    for (const std::string& cut : CutTexts(window))
        ADD_FAILURE() << name << " cuts " << cut;
    QString directory = QString::fromUtf8(HBK_GUI_SCREENSHOT_DIR);
    QDir().mkpath(directory);
    EXPECT_TRUE(image.save(directory + "/" + name + ".png", "PNG"));
}

// The room a closed combo box gives the text of the entry, as the style draws
// it: the edit field less the entry's icon and a pixel each side.
inline int ComboTextRoom(const QComboBox* box, int index)
{
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    option.iconSize = box->iconSize();
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    const int icon = box->itemIcon(index).isNull() ? 0 : box->iconSize().width() + 4;
    return field.width() - icon - 2;
}

// The entries a closed combo box would cut, with what each needs and has.
inline std::vector<std::string> CutComboEntries(const QComboBox* box)
{
    std::vector<std::string> cut;
    for (int i = 0; i < box->count(); ++i) {
        const int needed = box->fontMetrics().horizontalAdvance(box->itemText(i));
        const int room = ComboTextRoom(box, i);
        if (needed > room)
            cut.push_back(box->itemText(i).toStdString() + " (" + std::to_string(needed) + " > " +
                          std::to_string(room) + ")");
    }
    return cut;
}

// Whether the cell's text shows whole in its column: the text, the cell's
// margins and the icon within the column's width.
inline bool CellTextFits(const QTreeWidget* view, const QTreeWidgetItem* item, int column)
{
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const int iconWidth = view->iconSize().isValid() ? view->iconSize().width() : 16;
    const int icon = item->icon(column).isNull() ? 0 : iconWidth + 4;
    return QFontMetrics(item->font(column)).horizontalAdvance(item->text(column)) + 2 * margin + icon <=
           view->columnWidth(column);
}
