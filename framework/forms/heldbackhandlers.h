#pragma once

#include "platform/data/dataset.h"

namespace vexa::framework {

/// Holds a dataset's handlers (DatasetEvents) back for a scope, also when
/// the scope is left by an exception: what the program fills or restores
/// itself runs no form's handler.
class HeldBackHandlers
{
public:
    explicit HeldBackHandlers(platform::Dataset &dataset)
        : m_dataset(dataset)
        , m_saved(dataset.events())
    {
        dataset.events() = {};
    }
    ~HeldBackHandlers() { m_dataset.events() = m_saved; }
    HeldBackHandlers(const HeldBackHandlers &) = delete;
    HeldBackHandlers &operator=(const HeldBackHandlers &) = delete;

private:
    platform::Dataset &m_dataset;
    platform::DatasetEvents m_saved;
};

} // namespace vexa::framework
