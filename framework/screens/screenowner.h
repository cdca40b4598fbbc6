#pragma once

namespace vexa::core {
class Session;
}

namespace vexa::framework {

/// What a form that owns screens built from designs tells the builder about
/// itself, where it differs from every other form: a quotation form's
/// amounts take the quotation decimals. A form without it gets the firm's
/// defaults.
class ScreenOwner
{
public:
    virtual ~ScreenOwner() = default;
    /// The decimals of the amount fields on the form's screens.
    virtual int amountDecimals(const core::Session &session) const = 0;
};

} // namespace vexa::framework
