#pragma once

#include "framework/forms/liststatement.h"

#include <QDate>
#include <QString>

namespace vexa::stock {

/// The kinds of movement the non-moving list may count.
enum class NonMovingKind { All, Sales, Purchases };

/// The conditions of "Hareket Görmeyen Stoklar Listesi". An empty text
/// adds nothing; each side of the stock code range counts alone.
struct NonMovingStockOptions
{
    /// The last day of the window; required.
    QDate reference;
    /// The window's length; the window runs from reference − days to
    /// reference, both days whole.
    int days = 90;
    NonMovingKind kind = NonMovingKind::All;
    QString stockFrom, stockTo;
    /// The card's SGRUP1, OK1, OK2, OK3.
    QString group, code1, code2, code3;
};

/// The longest window the list takes; more is set back to it.
constexpr int NonMovingMaxDays = 90000;

/// The FISTURU a kind counts, empty for all.
QString nonMovingKindName(NonMovingKind kind);

/// The cards under the card conditions without a movement line (of the
/// kind) in the window. `columnList` is the select list over STOK, as the
/// list design's checked layout gives it ("*" when empty). A line without
/// a stock code moves no card.
framework::SqlStatement nonMovingStockStatement(const NonMovingStockOptions &options, const QString &columnList);

/// The conditions of "Depo Bakiye Listesi (Müşteri)". An empty text adds
/// nothing; each side of a range counts alone.
struct CustomerDepotOptions
{
    QString depotFrom, depotTo;
    /// STOKHAR.STOKKOD, equal.
    QString stock;
    QString addressFrom, addressTo;
    QString accountFrom, accountTo;
    /// The card's SGRUP1: lines of a code without a card are left out.
    QString group;
};

/// Per depot, stock code and account (an empty code for lines without
/// one) of every movement line: DEPOKOD, STOKKOD, KODU, DEPOADI, CINSI,
/// USTOKKOD, FIRMA, GMIKTAR and CMIKTAR (Σ MIKTAR × BCARPAN in and out) and
/// BAKIYE, the groups whose balance is not zero, by depot and stock code.
framework::SqlStatement customerDepotStatement(const CustomerDepotOptions &options);

} // namespace vexa::stock
