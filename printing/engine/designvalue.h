#pragma once

#include <QString>

namespace vexa::printing {

/// What a design item gives: its text and whether it is a number, which the
/// engine right-aligns within the row's width.
struct DesignValue
{
    QString text;
    bool numeric = false;
};

} // namespace vexa::printing
