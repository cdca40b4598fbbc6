#pragma once

#include <QString>

#include <span>

namespace vexa::core {
class Session;
}

namespace vexa::invoicing {

/// What a code column of a slip's lines is checked against.
struct SlipCodeColumn
{
    enum class Filter {
        None,
        /// OKOD rows of the group `group`.
        Group,
        /// The line's item (STOKKOD).
        Item,
    };
    /// How a code the table lacks ends.
    enum class Missing {
        /// Its card offered, the value refused.
        Refuse,
        /// Its card offered, the value kept.
        Offer,
    };

    QString column;
    QString table;
    QString key;
    Filter filter = Filter::None;
    QString group = {};
    Missing missing = Missing::Refuse;
    /// "0" stands for none and is not checked.
    bool zeroIsNone = false;
};

/// The line columns whose codes are checked as they are typed, besides the
/// item and its unit.
std::span<const SlipCodeColumn> slipCodeColumns();

/// The check of one typed code (KodKontrol, must exist): nothing for a
/// blank value, or "0" where that is none; a missing code is offered its
/// card, then refused (silent Abort) unless the column keeps it.
void checkSlipCode(core::Session &session, const SlipCodeColumn &column, const QString &value, const QString &stockCode);

} // namespace vexa::invoicing
