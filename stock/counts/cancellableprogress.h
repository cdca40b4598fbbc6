#pragma once
// Stand-in until the framework's progress lands.
namespace vexa::stock {
class CancellableProgress
{
public:
    virtual ~CancellableProgress() = default;
    virtual void start(int total) = 0;
    virtual void step() = 0;
    virtual bool cancelled() const = 0;
};
} // namespace vexa::stock
