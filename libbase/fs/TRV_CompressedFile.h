// Whether a file already holds compressed data, judged by its name: the
// extensions of the common archive and compressed-stream formats (zip, gz,
// tgz, bz2, tbz2, xz, txz, zst, lz, lzma, 7z, rar, cab, arj, z, jar),
// compared without regard to case.
// Compressing such a file again gains nothing; the classification actions
// copy it unchanged. A plain function; thread-safe.
#pragma once

// 1 when the path's name ends in one of the extensions above, else 0 (also
// for a null path).
int TRV_IsCompressedFile(const char* path);
