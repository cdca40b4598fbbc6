#pragma once

#include "core/history/recordhistory.h"
#include "core/registry/registry.h"
#include "documents/documentsmodule.h"
#include "documents/revisions/quotationform.h"
#include "platform/db/query.h"
#include "quotations/quotationsmodule.h"
#include "tests/documents/copiertest.h"

#include <QObject>

namespace vexa::testing {

/// A quotation form as the revision swap sees it: its revision kept with
/// the record history, its refreshes counted.
class QuotationStandIn final : public QObject, public documents::QuotationForm
{
public:
    QuotationStandIn(core::Session &session, double fisno)
        : m_session(session)
        , m_fisno(fisno)
    {
    }
    bool isEditing() const override { return editing; }
    void RevizeOlarakKaydet() override
    {
        core::KayitLogla(m_session, QStringLiteral("TEKLIF"), platform::SqlCondition::equals(QStringLiteral("FISNO"), m_fisno), {},
                         QStringLiteral("R"), 0);
    }
    void refreshHeader() override { ++refreshes; }

    bool editing = false;
    int refreshes = 0;

private:
    core::Session &m_session;
    double m_fisno;
};

/// The documents and quotations modules in the session's registry (a
/// revision's note is the quotation's own), and quotation 10 of C1
/// ("Birinci Firma", delivered to DEPO "Merkez Depo") with a package line 1 of PK (its
/// component line 2 of A) and a plain line 3 of B; PK is 2 of A (share
/// 0.25) and 1 of B (0.75). The quotation's lines follow it into its
/// history.
class QuotationHistoryTest : public CopierTest
{
protected:
    void SetUp() override
    {
        CopierTest::SetUp();
        if (IsSkipped())
            return;
        documents::DocumentsModule().registerInto(session().registry());
        quotations::QuotationsModule().registerInto(session().registry());
        // A revision's copy is a new given quotation.
        grant(QStringLiteral("M_TEKLIF"), {QStringLiteral("INS")});
        conn().exec(QStringLiteral("UPDATE KART SET FIRMA = 'Birinci Firma' WHERE KODU = 'C1'"));
        conn().exec(QStringLiteral("UPDATE KART SET FIRMA = 'İkinci Firma' WHERE KODU = 'C2'"));
        insert(QStringLiteral("OKOD"), {{"FALAN", "TESLIMYER"}, {"OKOD", "DEPO"}, {"ACIKLAMA", "Merkez Depo"}});
        insert(QStringLiteral("STOK"), {{"STOKKOD", "PK"}, {"STOKTIPI", "P"}, {"CINSI", "Paket"}});
        insert(QStringLiteral("STOK"), {{"STOKKOD", "A"}, {"STOKTIPI", "H"}, {"CINSI", "Kart A"}});
        insert(QStringLiteral("STOK"), {{"STOKKOD", "B"}, {"STOKTIPI", "H"}, {"CINSI", "Kart B"}});
        insert(QStringLiteral("STOKPAKET"), {{"STOKKOD", "PK"}, {"ALTSTOKKOD", "A"}, {"MIKTAR", 2.0}, {"ORAN", 0.25}});
        insert(QStringLiteral("STOKPAKET"), {{"STOKKOD", "PK"}, {"ALTSTOKKOD", "B"}, {"MIKTAR", 1.0}, {"ORAN", 0.75}});
        insert(QStringLiteral("TEKLIF"), {{"FISNO", 10.0}, {"KODU", "C1"}, {"FISTURU", "Verilen"}, {"EVRAKNO", "T-1"},
                                          {"ACIKLAMA", "İlk hali"}, {"TESLIMYER", "DEPO"}, {"REVACIK", "Fiyat değişti"},
                                          {"GENTOP", 400.0}});
        line(1, "PK", 1);
        line(2, "A", 2, 1);
        line(3, "B", 1);
    }

    void line(double refno, const char *stock, double miktar, double refnok = 0)
    {
        insert(QStringLiteral("TEKHAR"), {{"REFNO", refno}, {"FISNO", 10.0}, {"REFNOK", refnok}, {"STOKKOD", stock},
                                          {"MIKTAR", miktar}, {"FIYAT", 100.0}, {"TUTAR", miktar * 100}, {"DOVKOD", "TL"}});
    }

    /// Keeps the quotation as it stands as a revision, returning its LOGREFNO.
    double keepRevision()
    {
        EXPECT_TRUE(core::KayitLogla(session(), QStringLiteral("TEKLIF"), platform::SqlCondition::equals(QStringLiteral("FISNO"), 10.0),
                                     {}, QStringLiteral("R"), 0));
        return conn().scalar(QStringLiteral("SELECT MAX(LOGREFNO) FROM TEKLIF_LOG")).toDouble();
    }

    /// Rows of a statement, each its columns' texts joined by " " (NULL "-").
    QStringList rows(const QString &sql)
    {
        QStringList out;
        platform::Query q(conn(), sql);
        q.exec();
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.fieldCount(); ++i)
                cells << (q.value(i).isNull() ? QStringLiteral("-") : q.value(i).toString());
            out << cells.join(QLatin1Char(' '));
        }
        return out;
    }

    /// The quotation's lines as "STOKKOD MIKTAR kind", in key order.
    QStringList quotationLines()
    {
        return rows(QStringLiteral("SELECT STOKKOD, MIKTAR, CASE WHEN COALESCE(REFNOK, 0) = 0 THEN 'line' ELSE 'component' END "
                                   "FROM TEKHAR WHERE FISNO = 10 ORDER BY REFNO"));
    }
};

} // namespace vexa::testing
