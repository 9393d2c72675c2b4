#include "TRV_HbkProduct.h"

namespace {

constexpr const char* kInvalidProduct = "Invalid Product Type";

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
    return IsValidProduct(productType) ? "Harbrook" : kInvalidProduct;
}

const char* TRV_HbkGetProductSName(uint32_t productType)
{
    return IsValidProduct(productType) ? "harbrook" : kInvalidProduct;
}

const char* TRV_HbkGetProductVName(uint32_t productType)
{
    return IsValidProduct(productType) ? "" : kInvalidProduct;
}

uint32_t TRV_HbkGetMaxNameLength(uint32_t)
{
    return 4096;
}

uint32_t TRV_GetFilesPerLevel(uint64_t files)
{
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
