/*
 * The request is valid only if its ready event is.
 */
#include "net/TRV_HttpClientRequest.h"

TRV_HttpClientRequest::TRV_HttpClientRequest() : m_ReadyEvent(1, 0)
{
    SetObjectValid(m_ReadyEvent.IsObjectValid() ? 1 : 0);
}

TRV_HttpClientRequest::~TRV_HttpClientRequest() = default;
