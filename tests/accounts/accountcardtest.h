#pragma once

#include "accounts/card/accountcards.h"
#include "accounts/card/accountsidelists.h"
#include "accounts/card/tfcarikart2.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "tests/core/sessiontest.h"

#include <QHash>
#include <QString>
#include <memory>

namespace vexa::testing {

/// A firm whose user "7" may add, change and delete accounts of every kind,
/// with the card's openers registered, and a few helpers to store cards and
/// drive the card.
class AccountCardTest : public SessionTest
{
protected:
    static constexpr int Evet = core::mesajSonucu::Evet;
    static constexpr int Hayir = 7;

    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        for (const char *module : {"M_CARI_KART", "M_CARI_KISILER", "M_PZR_KART"})
            grant(QLatin1String(module), {QStringLiteral("INS"), QStringLiteral("UPD"), QStringLiteral("DEL")});
        accounts::registerAccountCards(session().registry());
    }

    /// Stores a card with `fields` besides its code and name.
    void insertCard(const QString &kodu, const QString &firma, const QHash<QString, QVariant> &fields = {})
    {
        QStringList columns{QStringLiteral("KODU"), QStringLiteral("FIRMA")};
        platform::SqlParams params{{QStringLiteral("KODU"), kodu}, {QStringLiteral("FIRMA"), firma}};
        for (auto f = fields.cbegin(); f != fields.cend(); ++f) {
            columns << f.key();
            params.append({f.key(), f.value()});
        }
        QStringList placeholders;
        for (const QString &column : std::as_const(columns))
            placeholders << QLatin1Char(':') + column;
        session().DBConn.exec(QStringLiteral("INSERT INTO KART (%1) VALUES (%2)")
                                  .arg(columns.join(QLatin1String(", ")), placeholders.join(QLatin1String(", "))),
                              params);
    }

    void insertCode(const QString &group, const QString &code)
    {
        session().DBConn.exec(QStringLiteral("INSERT INTO OKOD (FALAN, OKOD, ACIKLAMA) VALUES (:F, :O, :O)"),
                              {{QStringLiteral("F"), group}, {QStringLiteral("O"), code}});
    }

    /// A card closed before it goes, so that it releases its lock as a user's does.
    struct ClosingCard
    {
        void operator()(accounts::Tfcarikart2 *card) const
        {
            card->close();
            delete card;
        }
    };
    using Card = std::unique_ptr<accounts::Tfcarikart2, ClosingCard>;

    Card open(const accounts::AccountCardOpening &opening) { return Card(accounts::carikart2Ac(session(), opening)); }

    /// A new card of `kind`, as the quick-create list opens it.
    Card openNew(const QString &kind = QStringLiteral("K")) { return open({.cCKP = kind, .lyeni = true}); }

    /// The card of `kodu` on its entry page, as a document shows its account.
    Card openOn(const QString &kodu, const QString &kind = QStringLiteral("K"))
    {
        return open({.cCKP = kind, .csorgu = platform::SqlCondition::equals(QStringLiteral("KODU"), kodu), .cActivePage = QStringLiteral("1")});
    }

    static void set(accounts::Tfcarikart2 &card, const QString &field, const QVariant &value)
    {
        card.dSet.fieldByName(field).setValue(value);
    }

    static void addQuestion(accounts::Tfcarikart2 &card, const QString &soruKod, const QString &varYok = QString())
    {
        platform::MemoryDataset &questions = card.sideLists().tmpKartSoru;
        questions.append();
        questions.fieldByName(QStringLiteral("SORUKOD")).setValue(soruKod);
        questions.fieldByName(QStringLiteral("VARYOK")).setValue(varYok);
        questions.post();
    }

    int cards(const QString &kodu)
    {
        return session().DBConn.scalar(QStringLiteral("SELECT COUNT(*) FROM KART WHERE KODU = :KODU"), {{QStringLiteral("KODU"), kodu}})
            .toInt();
    }

    int rowsOf(const QString &table, const QString &column, const QString &kodu)
    {
        return session().DBConn.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :KODU").arg(table, column),
                                       {{QStringLiteral("KODU"), kodu}})
            .toInt();
    }
};

} // namespace vexa::testing
