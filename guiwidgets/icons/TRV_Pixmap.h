// One image handed out by the icon factory, stamped with the session of its
// last use (the caches spare the current session when they evict). Owned by
// the factory's caches; callers only read its image.
#pragma once

#include <QImage>

#include "core/TRV_Object.h"

class TRV_Pixmap : public TRV_Object {
public:
    explicit TRV_Pixmap(int session) : m_Session(session) { SetObjectValid(1); }

    int GetSession() const { return m_Session; }
    void SetSession(int session) { m_Session = session; }
    const QImage& GetImage() const { return m_Image; }
    void SetImage(const QImage& image) { m_Image = image; }

private:
    int m_Session;
    QImage m_Image;
};
