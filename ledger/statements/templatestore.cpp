/*
 * Writes and reads statement templates row by row against two tables: a header in MHMALIM and its
 * rows in MHMALIH, joined by FISNO. A new template starts with its header, whose FISNO is then
 * passed along to store each row and the footnote. Nothing here opens a transaction or catches a
 * failure, so grouping these calls is left to the caller.
 */
#include "ledger/statements/templatestore.h"

#include "core/counters/keys.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

using namespace Qt::StringLiterals;

namespace vexa::ledger::statements {

// Columns are matched by name, so their order in the query does not matter. The row's REFNO and
// FISNO are not taken over, which lets the same row be written again under a new key or another
// template.
TemplateRow templateRowOf(const platform::Query &q)
{
    TemplateRow row;
    row.SIRA = int(q.integer(u"SIRA"_s));
    row.SATIRTURU = q.text(u"SATIRTURU"_s);
    row.RAPORKODU = q.text(u"RAPORKODU"_s);
    row.ACIKLAMA = q.text(u"ACIKLAMA"_s);
    row.HESAPKODU1 = q.text(u"HESAPKODU1"_s);
    row.HESAPKODU2 = q.text(u"HESAPKODU2"_s);
    row.ISLEMTURU = q.text(u"ISLEMTURU"_s);
    row.HESKARAKTER = q.text(u"HESKARAKTER"_s);
    row.TUTARTURU = q.text(u"TUTARTURU"_s);
    row.GOSTERIM = q.text(u"GOSTERIM"_s);
    row.FORMUL = q.text(u"FORMUL"_s);
    row.GRUPKODU = q.text(u"GRUPKODU"_s);
    return row;
}

double MaliTabloOlustur(platform::Database &db, const QString &kind, const QString &name, const QString &description)
{
    // The key is drawn before the insert because it is both stored and returned for the rows to
    // refer to. DIPNOT is not part of this insert.
    const double fisno = core::NoAlConn(db, u"MHMALIMFISNO"_s, u"MHMALIM"_s, u"FISNO"_s);
    db.exec(u"INSERT INTO MHMALIM (FISNO, FISTURU, RAPORADI, ACIKLAMA) VALUES (:FISNO, :FISTURU, :RAPORADI, :ACIKLAMA)"_s,
            {{u"FISNO"_s, fisno}, {u"FISTURU"_s, kind}, {u"RAPORADI"_s, name}, {u"ACIKLAMA"_s, description}});
    return fisno;
}

void MaliTabloSatirEkle(platform::Database &db, double fisno, const TemplateRow &row)
{
    // Every call draws a fresh REFNO, even for a row that was read from the table. SIRA is stored
    // as the row carries it, so the caller must number the rows.
    const double refno = core::NoAlConn(db, u"MHMALIHREFNO"_s, u"MHMALIH"_s, u"REFNO"_s);
    db.exec(u"INSERT INTO MHMALIH (REFNO, FISNO, SIRA, GRUPKODU, SATIRTURU, RAPORKODU, ACIKLAMA, HESAPKODU1, HESAPKODU2, "
            "TUTARTURU, HESKARAKTER, ISLEMTURU, GOSTERIM, FORMUL) VALUES (:REFNO, :FISNO, :SIRA, :GRUPKODU, :SATIRTURU, "
            ":RAPORKODU, :ACIKLAMA, :HESAPKODU1, :HESAPKODU2, :TUTARTURU, :HESKARAKTER, :ISLEMTURU, :GOSTERIM, :FORMUL)"_s,
            {{u"REFNO"_s, refno},
             {u"FISNO"_s, fisno},
             {u"SIRA"_s, row.SIRA},
             {u"GRUPKODU"_s, row.GRUPKODU},
             {u"SATIRTURU"_s, row.SATIRTURU},
             {u"RAPORKODU"_s, row.RAPORKODU},
             {u"ACIKLAMA"_s, row.ACIKLAMA},
             {u"HESAPKODU1"_s, row.HESAPKODU1},
             {u"HESAPKODU2"_s, row.HESAPKODU2},
             {u"TUTARTURU"_s, row.TUTARTURU},
             {u"HESKARAKTER"_s, row.HESKARAKTER},
             {u"ISLEMTURU"_s, row.ISLEMTURU},
             {u"GOSTERIM"_s, row.GOSTERIM},
             {u"FORMUL"_s, row.FORMUL}});
}

void MaliTabloDipnotYaz(platform::Database &db, double fisno, const QString &text)
{
    // Replaces the whole footnote; an unknown FISNO matches no row and changes nothing.
    db.exec(u"UPDATE MHMALIM SET DIPNOT = :DIPNOT WHERE FISNO = :FISNO"_s, {{u"DIPNOT"_s, text}, {u"FISNO"_s, fisno}});
}

} // namespace vexa::ledger::statements
