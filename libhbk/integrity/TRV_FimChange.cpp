/*
 * Starts a change without id or type and fills its two text buffers by bounded copy, a null text
 * becoming an empty one.
 */
#include "integrity/TRV_FimChange.h"

#include "text/TRV_String.h"

// The type cannot start at 0, which is TRV_FIM_CHANGE_MISSING.
TRV_FimChange::TRV_FimChange() : m_Id(TRV_NO_ID), m_Type(TRV_NO_ID)
{
    m_FileName[0] = '\0';
    m_Description[0] = '\0';
}

TRV_FimChange::~TRV_FimChange() = default;

int TRV_FimChange::SetFileName(const char* name)
{
    return TRV_StrnCpy(m_FileName, name ? name : "", sizeof(m_FileName));
}

int TRV_FimChange::SetDescription(const char* description)
{
    return TRV_StrnCpy(m_Description, description ? description : "", sizeof(m_Description));
}
