/*
 * Works out where saved files go: the table of report formats, the default directory and file
 * name, and the folder of the last save. A save chooser takes its start from TRV_GuiSaveStartPath
 * and reports its result to TRV_GuiRememberSaveFolder; the two share one static string that lasts
 * for the run.
 */
#include "common/TRV_GuiReportPath.h"

#include <QDateTime>
#include <QFileInfo>

#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "text/TRV_String.h"

namespace {

// The codes have gaps, so rows are found by searching, not by index: code 5 is the fourth row.
const tagTRV_GUI_SAVE_FORMAT kSaveFormats[] = {
    {0, "HTML Files (*.html)", "html", "HTML Report ...", ":/images/file_html_16px.png"},
    {1, "Text Files (*.txt)", "txt", "Text Report ...", ":/images/file_text_16px.png"},
    {2, "CSV Files (*.csv)", "csv", "CSV Report ...", ":/images/file_csv_16px.png"},
    {5, "XML Files (*.xml)", "xml", "XML Report ...", ":/images/file_xml_16px.png"},
    {6, "PDF Files (*.pdf)", "pdf", "PDF Report ...", ":/images/file_pdf_16px.png"},
    {16, "Excel Files (*.xlsx)", "xlsx", "Excel Report ...", ":/images/file_excel_16px.png"},
    {21, "JSON Files (*.json)", "json", "JSON Report ...", ":/images/file_json_16px.png"},
};

// The folder of the last save of this run; empty before the first.
QString& LastSaveFolder()
{
    static QString folder;
    return folder;
}

}  // namespace

const tagTRV_GUI_SAVE_FORMAT* TRV_GuiFindSaveFormat(uint32_t format)
{
    for (const tagTRV_GUI_SAVE_FORMAT& row : kSaveFormats) {
        if (row.Format == format)
            return &row;
    }
    return nullptr;
}

QString TRV_GuiDefaultDirectory()
{
    char directory[4096] = {};
    // The system disk is asked only when the user directory call returns 0, and "/" is used when
    // both do.
    if (!TRV_GetUserDir(directory, sizeof(directory)) && !TRV_GetSystemDisk(directory, sizeof(directory)))
        TRV_StrnCpy(directory, "/", sizeof(directory));
    QString base = QString::fromUtf8(directory);
    // The size test keeps a lone "/" from being cut to nothing.
    while (base.size() > 1 && base.endsWith('/'))
        base.chop(1);
    return base.isEmpty() ? QString("/") : base;
}

QString TRV_GuiDefaultReportPath(const char* title, const char* extension)
{
    const QString base = TRV_GuiDefaultDirectory();
    const QString stamp = QDateTime::currentDateTime().toString("yyyy-MM-dd-HHmmss");
    // The pattern supplies the slash, so a base of "/" is replaced by an empty string to avoid
    // "//". Passing all four texts in one arg() call keeps a "%1" inside a title from being
    // replaced.
    return QString("%1/%2 %3.%4")
        .arg(base == "/" ? QString() : base, QString::fromUtf8(title), stamp, QString::fromLatin1(extension));
}

QString TRV_GuiNormalizeChosenPath(const QString& chosen)
{
    if (chosen.isEmpty())
        return QString();
    char path[4096] = {};
    if (!TRV_NormalizePath(chosen.toUtf8().constData(), path, sizeof(path), 1))
        return QString();
    return QString::fromUtf8(path);
}

QString TRV_GuiSaveStartPath(const QString& proposed)
{
    const QString& last = LastSaveFolder();
    if (last.isEmpty())
        return proposed;
    const QString home = TRV_GuiDefaultDirectory();
    // The proposal names no file here, so the chooser opens on the folder itself.
    if (proposed.isEmpty() || proposed == home || proposed == home + "/")
        return last;
    const qsizetype slash = proposed.lastIndexOf('/');
    if (slash < 0)
        return last + "/" + proposed;
    const QString folder = slash == 0 ? QString("/") : proposed.left(slash);
    // Only files directly in the default directory move. With "/home/ann" as default and
    // "/srv/out" as last folder, "/home/ann/a.pdf" becomes "/srv/out/a.pdf", while
    // "/home/ann/sub/a.pdf" stays.
    if (folder != home)
        return proposed;
    return last + (last.endsWith('/') ? "" : "/") + proposed.mid(slash + 1);
}

void TRV_GuiRememberSaveFolder(const QString& chosen)
{
    if (chosen.isEmpty())
        return;
    const QString folder = QFileInfo(chosen).absolutePath();
    if (!folder.isEmpty())
        LastSaveFolder() = folder;
}
