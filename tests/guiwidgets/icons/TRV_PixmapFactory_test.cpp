// The icon factory: theme icons by type, own icons, thumbnails, the product
// image, and the three caches' eviction; the image record's angles.
#include <QImage>

#include "guiwidgets/GuiTest.h"
#include "support/TempDir.h"
#include "icons/TRV_ImageData.h"
#include "icons/TRV_PixmapCache.h"
#include "icons/TRV_PixmapFactory.h"

namespace {

// Saves a one-colour image and returns its path. QImage::save gets no format here, so it picks one
// from the suffix: the name alone decides between PNG, JPEG and ICO. A failed save is recorded,
// yet the path is still returned, since EXPECT_TRUE does not leave the function.
std::string WriteImageFile(const std::string& directory, const char* name, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    std::string path = directory + "/" + name;
    EXPECT_TRUE(image.save(QString::fromStdString(path)));
    return path;
}

}  // namespace

TEST(GuiPixmapFactory, TypeIconsComeFromTheThemeAndAreSharedPerTypeAndSize)
{
    TRV_PixmapFactory factory(nullptr);
    const char* names[] = {"notes.txt", "page.html", "photo.png", "archive.zip", "sheet.xlsx", "unknown.zzqq"};
    for (const char* name : names) {
        // Null again for each name, so a pointer kept from the previous name cannot pass the
        // checks below.
        TRV_Pixmap* pixmap = nullptr;
        ASSERT_EQ(factory.CreateFileTypeIconSmall(name, &pixmap), 1) << name;
        ASSERT_NE(pixmap, nullptr);
        EXPECT_FALSE(pixmap->GetImage().isNull()) << name;
        // An upper bound, not an exact size: an icon narrower than 16 pixels passes too.
        EXPECT_LE(pixmap->GetImage().width(), 16);
    }
    TRV_Pixmap* first = nullptr;
    TRV_Pixmap* second = nullptr;
    TRV_Pixmap* large = nullptr;
    ASSERT_EQ(factory.CreateFileTypeIconSmall("/a/a.txt", &first), 1);
    // Another directory, base name, letter case and entry point, yet the same pointer must come
    // back: small icons are shared by extension, with case ignored.
    ASSERT_EQ(factory.CreateFileIconSmall("/b/B.TXT", &second), 1);
    EXPECT_EQ(first, second);
    ASSERT_EQ(factory.CreateFileIconLarge("/b/B.TXT", &large), 1);
    EXPECT_NE(large, first);
    // The key is the extension in capitals plus _S or _L, so one type takes two entries and the
    // small icon does not replace the large one.
    EXPECT_NE(factory.GetFileTypeCache()->FindPixmap("TXT_S"), nullptr);
    EXPECT_EQ(factory.GetFileTypeCache()->FindPixmap("TXT_L"), large);
    EXPECT_EQ(large->GetImage().width(), 32);

    // No extension, no icon; out left alone.
    TRV_Pixmap* untouched = first;
    // The pointer is preset to a real icon, so a call that cleared it on failure would be noticed.
    // CreateThumbnailPixmap differs: it does null the pointer when an image cannot be read.
    EXPECT_EQ(factory.CreateFileIconSmall("/a/README", &untouched), 0);
    EXPECT_EQ(untouched, first);
    // A native report file gets the product image without a lookup.
    TRV_Pixmap* report = nullptr;
    ASSERT_EQ(factory.CreateFileIconSmall("/r/report.qrp", &report), 1);
    EXPECT_EQ(report->GetImage().size(), QSize(16, 16));
    // Session -1 sets the product image apart from icons cached by a new factory, which carry
    // session 0.
    EXPECT_EQ(report->GetSession(), -1);
    ASSERT_EQ(factory.CreateFileIconLarge("/r/report.QRP", &report), 1);
    EXPECT_EQ(report->GetImage().size(), QSize(32, 32));
}

TEST(GuiPixmapFactory, FilesWithTheirOwnIconGetItPerPath)
{
    TempDir temp;
    std::string one = WriteImageFile(temp.Path(), "one.ico", 16, 16);
    std::string two = WriteImageFile(temp.Path(), "two.ico", 16, 16);
    {
        // The inner block closes the stream, so the entry is on disk before the factory reads it.
        // Its Icon key holds the full path of one.ico.
        std::ofstream entry(temp.Path() + "/app.desktop");
        entry << "[Desktop Entry]\nName=App\nIcon=" << one << "\n";
    }
    TRV_PixmapFactory factory(nullptr);
    TRV_Pixmap* a = nullptr;
    TRV_Pixmap* b = nullptr;
    TRV_Pixmap* again = nullptr;
    TRV_Pixmap* desktop = nullptr;
    ASSERT_EQ(factory.CreateFileIconSmall(one.c_str(), &a), 1);
    ASSERT_EQ(factory.CreateFileIconSmall(two.c_str(), &b), 1);
    // Three calls, two entries: the files share an extension but are cached by path, and the
    // second request for one.ico is a hit.
    ASSERT_EQ(factory.CreateFileIconSmall(one.c_str(), &again), 1);
    EXPECT_NE(a, b);
    EXPECT_EQ(a, again);
    EXPECT_EQ(factory.GetFileCache()->Count(), 2u);
    ASSERT_EQ(factory.CreateFileIconSmall((temp.Path() + "/app.desktop").c_str(), &desktop), 1);
    // The entry's icon is one.ico, which is cached already, yet the count goes from 2 to 3: the
    // .desktop file gets an entry of its own.
    EXPECT_EQ(factory.GetFileCache()->Count(), 3u);
    // An own icon that cannot be read gives no icon.
    TRV_Pixmap* missing = nullptr;
    EXPECT_EQ(factory.CreateFileIconSmall((temp.Path() + "/gone.ico").c_str(), &missing), 0);
}

TEST(GuiPixmapFactory, ThumbnailsKeepSmallImagesAndScaleLargeOnes)
{
    TempDir temp;
    std::string small = WriteImageFile(temp.Path(), "small.png", 50, 40);
    std::string wide = WriteImageFile(temp.Path(), "wide.png", 300, 200);
    std::string tall = WriteImageFile(temp.Path(), "tall.jpg", 100, 400);
    TRV_PixmapFactory factory(nullptr);
    struct Case {
        const std::string* Path;
        QSize Size;
    };
    // The longer side is brought down to 94 and the other follows in proportion, rounded: 200 * 94
    // / 300 = 62.7 gives 63, and 100 * 94 / 400 = 23.5 gives 24. The 50 x 40 image fits already
    // and is not enlarged.
    const Case cases[] = {{&small, QSize(50, 40)}, {&wide, QSize(94, 63)}, {&tall, QSize(24, 94)}};
    for (const Case& c : cases) {
        TRV_Pixmap* pixmap = nullptr;
        ASSERT_EQ(factory.CreateThumbnailPixmap(c.Path->c_str(), &pixmap), 1) << *c.Path;
        EXPECT_EQ(pixmap->GetImage().size(), c.Size) << *c.Path;
    }
    EXPECT_EQ(factory.GetThumbnailCache()->Count(), 3u);
    // Not an image: the large file icon.
    TRV_Pixmap* icon = nullptr;
    ASSERT_EQ(factory.CreateThumbnailPixmap("/x/notes.txt", &icon), 1);
    EXPECT_EQ(icon->GetImage().width(), 32);
    // An unreadable image gives nothing.
    std::ofstream(temp.Path() + "/broken.png") << "not a picture";
    TRV_Pixmap* broken = icon;
    // The extension makes this an image, so a failed read does not fall back to the file icon as
    // notes.txt did, and the preset pointer is cleared.
    EXPECT_EQ(factory.CreateThumbnailPixmap((temp.Path() + "/broken.png").c_str(), &broken), 0);
    EXPECT_EQ(broken, nullptr);
}

TEST(GuiPixmapCache, EvictsTheOldestOfAnotherSessionOnePerAddition)
{
    for (uint32_t limit : {TRV_PIXMAP_TYPE_CACHE_MAX, TRV_PIXMAP_FILE_CACHE_MAX, TRV_PIXMAP_THUMB_CACHE_MAX}) {
        TRV_PixmapCache cache(limit);
        // Keys run from "0" to limit - 1 in the order of addition, so "0" is the oldest entry.
        for (uint32_t i = 0; i < limit; ++i)
            cache.AddPixmap(0, new TRV_Pixmap(0), std::to_string(i).c_str());
        ASSERT_EQ(cache.Count(), limit);
        // The same session grows past the limit: nothing of its own goes.
        cache.AddPixmap(0, new TRV_Pixmap(0), "same");
        EXPECT_EQ(cache.Count(), limit + 1);
        EXPECT_NE(cache.FindPixmap("0"), nullptr);
        // A new session evicts the oldest entry of session 0, one per call.
        cache.FindPixmap("0")->SetSession(1);  // used again in the new session
        // The cache holds limit + 1 entries here. With "0" restamped to session 1, "1" is the
        // oldest one left in session 0, so it makes room for "new". The count stays at limit + 1:
        // one addition removes one entry and does not trim back to the limit.
        cache.AddPixmap(1, new TRV_Pixmap(1), "new");
        EXPECT_EQ(cache.Count(), limit + 1);
        EXPECT_NE(cache.FindPixmap("0"), nullptr);
        EXPECT_EQ(cache.FindPixmap("1"), nullptr);
        EXPECT_NE(cache.FindPixmap("new"), nullptr);
    }
    // Every entry in the adding session: none evicted.
    TRV_PixmapCache cache(2);
    for (const char* key : {"a", "b", "c"})
        cache.AddPixmap(5, new TRV_Pixmap(5), key);
    // The limit is soft: a cache of 2 holds 3 when no entry belongs to another session.
    EXPECT_EQ(cache.Count(), 3u);
}

TEST(GuiPixmapFactory, SessionsStampHitsAndSpareThem)
{
    TRV_PixmapFactory factory(nullptr);
    TRV_Pixmap* pixmap = nullptr;
    ASSERT_EQ(factory.CreateFileTypeIconSmall("a.txt", &pixmap), 1);
    EXPECT_EQ(pixmap->GetSession(), 0);
    factory.InitSession();
    // b.txt hits the entry made for a.txt, and the hit raises its stamp from 0 to 1. That stamp
    // keeps an icon in use from being evicted by additions in session 1.
    ASSERT_EQ(factory.CreateFileTypeIconSmall("b.txt", &pixmap), 1);
    EXPECT_EQ(pixmap->GetSession(), 1);
}

TEST(GuiImageData, AnglesWrapAndInfoComesFromTheFile)
{
    TRV_ImageData data("/tmp//x.png/");
    // The path is normalised on construction: the doubled slash collapses and the trailing one
    // goes.
    EXPECT_STREQ(data.GetPath(), "/tmp/x.png");
    EXPECT_EQ(data.GetImageId(), 0xFFFFFFFFu);
    for (int i = 0; i < 4; ++i)
        data.AddAngle(90);
    // Four turns of 90 make 360, which must read as 0.
    EXPECT_EQ(data.GetRequiredAngle(), 0u);
    data.SubstractAngle(90);
    // The angle is unsigned, so 0 - 90 has to wrap within the circle to 270 and not underflow to a
    // huge number.
    EXPECT_EQ(data.GetRequiredAngle(), 270u);
    EXPECT_EQ(data.UpdateImageInfo(), 0);

    TempDir temp;
    std::string path = WriteImageFile(temp.Path(), "p.png", 10, 10);
    TRV_ImageData real(path.c_str());
    ASSERT_EQ(real.UpdateImageInfo(), 1);
    EXPECT_EQ(real.GetFileSize(), std::filesystem::file_size(path));
    EXPECT_NE(real.GetLastModified()[0], '\0');
    TRV_ImageData copy = real;
    // Compared by content: the copy must carry the same modification text, wherever it is stored.
    EXPECT_STREQ(copy.GetLastModified(), real.GetLastModified());
}
