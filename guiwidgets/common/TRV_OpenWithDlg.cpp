/*
 * Builds a chooser of installed programs for one file and turns the chosen one's command template
 * into a detached process. FindApplications scans the desktop entries, ReadDesktopFile parses
 * them, and the constructor lists the result; Accept or OtherProgram then stores the choice in
 * m_Chosen before closing the dialog. The caller reads that choice once the dialog has ended and
 * hands it to Launch, which gets the program and its arguments from BuildCommand. List rows refer
 * to m_Apps by index, so m_Apps must keep its order once the list is filled.
 */
#include "common/TRV_OpenWithDlg.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMimeDatabase>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTextStream>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

#include "common/TRV_GuiPrompt.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"

namespace {

// The type and the types it inherits.
QStringList TypeFamily(const QString& mimeType)
{
    QMimeDatabase database;
    const QMimeType type = database.mimeTypeForName(mimeType);
    // The name asked for stays in the family even when the database does not know it, so an entry
    // declaring exactly that name still matches. For text/x-csrc the ancestors add text/plain,
    // which lets plain text editors match a C file.
    QStringList family{mimeType};
    if (type.isValid())
        family += type.allAncestors();
    return family;
}

}  // namespace

TRV_OpenWithDlg::TRV_OpenWithDlg(QWidget* parent, const QString& path) : QDialog(parent), m_Path(path)
{
    setModal(true);
    setWindowTitle("Open With");
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QString("Choose the program to open %1 with:").arg(QFileInfo(path).fileName()), this);
    label->setWordWrap(true);
    layout->addWidget(label);
    m_List = new QListWidget(this);
    m_List->setIconSize(QSize(16, 16));
    layout->addWidget(m_List, 1);

    int matching = 0;
    const QString type = QMimeDatabase().mimeTypeForFile(path).name();
    m_Apps = FindApplications(type, &matching);
    for (size_t i = 0; i < m_Apps.size(); ++i) {
        // With 3 matching programs of 10 the gap goes in before index 3. When none or all of them
        // match, no gap is made.
        if (static_cast<int>(i) == matching && matching > 0) {
            auto* separator = new QListWidgetItem(m_List);
            separator->setFlags(Qt::NoItemFlags);
            separator->setSizeHint(QSize(1, 6));
        }
        auto* item = new QListWidgetItem(QIcon::fromTheme(m_Apps[i].Icon, QIcon(":/images/plugin_16px.png")),
                                         m_Apps[i].Name, m_List);
        // The gap shifts the rows below it, so a row number is no index into m_Apps; the item
        // carries the index itself. The gap carries none, which Accept takes as no selection.
        item->setData(Qt::UserRole, static_cast<int>(i));
    }
    // Row 0 is a program whenever the list has rows, since a gap needs a matching program above
    // it.
    if (m_List->count())
        m_List->setCurrentRow(0);

    auto* buttons = new QHBoxLayout();
    auto* other = new TRV_ToolButton(this, "Other Program ...", 110);
    auto* open = new TRV_ToolButton(this, "Open", 60);
    auto* cancel = new TRV_ToolButton(this, "Cancel", 60);
    buttons->addWidget(other);
    buttons->addStretch(1);
    buttons->addWidget(open);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(other, &QToolButton::clicked, this, &TRV_OpenWithDlg::OtherProgram);
    connect(open, &QToolButton::clicked, this, &TRV_OpenWithDlg::Accept);
    connect(cancel, &QToolButton::clicked, this, &QDialog::reject);
    connect(m_List, &QListWidget::itemDoubleClicked, this, &TRV_OpenWithDlg::Accept);
    resize(360, 380);
}

// Reads the file line by line, keeping keys of the main group only. An unreadable file leaves app
// untouched; otherwise app is reset first and may be partly filled even when the result is 0, so
// callers use it only after a 1.
int TRV_OpenWithDlg::ReadDesktopFile(const QString& file, tagTRV_DESKTOP_APP* app)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    QTextStream stream(&in);
    bool main = false;
    bool application = false;
    bool hidden = false;
    *app = tagTRV_DESKTOP_APP();
    while (!stream.atEnd()) {
        const QString line = stream.readLine().trimmed();
        // Other groups, such as those for an entry's extra actions, have a Name and Exec of their
        // own, which would overwrite the main ones.
        if (line.startsWith('[')) {
            main = line == "[Desktop Entry]";
            continue;
        }
        // Splits at the first equals sign, so "Exec=env A=1 app" keeps "env A=1 app" as its value.
        // Lines without a key before the sign are skipped.
        const int equals = line.indexOf('=');
        if (!main || line.startsWith('#') || equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        if (key == "Type")
            application = value == "Application";
        else if (key == "Name")
            app->Name = value;
        else if (key == "Icon")
            app->Icon = value;
        else if (key == "Exec")
            app->Exec = value;
        else if (key == "MimeType")
            app->MimeTypes = value.split(';', Qt::SkipEmptyParts);
        else if ((key == "NoDisplay" || key == "Hidden") && value == "true")
            hidden = true;
    }
    return application && !hidden && !app->Name.isEmpty() && !app->Exec.isEmpty() ? 1 : 0;
}

// Collects matching and other programs in two lists, sorts each by name and joins them. On return
// the first *matching elements are those that declare the type or an ancestor of it; matching may
// be null.
std::vector<tagTRV_DESKTOP_APP> TRV_OpenWithDlg::FindApplications(const QString& mimeType, int* matching)
{
    const QStringList family = TypeFamily(mimeType);
    std::vector<tagTRV_DESKTOP_APP> first;
    std::vector<tagTRV_DESKTOP_APP> rest;
    QSet<QString> seen;
    // The first directory holding an entry's name wins (the user's own
    // before the system's).
    for (const QString& root : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        QDirIterator it(root, {"*.desktop"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            // The path below the root identifies an entry, so kde/x.desktop under two roots is one
            // entry, while x.desktop and kde/x.desktop are two.
            const QString id = QDir(root).relativeFilePath(file);
            if (seen.contains(id))
                continue;
            // Marked as seen before it is read: a user's entry that is hidden or incomplete thus
            // also masks the system's entry of the same name.
            seen.insert(id);
            tagTRV_DESKTOP_APP app;
            if (!ReadDesktopFile(file, &app))
                continue;
            const bool declares = std::any_of(app.MimeTypes.begin(), app.MimeTypes.end(),
                                              [&](const QString& type) { return family.contains(type); });
            (declares ? first : rest).push_back(app);
        }
    }
    auto byName = [](const tagTRV_DESKTOP_APP& a, const tagTRV_DESKTOP_APP& b) {
        return QString::localeAwareCompare(a.Name, b.Name) < 0;
    };
    std::stable_sort(first.begin(), first.end(), byName);
    std::stable_sort(rest.begin(), rest.end(), byName);
    if (matching)
        *matching = static_cast<int>(first.size());
    // Appended after the count was taken; the other way round every program would count as
    // matching.
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
}

int TRV_OpenWithDlg::BuildCommand(const QString& exec, const QString& path, const QString& parameters,
                                  QString* program, QStringList* arguments)
{
    QStringList words = QProcess::splitCommand(exec);
    if (words.isEmpty())
        return 0;
    *program = words.takeFirst();
    arguments->clear();
    const QStringList extra = QProcess::splitCommand(parameters);
    bool named = false;
    for (const QString& word : words) {
        if (word == "%f" || word == "%F" || word == "%u" || word == "%U") {
            *arguments += extra;
            arguments->append(word.at(1).toLower() == 'u' ? QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) : path);
            named = true;
            continue;
        }
        // Other field codes (%i, %c, %k and the deprecated ones) carry
        // nothing here; "%%" is a percent sign.
        if (word.size() == 2 && word.at(0) == '%' && word.at(1) != '%')
            continue;
        QString plain = word;
        arguments->append(plain.replace("%%", "%"));
    }
    // A template such as "app --new" has no place for the file, so the parameters and the path go
    // to the end.
    if (!named) {
        *arguments += extra;
        arguments->append(path);
    }
    return 1;
}

// An empty template returns 0 without a report; a program that does not start is reported. With an
// empty directory the new process inherits the working directory of this one.
int TRV_OpenWithDlg::Launch(const tagTRV_DESKTOP_APP& app, const QString& path, const QString& parameters,
                            const QString& directory)
{
    QString program;
    QStringList arguments;
    if (!BuildCommand(app.Exec, path, parameters, &program, &arguments))
        return 0;
    if (!QProcess::startDetached(program, arguments, directory)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot open - %s: cannot start %s", path.toUtf8().constData(),
                   program.toUtf8().constData());
        return 0;
    }
    return 1;
}

void TRV_OpenWithDlg::Accept()
{
    QListWidgetItem* item = m_List->currentItem();
    const QVariant index = item ? item->data(Qt::UserRole) : QVariant();
    if (!index.isValid()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Select the program to open the file with.");
        return;
    }
    // Copied before accept ends the dialog, so GetChosen is filled by the time the caller's exec
    // returns.
    m_Chosen = m_Apps[static_cast<size_t>(index.toInt())];
    accept();
}

// Makes up an application entry for an executable picked from disk, so Launch handles it like a
// listed one. Cancelling the file dialog or picking a file that is not executable leaves the
// chooser open.
void TRV_OpenWithDlg::OtherProgram()
{
    const QString program = TRV_GuiPrompt::Current()->GetOpenFileName(this, "Open File With", "/usr/bin", "Programs (*)");
    if (program.isEmpty())
        return;
    if (!QFileInfo(program).isExecutable()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Message", "The selected file is not a program.");
        return;
    }
    m_Chosen = tagTRV_DESKTOP_APP();
    m_Chosen.Name = QFileInfo(program).fileName();
    // Quoted so that a blank in the program's path stays part of it (a
    // quote in it is written three times, as the splitting reads it).
    m_Chosen.Exec = "\"" + QString(program).replace("\"", "\"\"\"") + "\" %f";
    accept();
}
