#pragma once

#include <QString>

namespace vexa::platform {
class Database;
class Query;
}

namespace vexa::ledger::statements {

/// One row of a statement template (MHMALIH), as it is written.
struct TemplateRow
{
    int SIRA = 0;
    QString SATIRTURU;
    QString RAPORKODU;
    QString ACIKLAMA;
    QString HESAPKODU1;
    QString HESAPKODU2;
    QString ISLEMTURU;
    QString HESKARAKTER;
    QString TUTARTURU;
    QString GOSTERIM;
    QString FORMUL;
    QString GRUPKODU;
};

/// The query's current row of MHMALIH's columns (or of rows shaped so).
TemplateRow templateRowOf(const platform::Query &q);

// Inside the caller's transaction; a failure throws (DbError), so that a
// template is written whole or not at all.

/// A new template of `kind` ("BL", "GL", "SM"): its header with a key from
/// the counter "MHMALIMFISNO"; its FISNO.
double MaliTabloOlustur(platform::Database &db, const QString &kind, const QString &name, const QString &description);
/// Appends `row` to template `fisno` under a key from "MHMALIHREFNO".
void MaliTabloSatirEkle(platform::Database &db, double fisno, const TemplateRow &row);
/// The template's footnotes, lines separated by CR LF.
void MaliTabloDipnotYaz(platform::Database &db, double fisno, const QString &text);

} // namespace vexa::ledger::statements
