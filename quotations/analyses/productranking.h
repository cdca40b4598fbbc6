#pragma once

#include "framework/forms/liststatement.h"

#include <QDate>
#include <QString>

namespace vexa::quotations {

/// A mode of the product rankings (`cMod` "0", "1", "2"): its caption, the
/// note under the conditions (none for "0") and its list design.
struct RankingMode
{
    const char *code;
    const char *caption;
    const char *note;
    const char *listDesign;
};

/// The mode of `code`; nullptr for another code.
const RankingMode *rankingMode(const QString &code);

struct RankingConditions
{
    QDate dateFrom = {};
    QDate dateTo = {};
    QString stockGroup = {};
    /// "Müşteri Temsilcisi" (mode "0" only).
    QString representative = {};
    /// "Listelenecek Kayıt Sayısı", at least 1.
    int limit = 20;
};

/// The ranking of `mode`, at most `limit` rows, the limit and every value
/// bound: "0" the stock items by their quoted quantity (MIKTAR), largest
/// first; "1" the same over the delivered sales quotations, with USTOKKOD;
/// "2" the stock cards without a quotation line in the period (and group),
/// in code order.
framework::SqlStatement rankingStatement(const RankingMode &mode, const RankingConditions &conditions);

} // namespace vexa::quotations
