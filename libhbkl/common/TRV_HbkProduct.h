// Product identity, the fixed limits and name extraction from paths.
// Free functions; they take plain values and write into caller buffers.
// Thread-safe.
#pragma once

#include <cstdint>

// Product type codes: 20 to 25 are valid, 23 to 25 are server products.
constexpr uint32_t TRV_HBK_PRODUCT_FIRST = 20;
constexpr uint32_t TRV_HBK_PRODUCT_LAST = 25;
// The desktop products are 20 to 22, the servers 23 and 24; 25 is the
// text-extraction service, installed and run as a product of its own.
constexpr uint32_t TRV_HBK_PRODUCT_TEXT_SERVICE = 25;

int TRV_HbkIsServer(uint32_t productType);
// The display name ("Harbrook"; "Harbrook Text Extraction Service" for the
// text-extraction service) and the short name, the base name of the
// product's configuration files ("harbrook"; "textsvchost" for the
// text-extraction service). "Invalid Product Type" outside 20 to 25.
const char* TRV_HbkGetProductName(uint32_t productType);
const char* TRV_HbkGetProductSName(uint32_t productType);
const char* TRV_HbkGetProductVName(uint32_t productType);
// The product-variant suffix of package and update-list names: "" for 20,
// the type number ("21" ... "25") for the other products.
const char* TRV_HbkGetProductPVName(uint32_t productType);

uint32_t TRV_HbkGetMaxNameLength(uint32_t any = 0);
uint32_t TRV_GetFilesPerLevel(uint64_t files);

// Name extraction. A length counts the terminator. The name forms give 1,
// or 0 for a missing input; a name longer than the buffer is cut (the cut
// text is written) and gives 0.

// The last component of a path, trailing '/' ignored: "/a/b/" -> "b". 0 for
// a null or empty path or one made only of separators ("/"). At most
// TRV_MAX_PATH characters of the path are looked at.
int TRV_HbkGetDirNameOnly(const char* path, char* buffer, uint32_t length);

// The name up to its first '.' that is not its first character:
// "a.tar.gz" -> "a", ".profile" -> ".profile", ".a.b" -> ".a", "a" -> "a".
int TRV_HbkGetFileNameOnly(const char* name, char* buffer, uint32_t length);

// The file name part of a path up to its first '.': "/d/a.tar.gz" -> "a",
// "/d/.profile" -> "" (the whole name when it has no dot).
int TRV_HbkExtractName(const char* path, char* buffer, uint32_t length);

// The top directory of a path, used to group results: a disk root gives
// the path itself; otherwise the disk name (the mount point, "" for "/")
// followed by at most levels components of the rest of the path, each
// after one '/': with levels 2, "/a/b/c/f" gives "/a/b" and
// "/mnt/usb/x/y/z" on the disk "/mnt/usb" gives "/mnt/usb/x/y". Where
// that would leave the empty text (levels 0 on "/") the result is "/".
// 0 with an empty buffer for a relative path or when the result does not
// fit (a path is never cut).
int TRV_HbkGetTopDirName(const char* path, uint32_t levels, char* buffer, uint32_t length);
