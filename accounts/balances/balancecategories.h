#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <optional>

namespace vexa::accounts {

/// A collection category of an account (KART.TAHRENK): the one-character
/// code the user sets, the context menu's item and the mark the list shows.
struct BalanceCategory
{
    QString code;
    QString caption;
    /// None: no mark.
    std::optional<QColor> mark;
};

/// "1" "Yeşil", "2" "Kırmızı", "3" "Mavi", "4" "Gri", "6" "Sarı" and " "
/// without caption or mark, in the menu's order.
const QList<BalanceCategory> &balanceCategories();

/// The mark of a stored code; none for " ", an empty code and any other.
std::optional<QColor> categoryMark(const QString &code);

} // namespace vexa::accounts
