#pragma once

#include <QHash>
#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::edocuments {

/// The ledger account of an invoice line's item: the stock card's purchase
/// account `MUHKODUA` for the type code "1", its sales account `MUHKODUS`
/// for "8"; empty without the card or for another code.
QString stmuhkodual(core::Session &session, const QString &cStokKod, const QString &cTYPE);

/// The VAT account of a line's rate for the type code (`XMLKDV.HESAPKODU`);
/// empty without a row.
QString stmuhkodualkdv(core::Session &session, const QString &cTYPE, double nKdv);

/// The two accounts of the lines of one export file, each item and rate
/// looked up once.
class LineAccounts
{
public:
    LineAccounts(core::Session &session, const QString &type);

    QString item(const QString &stockCode);
    QString vat(double rate);

private:
    core::Session &m_session;
    QString m_type;
    QHash<QString, QString> m_items;
    QHash<double, QString> m_rates;
};

} // namespace vexa::edocuments
