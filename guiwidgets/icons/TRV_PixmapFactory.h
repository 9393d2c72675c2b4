// File icons for the GUI's file lists: the desktop icon theme's icon of a
// file's MIME type (by its extension, QMimeDatabase and QIcon::fromTheme with
// the generic type and a plain file icon as fallbacks), the icon a file
// carries itself (.desktop entries, .ico files), thumbnails of image files and
// the product's own image for native report files (.qrp), kept in three
// bounded caches so that a list of thousands of files asks the theme once per
// type. Each window that shows file icons creates its own factory. Every
// pixmap handed out belongs to the factory: callers use its image at once
// and never delete it; pixmaps handed out since the last InitSession stay
// valid. GUI thread only. Results: 1 with the pixmap in out, 0 with out
// untouched (files without an extension get no icon).
#pragma once

#include <cstdint>
#include <string>

#include "core/TRV_Object.h"
#include "icons/TRV_Pixmap.h"
#include "icons/TRV_PixmapCache.h"

class TRV_HbkConfig;

constexpr uint32_t TRV_PIXMAP_TYPE_CACHE_MAX = 1000;
constexpr uint32_t TRV_PIXMAP_FILE_CACHE_MAX = 500;
constexpr uint32_t TRV_PIXMAP_THUMB_CACHE_MAX = 100;
constexpr uint32_t TRV_PIXMAP_THUMB_SIZE = 96;

class TRV_PixmapFactory : public TRV_Object {
public:
    explicit TRV_PixmapFactory(TRV_HbkConfig* config);
    ~TRV_PixmapFactory() override;
    TRV_PixmapFactory(const TRV_PixmapFactory&) = delete;
    TRV_PixmapFactory& operator=(const TRV_PixmapFactory&) = delete;

    // A new session: pixmaps of older sessions may be evicted from now on. 1.
    int InitSession();
    int CreateFileTypeIconSmall(const char* fileName, TRV_Pixmap** out);
    int CreateFileIconSmall(const char* path, TRV_Pixmap** out);
    int CreateFileIconLarge(const char* path, TRV_Pixmap** out);
    // A 96-pixel thumbnail of a previewable image, else the file's large icon.
    int CreateThumbnailPixmap(const char* path, TRV_Pixmap** out);

    int GetSession() const { return m_Session; }
    TRV_PixmapCache* GetFileTypeCache() { return &m_FileTypeCache; }
    TRV_PixmapCache* GetFileCache() { return &m_FileCache; }
    TRV_PixmapCache* GetThumbnailCache() { return &m_ThumbnailCache; }

protected:
    int CreateFileTypePixmap(const char* name, unsigned long size, const char* tag, TRV_Pixmap** out);
    int CreateFilePixmap(const char* name, unsigned long size, const char* tag, TRV_Pixmap** out);
    int CreatePreviewThumbnail(const char* path, unsigned long size, TRV_Pixmap** out);

private:
    // The upper-cased extension and the type key of a name: 0 no icon (no
    // extension), 1 answered at once (a report file's product image in
    // out), 2 look the key up.
    int NameKey(const char* name, unsigned long size, const char* tag, std::string* upper, std::string* key,
                TRV_Pixmap** out);
    int FindOrMake(TRV_PixmapCache* cache, const char* key, const char* path, int ownIcon, unsigned long size,
                   TRV_Pixmap** out);

    TRV_PixmapCache m_FileTypeCache{TRV_PIXMAP_TYPE_CACHE_MAX};
    TRV_PixmapCache m_FileCache{TRV_PIXMAP_FILE_CACHE_MAX};
    TRV_PixmapCache m_ThumbnailCache{TRV_PIXMAP_THUMB_CACHE_MAX};
    int m_FileIcons = 1;
    int m_Session = 0;
    TRV_Pixmap m_SmallImage{-1};
    TRV_Pixmap m_LargeImage{-1};
    [[maybe_unused]] TRV_HbkConfig* m_Config;
};
