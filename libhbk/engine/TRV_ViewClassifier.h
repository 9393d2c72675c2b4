// TRV_ViewClassifier: what a progress window polls of any worker that
// classifies or filters a stored result (the result classifiers of
// TRV_CategoryClassifier, the size and duplicate filters): its status (10
// idle, 11 running, 1 completed, 0 failed, 17 canceled) and progress
// 0-100. Objects are owned by whoever made them; the getters may be called
// from any thread.
#pragma once

#include <cstdint>

class TRV_ViewClassifier {
public:
    virtual ~TRV_ViewClassifier() = default;
    virtual uint32_t GetProcessStatus() = 0;
    virtual uint32_t GetProgress() = 0;
    virtual void Destroy() = 0;
};
