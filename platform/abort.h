#pragma once

#include <exception>

namespace vexa::platform {

/// The silent abort: a failed check that has already told the user (or needs
/// no words) cancels the surrounding event or save. The event dispatcher
/// catches it and shows nothing.
class Abort : public std::exception
{
public:
    const char *what() const noexcept override { return "Abort"; }
};

} // namespace vexa::platform
