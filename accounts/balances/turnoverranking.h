#pragma once

#include "framework/forms/liststatement.h"

#include <QDate>
#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::accounts {

/// How many accounts the ranking lists when its count is empty or 0.
constexpr int DefaultRankingSize = 20;

/// The conditions of the customer turnover ranking. An empty text and an
/// invalid date add nothing; each side of the date range counts alone.
struct TurnoverOptions
{
    /// "İlk … müşteri"; 0 or less: DefaultRankingSize.
    int count = 0;
    /// STKFIS.FISTURU: "Satış" or "Alış".
    QString documentType = QStringLiteral("Satış");
    /// STKFIS.TARIH, whole days.
    QDate from;
    QDate to;
    /// The card's BOLGEKOD, SEHIR, SEMT, CKP and GRKOD.
    QString region;
    QString city;
    QString district;
    QString kind;
    QString group;
    /// The document's representative STKFIS.PKODU.
    QString representative;
};

/// The count "Edtop" holds: its digits, 0 for an empty text.
int rankingSize(const QString &text);

/// The ranking ("Müşteri Ciro Sıralamsı"): the documents of the type and
/// conditions, each with its account's card where it has one, grouped per
/// account (KODU, FIRMA, SEHIR, SEMT, BOLGEKOD) with GENTOP the sum of the
/// documents' grand totals; largest first, ties by KODU, at most the
/// count (a bound LIMIT). A document whose card the user's authorisation
/// codes hide is left out; one without a card counts.
framework::SqlStatement turnoverRankingStatement(core::Session &session, const TurnoverOptions &options);

} // namespace vexa::accounts
