#pragma once

#include "ledger/posting/linkcards.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace vexa::core {
class Session;
}

namespace vexa::ledger {

/// What a lookup finds: the ledger account or the cost centre.
enum class LinkTarget { Account, CostCentre };

/// How a lookup reads the link rows of its module after the given code:
/// the card of its kind first, then the rows whose range holds the code,
/// then those of the card's group (Account, Bank, Stock); the rows of a VAT
/// rate (Vat); the module's last row (Module).
enum class LinkSearch { Account, Bank, Stock, Vat, Module };

struct LinkQuery
{
    LinkSearch search = LinkSearch::Module;
    LinkTarget target = LinkTarget::Account;
    /// MHENTEGRE.MODULKODU.
    QString module{};
    /// The account, bank or stock code.
    QString code{};
    /// What selects the card's columns: a document kind for a stock card
    /// ("Satış"); a bank card's follow the module.
    QString use{};
    int rate = 0;
    /// The record's own code, taken unchanged when it is not blank.
    QString given{};
};

/// The link codes of one posting run: the active rows of MHENTEGRE and the
/// cards they are looked up with, each read once, on the first lookup that
/// needs it, so that a run over thousands of records asks the database
/// once per module's rows and once per card. A run makes one, inside its
/// transaction; rows saved meanwhile count from the next run.
///
/// Where several rows match, the one of the lowest REFNO is taken, and for
/// a module's own row (LinkSearch::Module) the one of the highest.
class LinkLookups
{
public:
    explicit LinkLookups(core::Session &session);
    ~LinkLookups();
    LinkLookups(const LinkLookups &) = delete;
    LinkLookups &operator=(const LinkLookups &) = delete;

    /// The account or cost centre `query` asks for; empty when neither the
    /// given code, the card nor a link row has one.
    QString find(const LinkQuery &query);
    /// The title of the account `code` (KART.FIRMA), empty without a card.
    QString accountTitle(const QString &code);

    core::Session &session() const { return m_session; }

private:
    struct Row;
    using Card = QHash<QString, QString>;

    const QList<Row> &rowsOf(const QString &module);
    const Card &card(LinkCardKind kind, const QString &code);

    core::Session &m_session;
    std::optional<QHash<QString, QList<Row>>> m_rows;
    QHash<QString, Card> m_cards[3];
};

/// The lookups of the posting runs, by their record's kind.
QString CariMuhKoduAl(LinkLookups &lookups, const QString &module, const QString &accountCode, const QString &given);
QString CariMasrafKoduAl(LinkLookups &lookups, const QString &module, const QString &accountCode, const QString &given);
QString BankaMuhKoduAl(LinkLookups &lookups, const QString &module, const QString &bankCode, const QString &given);
QString BankaMasrafKoduAl(LinkLookups &lookups, const QString &module, const QString &bankCode, const QString &given);
/// `documentKind` is the invoice's FISTURU ("Alış", "Satış" …).
QString StokMuhKoduAl(LinkLookups &lookups, const QString &module, const QString &stockCode, const QString &documentKind,
                      const QString &given);
QString StokMasrafKoduAl(LinkLookups &lookups, const QString &module, const QString &stockCode, const QString &documentKind,
                         const QString &given);
QString KdvMuhKoduAl(LinkLookups &lookups, const QString &module, int rate, const QString &given);
QString KdvMasrafKoduAl(LinkLookups &lookups, const QString &module, int rate, const QString &given);
QString ModulMuhKoduAl(LinkLookups &lookups, const QString &module, const QString &given);
QString ModulMasrafKoduAl(LinkLookups &lookups, const QString &module, const QString &given);

} // namespace vexa::ledger
