#pragma once

#include "core/registry/registry.h"
#include "framework/definitions/definitioncards.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "quality/personnel/tfpers.h"
#include "quality/qualitymodule.h"
#include "tests/core/sessiontest.h"

#include <QHash>
#include <memory>

namespace vexa::testing {

/// A firm with the cities ANKARA and İZMİR and a district of each (KIZILAY,
/// ALSANCAK), the firm's city ANKARA, the definition cards and the personnel
/// module registered, and
/// user "7" allowed to add, change and delete both kinds of person.
class PersonnelTest : public SessionTest
{
protected:
    static constexpr int Evet = core::mesajSonucu::Evet;
    static constexpr int Hayir = core::mesajSonucu::Hayir;

    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        for (const char *module : {"M_PERS_KART", "M_YPER_KART"})
            grant(QLatin1String(module), {QStringLiteral("INS"), QStringLiteral("UPD"), QStringLiteral("DEL")});
        framework::DefinitionCards cards;
        cards.registerInto(session().registry());
        quality::QualityModule module;
        module.registerInto(session().registry());
        setParameter(QStringLiteral("CAR_SEHIR"), QStringLiteral("ANKARA"));
        for (const char *sql : {"INSERT INTO SEHIR (SEHIR) VALUES ('ANKARA'), ('İZMİR')",
                                "INSERT INTO SEMT (SEMT, SEHIR) VALUES ('KIZILAY', 'ANKARA'), ('ALSANCAK', 'İZMİR')"})
            db().exec(QString::fromUtf8(sql));
    }

    void insertPerson(const QString &pkodu, const QString &adsoyad, const QHash<QString, QVariant> &fields = {})
    {
        QStringList columns{QStringLiteral("PKODU"), QStringLiteral("ADSOYAD")};
        platform::SqlParams params{{QStringLiteral("PKODU"), pkodu}, {QStringLiteral("ADSOYAD"), adsoyad}};
        for (auto f = fields.cbegin(); f != fields.cend(); ++f) {
            columns << f.key();
            params.append({f.key(), f.value()});
        }
        QStringList placeholders;
        for (const QString &column : std::as_const(columns))
            placeholders << QLatin1Char(':') + column;
        db().exec(QStringLiteral("INSERT INTO PERS (%1) VALUES (%2)")
                      .arg(columns.join(QLatin1String(", ")), placeholders.join(QLatin1String(", "))),
                  params);
    }

    QString stored(const QString &column, const QString &pkodu)
    {
        return session()
            .DBConn.scalar(QStringLiteral("SELECT %1 FROM PERS WHERE PKODU = :PKODU").arg(column), {{QStringLiteral("PKODU"), pkodu}})
            .toString();
    }

    /// A card closed before it goes, so that it releases its lock as a user's does.
    struct ClosingCard
    {
        void operator()(quality::Tfpers *card) const
        {
            card->close();
            delete card;
        }
    };
    using Card = std::unique_ptr<quality::Tfpers, ClosingCard>;

    Card open(const quality::PersonnelCardOpening &opening) { return Card(quality::persAc(session(), opening)); }

    /// The card of the kind on its entry page of `pkodu`.
    Card openOn(const QString &pkodu, const QString &kind = QStringLiteral("K"))
    {
        Card card = open({.cCKP = kind});
        if (!card || !card->qry().locate(QStringLiteral("PKODU"), pkodu) || !card->SayfaGec(card->TabSheet1, false))
            return nullptr;
        return card;
    }

    static platform::Field &field(const quality::Tfpers &card, const char *name)
    {
        return card.pers().fieldByName(QLatin1String(name));
    }
};

} // namespace vexa::testing
