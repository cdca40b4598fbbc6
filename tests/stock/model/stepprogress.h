#pragma once

#include "framework/progress/progress.h"

namespace vexa::testing {

/// A progress that cancels once it has moved `cancelAt` steps.
class StepProgress final : public framework::Progress
{
public:
    int cancelAt = -1;

protected:
    void poll() override
    {
        if (cancelAt >= 0 && done() >= cancelAt)
            cancel();
    }
};

} // namespace vexa::testing
