// Product identity, the fixed limits and name extraction from paths.
// Free functions; they take plain values and write into caller buffers.
#pragma once

#include <cstdint>

// Product type codes: 20 to 25 are valid, 23 to 25 are server products.
constexpr uint32_t TRV_HBK_PRODUCT_FIRST = 20;
constexpr uint32_t TRV_HBK_PRODUCT_LAST = 25;

int TRV_HbkIsServer(uint32_t productType);
const char* TRV_HbkGetProductName(uint32_t productType);
const char* TRV_HbkGetProductSName(uint32_t productType);
const char* TRV_HbkGetProductVName(uint32_t productType);

uint32_t TRV_HbkGetMaxNameLength(uint32_t any = 0);
uint32_t TRV_GetFilesPerLevel(uint64_t files);
