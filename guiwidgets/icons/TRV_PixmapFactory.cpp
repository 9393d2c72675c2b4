/*
 * Turns file names into icons and image files into thumbnails, answering from a cache where it
 * can. The icon calls go through NameKey, which settles names without an extension and report
 * files at once, and then through FindOrMake, which searches one cache and builds the icon on a
 * miss. Thumbnails take a path of their own with the same pattern. A hit or a new pixmap is
 * stamped with the current session, and that stamp is what keeps it from eviction until
 * InitSession moves the number on.
 */
#include "icons/TRV_PixmapFactory.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImageReader>
#include <QMimeDatabase>
#include <QStyle>
#include <QTextStream>

#include <cstdio>
#include <cstring>

#include "core/TRV_Reporter.h"
#include "core/TRV_Types.h"
#include "fs/TRV_Path.h"
#include "reportstore/TRV_HbkNames.h"
#include "text/TRV_String.h"

namespace {

// The icon theme the type icons come from when the desktop names none: the
// free theme the set-up installs.
constexpr const char* kFallbackIconTheme = "Adwaita";

// Extensions of files that carry an icon of their own.
int HasOwnIcon(const char* upperExtension)
{
    return strcmp(upperExtension, "DESKTOP") == 0 || strcmp(upperExtension, "ICO") == 0;
}

// The theme icon of a MIME type: its own icon, its generic icon, the plain
// file icon of the theme, the style's file icon.
QIcon MimeTypeIcon(const char* fileName)
{
    static QMimeDatabase database;
    // Matching by extension looks at the name alone, so the file is not opened and need not exist.
    QMimeType type = database.mimeTypeForFile(QString::fromUtf8(fileName), QMimeDatabase::MatchExtension);
    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(type.genericIconName());
    if (icon.isNull())
        icon = QIcon::fromTheme("application-x-generic");
    if (icon.isNull() && QApplication::style())
        icon = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    return icon;
}

// The icon a file names itself: the Icon key of a desktop entry (a path or a
// theme name), or an icon file's own image.
QIcon OwnFileIcon(const char* path, const char* upperExtension)
{
    QString file = QString::fromUtf8(path);
    if (strcmp(upperExtension, "ICO") == 0)
        return QIcon(file);
    QFile entry(file);
    if (!entry.open(QIODevice::ReadOnly | QIODevice::Text))
        return QIcon();
    QTextStream in(&entry);
    // Icon keys count only inside the [Desktop Entry] group; other groups, such as desktop
    // actions, can carry an Icon key of their own.
    bool inEntry = false;
    // A desktop entry is a few dozen lines; a runaway file stops the scan.
    for (int lines = 0; lines < 1000 && !in.atEnd(); ++lines) {
        QString line = in.readLine().trimmed();
        if (line.startsWith('[')) {
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        // Translated keys such as "Icon[de]=" do not match this prefix and are passed over.
        if (!inEntry || !line.startsWith("Icon="))
            continue;
        QString name = line.mid(5).trimmed();
        // An empty value ends the search with a null icon, which FindOrMake reports as 0.
        if (name.isEmpty())
            return QIcon();
        return QDir::isAbsolutePath(name) ? QIcon(name) : QIcon::fromTheme(name);
    }
    return QIcon();
}

}  // namespace

TRV_PixmapFactory::TRV_PixmapFactory(TRV_HbkConfig* config) : m_Config(config)
{
    // The fallback theme is a setting of the whole process, so a later factory finds it in place.
    // A fallback other than "hicolor" that is already set is kept.
    if (QIcon::fallbackThemeName().isEmpty() || QIcon::fallbackThemeName() == "hicolor")
        QIcon::setFallbackThemeName(kFallbackIconTheme);
    // These two images are members and enter no cache, so they cannot be evicted and their session
    // of -1 plays no part.
    m_SmallImage.SetImage(QImage(":/images/harbrook_16px.png"));
    m_LargeImage.SetImage(QImage(":/images/harbrook_32px.png"));
    SetObjectValid(1);
}

TRV_PixmapFactory::~TRV_PixmapFactory() = default;

int TRV_PixmapFactory::InitSession()
{
    ++m_Session;
    return 1;
}

int TRV_PixmapFactory::CreateFileTypeIconSmall(const char* fileName, TRV_Pixmap** out)
{
    return CreateFileTypePixmap(fileName, 16, "S", out);
}

int TRV_PixmapFactory::CreateFileIconSmall(const char* path, TRV_Pixmap** out)
{
    return CreateFilePixmap(path, 16, "S", out);
}

int TRV_PixmapFactory::CreateFileIconLarge(const char* path, TRV_Pixmap** out)
{
    return CreateFilePixmap(path, 32, "L", out);
}

int TRV_PixmapFactory::CreateThumbnailPixmap(const char* path, TRV_Pixmap** out)
{
    if (path && TRV_IsImagePreviewSupported(path))
        return CreatePreviewThumbnail(path, TRV_PIXMAP_THUMB_SIZE, out);
    return CreateFilePixmap(path, 32, "L", out);
}

// Looks the key up in the given cache and, on a miss, builds the icon, stores it and hands it out.
// With ownIcon set the path must be the full one, since the file itself is read; otherwise the
// file name is enough.
int TRV_PixmapFactory::FindOrMake(TRV_PixmapCache* cache, const char* key, const char* path, int ownIcon,
                                  unsigned long size, TRV_Pixmap** out)
{
    if (TRV_Pixmap* hit = cache->FindPixmap(key)) {
        // Renewing the stamp protects an old entry from the evictions that later additions of this
        // session cause.
        hit->SetSession(m_Session);
        *out = hit;
        return 1;
    }
    char extension[TRV_MAX_NAME];
    TRV_StrCopyToUpper(TRV_GetExtension(TRV_GetFileName(path)), extension, sizeof(extension));
    QIcon icon = ownIcon ? OwnFileIcon(path, extension) : MimeTypeIcon(TRV_GetFileName(path));
    if (icon.isNull())
        return 0;
    QImage image = icon.pixmap(QSize(static_cast<int>(size), static_cast<int>(size))).toImage();
    if (image.isNull())
        return 0;
    TRV_Pixmap* pixmap = new TRV_Pixmap(m_Session);
    pixmap->SetImage(image);
    // AddPixmap has already deleted the pixmap when it returns 0, so deleting it here as well
    // would free it twice.
    if (!cache->AddPixmap(static_cast<unsigned long>(m_Session), pixmap, key))
        return 0;
    *out = pixmap;
    return 1;
}

// For "docs/a.txt" with tag "S" the key becomes "TXT_S". The tag keeps the small and large icons
// of one type apart in the shared type cache.
int TRV_PixmapFactory::NameKey(const char* name, unsigned long size, const char* tag, std::string* upper,
                               std::string* key, TRV_Pixmap** out)
{
    const char* fileName = name ? TRV_GetFileName(name) : nullptr;
    const char* extension = fileName ? TRV_GetExtension(fileName) : nullptr;
    if (!out || !fileName || !*fileName || !extension || !*extension)
        return 0;
    char text[TRV_MAX_NAME];
    TRV_StrCopyToUpper(extension, text, sizeof(text));
    *upper = text;
    // Report files are answered from the members: size 16 gives the small image, every other size
    // the large one.
    if (*upper == "QRP") {
        *out = size == 16 ? &m_SmallImage : &m_LargeImage;
        return 1;
    }
    *key = *upper + "_" + (tag ? tag : "");
    return 2;
}

int TRV_PixmapFactory::CreateFileTypePixmap(const char* name, unsigned long size, const char* tag, TRV_Pixmap** out)
{
    std::string upper;
    std::string key;
    int found = NameKey(name, size, tag, &upper, &key, out);
    if (found != 2)
        return found;
    // Keyed by extension, one icon serves every file of the type, so the directory part is
    // dropped.
    return FindOrMake(&m_FileTypeCache, key.c_str(), TRV_GetFileName(name), 0, size, out);
}

int TRV_PixmapFactory::CreateFilePixmap(const char* name, unsigned long size, const char* tag, TRV_Pixmap** out)
{
    std::string upper;
    std::string key;
    int found = NameKey(name, size, tag, &upper, &key, out);
    if (found != 2)
        return found;
    // Two files of these types can show different icons, so they are cached by their name as given
    // instead of by extension, and in a separate cache.
    if (m_FileIcons && HasOwnIcon(upper.c_str()))
        return FindOrMake(&m_FileCache, name, name, 1, size, out);
    return FindOrMake(&m_FileTypeCache, key.c_str(), TRV_GetFileName(name), 0, size, out);
}

int TRV_PixmapFactory::CreatePreviewThumbnail(const char* path, unsigned long size, TRV_Pixmap** out)
{
    if (!out)
        return 0;
    *out = nullptr;
    if (!path || !*path) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_PixmapFactory::CreatePreviewThumbnail: invalid file name");
        return 0;
    }
    if (TRV_Pixmap* hit = m_ThumbnailCache.FindPixmap(path)) {
        hit->SetSession(m_Session);
        *out = hit;
        return 1;
    }
    QImageReader reader(QString::fromUtf8(path));
    QImage image = reader.read();
    if (image.isNull())
        return 0;
    int limit = static_cast<int>(size);
    // The longer side is brought to limit - 2 and the other follows in proportion: with a limit of
    // 96, a 400 x 200 image becomes 94 x 47. An image below the limit on both sides keeps its
    // size, and a square one is scaled by height.
    if (image.width() >= limit || image.height() >= limit) {
        image = image.width() > image.height()
                    ? image.scaledToWidth(limit - 2, Qt::SmoothTransformation)
                    : image.scaledToHeight(limit - 2, Qt::SmoothTransformation);
    }
    TRV_Pixmap* pixmap = new TRV_Pixmap(m_Session);
    pixmap->SetImage(image);
    if (!m_ThumbnailCache.AddPixmap(static_cast<unsigned long>(m_Session), pixmap, path))
        return 0;
    *out = pixmap;
    return 1;
}
