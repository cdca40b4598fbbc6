#pragma once

#include "platform/db/sqlcondition.h"

#include <QDate>
#include <QString>
#include <QVariantHash>
#include <optional>

class QObject;

namespace vexa::core {
class Session;
}

namespace vexa::platform {
class Dataset;
}

namespace vexa::accounts {

enum class DetailList;

/// The card a list row is opened from.
struct CardContext
{
    QString kodu;
    /// The card's module right (`Fcmodul`).
    QString fcmodul;
    /// The working date.
    QDate bugun;
};

/// What a list's button or double click asks of the form that owns the
/// row: the opener's name and its arguments (an OpenerCall's, the sending
/// card aside).
struct DetailOpening
{
    QString opener;
    bool lyeni = false;
    // Braced, as in OpenerCall, for designated initialisers.
    platform::SqlCondition csorgu{};
    QString cActivePage{};
    QVariantHash extras{};
};

/// The new row of `list` for the card; nothing for a list that has no new
/// rows (devices, contracted systems).
std::optional<DetailOpening> newDetailOpening(DetailList list, const CardContext &card);

/// The row at the cursor of `row` (the list's dataset); nothing when the
/// list is empty or the row has no document yet (a quotation, opportunity
/// or order numbered 0 or less).
std::optional<DetailOpening> openDetailOpening(DetailList list, const platform::Dataset &row, const CardContext &card);

/// Runs `opening` through its opener, `sender` (the card) as the sending form.
void runDetailOpening(core::Session &session, const DetailOpening &opening, QObject *sender);

/// The card of the related account of the relation row: its kind `ckp` and
/// its code `koduRl`.
DetailOpening relatedCardOpening(const QString &ckp, const QString &koduRl);

} // namespace vexa::accounts
