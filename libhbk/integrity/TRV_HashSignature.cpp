#include "integrity/TRV_HashSignature.h"

#include "digest/TRV_Signature.h"

int TRV_HashBuildSignatureString(const tagTRV_HASH_SIGNATURE* signature, uint32_t signatureType, char* buffer,
                                 uint32_t length)
{
    if (!buffer || length == 0)
        return 1;
    buffer[0] = '\0';
    if (!signature || !signature->Signature)
        return 1;
    // A buffer too short keeps the whole bytes that fit.
    TRV_FormatSignature(signature->Signature, TRV_GetSignatureLength(signatureType), buffer, length);
    return 1;
}
