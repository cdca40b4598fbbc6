#pragma once

#include "stock/counts/cancellableprogress.h"

namespace vexa::testing {

/// A progress that records its total and steps and cancels once it has
/// moved `cancelAt` steps.
class StepProgress final : public stock::CancellableProgress
{
public:
    void start(int total) override { this->total = total; }
    void step() override { ++steps; }
    bool cancelled() const override { return cancelAt >= 0 && steps >= cancelAt; }

    int total = 0;
    int steps = 0;
    int cancelAt = -1;
};

} // namespace vexa::testing
