#pragma once

#include "core/rights/codelookup.h"

#include <QString>

#include <optional>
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
        /// The rows of the document's account (KODU), which a new code's
        /// card is offered with.
        Account,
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
/// Those of a waybill's lines: the currency, container, quality and
/// special codes, staff, depots, shelf, lot, project and plate of the
/// slip's, and the model and product codes (OKOD "BOYLER", "BRULOR").
std::span<const SlipCodeColumn> waybillCodeColumns();

/// The check of one typed code (KodKontrol, must exist): nothing for a
/// blank value, or "0" where that is none; a missing code is offered its
/// card, then refused (silent Abort) unless the column keeps it. `account`
/// is the document's, for the columns of its rows.
void checkSlipCode(core::Session &session, const SlipCodeColumn &column, const QString &value, const QString &stockCode,
                   const QString &account = {});

/// What a line column's "..." button lists: the table, its bound filter,
/// order and key; none for a column without a list. Items on expense and
/// income invoices (object code "0053") are service items only; depots and
/// shelves are the user's own where their rights are checked; projects the
/// open ones; units and lots those of the line's item, devices (TEKNIKT)
/// the slip's account's, colours their list; any other column of `columns`
/// (the document's code columns) the rows it is checked against.
std::optional<core::CodeLookup> slipLineLookup(core::Session &session, const QString &column, const QString &objectCode,
                                               const QString &stockCode, const QString &account,
                                               std::span<const SlipCodeColumn> columns = slipCodeColumns());

} // namespace vexa::invoicing
