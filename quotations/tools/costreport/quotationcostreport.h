#pragma once

#include "framework/forms/liststatement.h"

#include <QDate>
#include <QList>
#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::quotations {

/// An entry of "Teklif Durum": its text and the header's flag that must be
/// "E" (none for "Tamamı").
struct QuotationCostState
{
    QString text;
    QString flag;
};

/// The entries in their order: "Tamamı", "Takipte", "Vazgeçildi", "Rakip
/// Sattı", "Kabul Edildi", "Eş Teklif".
const QList<QuotationCostState> &quotationCostStates();

/// The conditions of the report.
struct QuotationCostOptions
{
    /// The period of the lines' dates, both days whole.
    QDate from;
    QDate to;
    /// The account, when given.
    QString account;
    /// The flag of the state entry chosen (QuotationCostState::flag); empty
    /// for every quotation.
    QString stateFlag;
    /// The report currency.
    QString currency;
};

/// The report's one grouped statement, every value bound: per sales
/// quotation ("Verilen") with a line of its own (no package component)
/// dated in the period, its header columns and account name, its four
/// header totals converted from the local currency to the report currency
/// at its date, and over its lines, each converted at the line's date by
/// paracevir: the net amounts (NETTUTAR), the stock card's purchase price
/// times quantity and factor (GIRFIYAT; nothing for a line without a card),
/// its expense share (ALISMASRAF), their sum ALISNET, then KAR, KARY and
/// KARNORM; in quotation order.
framework::SqlStatement quotationCostStatement(core::Session &session, const QuotationCostOptions &options);

} // namespace vexa::quotations
