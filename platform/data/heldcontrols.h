#pragma once

#include "platform/data/dataset.h"

namespace vexa::platform {

/// Holds a dataset's notifications back for a scope (disableControls()
/// and enableControls()), also when the scope is left by an exception.
/// A refusal inside the scope may already have released every level so
/// that the grids show again; the holder then has nothing left to give
/// back.
class HeldControls
{
public:
    explicit HeldControls(Dataset &dataset)
        : m_dataset(dataset)
    {
        m_dataset.disableControls();
    }
    ~HeldControls()
    {
        if (m_dataset.controlsDisabled())
            m_dataset.enableControls();
    }
    HeldControls(const HeldControls &) = delete;
    HeldControls &operator=(const HeldControls &) = delete;

private:
    Dataset &m_dataset;
};

} // namespace vexa::platform
