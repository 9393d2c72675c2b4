/*
 * Maps product numbers to fixed names, picks a number by the count of files, and cuts names out of
 * paths into caller buffers. The name functions give pointers to constant text. The path functions
 * empty a usable buffer before they examine the path, so an early failure leaves an empty string.
 */
#include "common/TRV_HbkProduct.h"

#include <cstring>
#include <string>

#include "core/TRV_Types.h"
#include "fs/TRV_Path.h"
#include "text/TRV_String.h"

namespace {

constexpr const char* kInvalidProduct = "Invalid Product Type";

// Also guards the index in TRV_HbkGetProductPVName, so widening the range needs more entries in
// its table.
bool IsValidProduct(uint32_t type)
{
    return type >= TRV_HBK_PRODUCT_FIRST && type <= TRV_HBK_PRODUCT_LAST;
}

}  // namespace

int TRV_HbkIsServer(uint32_t productType)
{
    return productType >= 23 && productType <= 25 ? 1 : 0;
}

const char* TRV_HbkGetProductName(uint32_t productType)
{
    // Tested before the range, so this product gets its own name wherever its number lies.
    if (productType == TRV_HBK_PRODUCT_TEXT_SERVICE)
        return "Harbrook Text Extraction Service";
    return IsValidProduct(productType) ? "Harbrook" : kInvalidProduct;
}

const char* TRV_HbkGetProductSName(uint32_t productType)
{
    if (productType == TRV_HBK_PRODUCT_TEXT_SERVICE)
        return "textsvchost";
    return IsValidProduct(productType) ? "harbrook" : kInvalidProduct;
}

const char* TRV_HbkGetProductVName(uint32_t productType)
{
    return IsValidProduct(productType) ? "" : kInvalidProduct;
}

const char* TRV_HbkGetProductPVName(uint32_t productType)
{
    static const char* const kVariants[] = {"", "21", "22", "23", "24", "25"};
    return IsValidProduct(productType) ? kVariants[productType - TRV_HBK_PRODUCT_FIRST] : kInvalidProduct;
}

uint32_t TRV_HbkGetMaxNameLength(uint32_t)
{
    return 4096;
}

uint32_t TRV_GetFilesPerLevel(uint64_t files)
{
    // Each bound belongs to the next band: 4999 files give 1000000, but 5000 give 500.
    if (files < 5000)
        return 1000000;
    if (files < 10000)
        return 500;
    if (files < 50000)
        return 200;
    if (files < 100000)
        return 100;
    if (files < 500000)
        return 50;
    if (files < 1000000)
        return 20;
    return 10;
}

namespace {

// Writes text[0, count) as a bounded, terminated copy; 1 when it fitted.
int CopyPart(const char* text, size_t count, char* buffer, uint32_t length)
{
    if (!buffer || length == 0)
        return 0;
    // One byte is kept for the terminator: 5 characters into a length of 5 leave 4 and the result
    // 0.
    size_t copied = count < length ? count : length - 1;
    memcpy(buffer, text, copied);
    buffer[copied] = '\0';
    return copied == count ? 1 : 0;
}

}  // namespace

int TRV_HbkGetDirNameOnly(const char* path, char* buffer, uint32_t length)
{
    if (buffer && length > 0)
        buffer[0] = '\0';
    if (!path || !*path)
        return 0;
    size_t end = strnlen(path, TRV_MAX_PATH);
    // Trailing slashes are dropped first, so "/a/b//" gives "b"; a path of slashes alone has no
    // name and gives 0.
    while (end > 0 && path[end - 1] == '/')
        --end;
    if (end == 0)
        return 0;
    size_t start = end;
    while (start > 0 && path[start - 1] != '/')
        --start;
    return CopyPart(path + start, end - start, buffer, length);
}

int TRV_HbkGetFileNameOnly(const char* name, char* buffer, uint32_t length)
{
    if (buffer && length > 0)
        buffer[0] = '\0';
    if (!name)
        return 0;
    // The search starts at the second character, so a leading dot stays part of the name:
    // ".bashrc" is kept whole and "a.tar.gz" gives "a". An empty name has no second character to
    // start from.
    const char* dot = *name ? strchr(name + 1, '.') : nullptr;
    return CopyPart(name, dot ? static_cast<size_t>(dot - name) : strlen(name), buffer, length);
}

int TRV_HbkExtractName(const char* path, char* buffer, uint32_t length)
{
    if (buffer && length > 0)
        buffer[0] = '\0';
    const char* name = TRV_GetFileName(path);
    if (!name)
        return 0;
    // Here a leading dot does end the name, so ".profile" gives an empty text with result 1.
    return CopyPart(name, strcspn(name, "."), buffer, length);
}

int TRV_HbkGetTopDirName(const char* path, uint32_t levels, char* buffer, uint32_t length)
{
    if (!buffer || length == 0)
        return 0;
    buffer[0] = '\0';
    if (!path || !*path)
        return 0;
    if (TRV_IsDiskRoot(path)) {
        if (TRV_StrnCpy(buffer, path, length))
            return 1;
        // Takes back a cut root, so that 0 comes with an empty buffer.
        buffer[0] = '\0';
        return 0;
    }

    char disk[TRV_MAX_PATH];
    uint32_t position = 0;
    if (!TRV_GetDiskName(path, disk, sizeof(disk), &position))
        return 0;
    std::string top = disk;
    char component[TRV_MAX_PATH];
    for (uint32_t level = 0; level < levels; ++level) {
        // Goes on behind the disk part, where position was left. With "/" as that part, components
        // a and b and two levels give "/a/b"; a path with fewer components simply ends early and
        // still succeeds.
        if (!TRV_GetToken2(path, &position, component, sizeof(component), '/'))
            break;
        if (top.empty() || top.back() != '/')
            top += '/';
        top += component;
    }
    if (top.empty())
        top.push_back('/');
    if (top.size() >= length)
        return 0;
    memcpy(buffer, top.c_str(), top.size() + 1);
    return 1;
}
