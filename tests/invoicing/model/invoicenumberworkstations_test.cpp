// Four workstations save sales invoices at once, each numbered by the prefix
// typed into its number field or by a number typed whole (worker mode
// "invoices", tests/core/concurrencyworker.cpp).

#include "platform/db/query.h"
#include "tests/core/concurrentworkstations.h"
#include "tests/core/sessiontest.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using namespace vexa;
using namespace Qt::StringLiterals;

namespace {

/// Customer 120, screws in pieces at 18 % VAT, depot D1 and the period of
/// the workers' working date.
class InvoiceNumberWorkstations : public vexa::testing::SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        setParameter(u"KDV"_s, u"18"_s);
        setParameter(u"STK_DEPO"_s, u"D1"_s);
        db().exec(u"INSERT INTO KART (KODU, FIRMA, CISK, CISK2, CISK3, VALOR) VALUES ('120', 'Müşteri', 0, 0, 0, 30)"_s);
        db().exec(u"INSERT INTO STOK (STOKKOD, CINSI, BIRIM, KDV, SATFIYAT, SATPCNS, GIRFIYAT, GIRPCNS, MALPCNS, STOKTIPI) "
                  "VALUES ('VIDA', 'Vida', 'ADET', 18, 4, 'TL', 2, 'TL', 'TL', 'S')"_s);
        db().exec(u"INSERT INTO STOKBIRIM (STOKKOD, BIRIM, BCARPAN) VALUES ('VIDA', 'ADET', 1)"_s);
        db().exec(u"INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('D1', 'Merkez')"_s);
        db().exec(u"DELETE FROM DOVIZ"_s);
        db().exec(u"INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES ('TL', 'Türk Lirası')"_s);
    }

    const QStringList users{u"1"_s, u"2"_s, u"3"_s, u"4"_s};
};

// Every workstation is proposed "A-1" … for its invoices before any is
// stored; each save takes its number again under the numbering lock, so
// all 40 are stored under 40 numbers, each shown as saved. "B-1", typed
// whole on every workstation, is stored once and refused to the others.
TEST_P(InvoiceNumberWorkstations, FortyInvoicesOfOneTypedPrefixStoreFortyNumbers)
{
    constexpr int Count = 10;
    const QList<QStringList> results = vexa::testing::runWorkstations(firm().settings(), u"invoices"_s, Count, users);
    ASSERT_EQ(results.size(), users.size());

    QSet<QString> saved;
    int typedSaved = 0;
    QStringList refusals;
    const QRegularExpression line(u"^(\\S+) (saved|refused (.*))$"_s);
    for (const QStringList &lines : results) {
        ASSERT_EQ(lines.size(), Count + 1) << qPrintable(lines.join(u'\n'));
        for (const QString &text : lines) {
            const QRegularExpressionMatch m = line.match(text);
            ASSERT_TRUE(m.hasMatch()) << qPrintable(text);
            const bool ok = m.captured(2) == QLatin1String("saved");
            if (m.captured(1) == QLatin1String("B-1")) {
                typedSaved += ok ? 1 : 0;
                if (!ok)
                    refusals << m.captured(3);
            } else {
                EXPECT_TRUE(ok) << qPrintable(text);
                EXPECT_TRUE(m.captured(1).startsWith(u"A-"_s)) << qPrintable(text);
                saved.insert(m.captured(1));
            }
        }
    }
    EXPECT_EQ(saved.size(), users.size() * Count) << "each saved under a number of its own";
    EXPECT_EQ(typedSaved, 1);
    EXPECT_EQ(refusals, QStringList(users.size() - 1, u"Aynı evrak no mevcut"_s));

    QSet<QString> stored;
    platform::Query q(db(), u"SELECT EVRAKNO FROM STKFIS WHERE EVRAKNO LIKE 'A-%'"_s);
    q.exec();
    while (q.next())
        stored.insert(q.text(u"EVRAKNO"_s));
    EXPECT_EQ(stored, saved) << "the numbers shown are the numbers stored";
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM STKFIS"_s), users.size() * Count + 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM STKFIS WHERE EVRAKNO = 'B-1'"_s), 1);
}

VEXA_INSTANTIATE_BACKENDS(InvoiceNumberWorkstations);

} // namespace
