// Root of every class of the system: a virtual destructor, Destroy, and the
// validity word that a constructor sets to 1 as its last step. Callers that
// create an object that can fail test IsObjectValid() and delete it on 0.
#pragma once

#include <cstdint>

class TRV_Object {
public:
    TRV_Object() = default;
    TRV_Object(const TRV_Object&) = default;
    TRV_Object& operator=(const TRV_Object&) = default;
    virtual ~TRV_Object();
    virtual void Destroy() { delete this; }

    uint32_t IsObjectValid() const { return m_Valid; }

protected:
    void SetObjectValid(uint32_t valid) { m_Valid = valid; }

    uint32_t m_Valid = 0;
};
