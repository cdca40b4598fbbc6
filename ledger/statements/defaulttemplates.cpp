/*
 * Copies the default statement templates of one kind from the system-definition file into the
 * firm's database. The file's template list is read first; then, under a transaction and a lock
 * per kind, the firm is checked for existing templates. When it has none, each default is created,
 * its rows are added under the number it was given, and its footnote form is stored. A single
 * commit at the end makes the whole set visible together.
 */
#include "ledger/statements/defaulttemplates.h"

#include "ledger/statements/templatestore.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "schema/systemdefinition.h"

#include <QList>

using namespace Qt::StringLiterals;

namespace vexa::ledger::statements {

namespace {

// `sablon` identifies the template within the definition file and serves to find its rows there;
// the firm's copy gets a number of its own. `footnote` names a footnote form, "BL" or "GL"; any
// other value means the template gets no footnotes.
struct DefaultTemplate
{
    int sablon = 0;
    QString name;
    QString description;
    QString footnote;
};

QList<DefaultTemplate> templatesOf(schema::SystemDefinition &file, const QString &kind)
{
    QList<DefaultTemplate> found;
    platform::Query q(file.db(), u"SELECT SABLON, RAPORADI, ACIKLAMA, DIPNOTTURU FROM MHMALIVARSAYILAN "
                                  "WHERE FISTURU = :FISTURU ORDER BY SABLON"_s);
    q.bind(u"FISTURU"_s, kind).exec();
    while (q.next())
        found.append({int(q.integer(u"SABLON"_s)), q.text(u"RAPORADI"_s), q.text(u"ACIKLAMA"_s), q.text(u"DIPNOTTURU"_s)});
    return found;
}

// The "Aktif" side first, each side in its SIRA order.
QList<TemplateRow> rowsOf(schema::SystemDefinition &file, int sablon)
{
    QList<TemplateRow> rows;
    platform::Query q(file.db(), u"SELECT * FROM MHMALIVARSAYILANH WHERE SABLON = :SABLON "
                                  "ORDER BY CASE WHEN GRUPKODU = 'Aktif' THEN 0 ELSE 1 END, SIRA"_s);
    q.bind(u"SABLON"_s, sablon).exec();
    while (q.next()) {
        rows.append(templateRowOf(q));
    }
    return rows;
}

// The file keeps a form's lines joined by line feeds; a template's footnotes
// separate them by CR LF.
void writeFootnoteForm(platform::Database &db, schema::SystemDefinition &file, const QString &form, double fisno)
{
    const QString text = file.SistemDegerAl(u"MHMALIDIPNOT"_s, u"METIN"_s, u"DIPNOTTURU = :DIPNOTTURU"_s,
                                            {{u"DIPNOTTURU"_s, form}})
                             .toString();
    // The text "a\nb" is stored as "a\r\nb". The replacement works on a copy because `text` is
    // const.
    MaliTabloDipnotYaz(db, fisno, QString(text).replace(u'\n', u"\r\n"_s));
}

} // namespace

void BilancoDipnotOlustur(platform::Database &db, schema::SystemDefinition &file, double fisno)
{
    writeFootnoteForm(db, file, u"BL"_s, fisno);
}

void GelirDipnotOlustur(platform::Database &db, schema::SystemDefinition &file, double fisno)
{
    writeFootnoteForm(db, file, u"GL"_s, fisno);
}

void MaliTabloVarsayilanOlustur(platform::Database &db, const QString &kind)
{
    // No kind, no defaults: the file is not opened for nothing.
    if (kind.trimmed().isEmpty())
        return;
    schema::SystemDefinition file(schema::SystemDefinition::besideProgram());
    MaliTabloVarsayilanOlustur(db, file, kind);
}

void MaliTabloVarsayilanOlustur(platform::Database &db, schema::SystemDefinition &file, const QString &kind)
{
    // Read before the transaction starts, so a kind without defaults returns without locking
    // anything.
    const QList<DefaultTemplate> templates = templatesOf(file, kind);
    if (templates.isEmpty())
        return;

    platform::Transaction tx(db);
    // Two workstations opening the list of an empty kind at once create the
    // defaults once.
    db.lockUntilTransactionEnds(u"MALITABLO:"_s + kind);
    // The count must come after the lock. A second workstation waits there until the first has
    // committed, then finds its templates and leaves; counting earlier would let both see zero and
    // both write.
    if (db.scalar(u"SELECT COUNT(*) FROM MHMALIM WHERE FISTURU = :FISTURU"_s, {{u"FISTURU"_s, kind}}).toInt() > 0) {
        tx.commit();
        return;
    }
    for (const DefaultTemplate &t : templates) {
        // The rows and the footnotes below attach to this new number, so the template has to be
        // created before them.
        const double fisno = MaliTabloOlustur(db, kind, t.name, t.description);
        for (const TemplateRow &row : rowsOf(file, t.sablon))
            MaliTabloSatirEkle(db, fisno, row);
        if (t.footnote == u"BL"_s)
            BilancoDipnotOlustur(db, file, fisno);
        else if (t.footnote == u"GL"_s)
            GelirDipnotOlustur(db, file, fisno);
    }
    // Reached once all templates are complete; an exception in the loop skips it, leaving the
    // transaction uncommitted.
    tx.commit();
}

} // namespace vexa::ledger::statements
