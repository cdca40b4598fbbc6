/*
 * Turns the rows of a workbook into quotation lines, and into stock cards where the settings ask
 * for it. Layout first resolves the column names, checkNumbers then goes over the number cells,
 * passCards looks up the codes and writes STOK, and only after that does importQuotationLines
 * append to the document. The order matters: an unknown name, a bad number or a refused code stops
 * the import before the first write. The card pass commits on its own, ahead of the lines, so the
 * lines can read the cards it opened.
 */
#include "quotations/import/quotationimport.h"

#include "quotations/document/quotationdocument.h"
#include "quotations/totals/quotationdatasets.h"

#include "core/dictionary/valuelookup.h"
#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "invoicing/documents/nochangescope.h"
#include "platform/data/field.h"
#include "platform/db/sqlcondition.h"
#include "platform/db/transaction.h"
#include "platform/usererror.h"
#include "printing/excel/workbookfield.h"
#include "printing/excel/workbookreader.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace vexa::quotations {

namespace {

const QString CodeName = u"STOKKOD"_s;

/// A stock-card name of the layout: its STOK column and how many
/// characters it keeps (0: a price; -1: the whole text).
struct CardColumn
{
    QString name;
    QString column;
    int size;
};

// A new entry also needs its column and placeholder in the INSERT of passCards, which lists them
// by hand, while the UPDATE is built from this table. Size 3 doubles as the mark of a currency
// code when a default is chosen. GIRFIYAT and GIRPCNS are not in CardOnly, so they go to the line
// as well if it has such fields.
const QList<CardColumn> CardColumns{
    {u"STOKADI"_s, u"CINSI"_s, 255},   {u"SGRUP1"_s, u"SGRUP1"_s, 50},         {u"GIRFIYAT"_s, u"GIRFIYAT"_s, 0},
    {u"GIRPCNS"_s, u"GIRPCNS"_s, 3},   {u"SATFIYAT"_s, u"SATFIYAT"_s, 0},      {u"SATPCNS"_s, u"SATPCNS"_s, 3},
    {u"STOKDETAY"_s, u"STOKDETAY"_s, -1}, {u"STOKDETAY2"_s, u"STOKDETAY2"_s, -1}, {u"MARKA"_s, u"MARKA"_s, 50},
};

/// The layout's names the line pass leaves to the stock card; STOKADI the
/// line only shows, from the card.
const QStringList CardOnly{u"STOKADI"_s, u"SGRUP1"_s, u"STOKDETAY"_s, u"STOKDETAY2"_s, u"MARKA"_s, u"SATPCNS"_s, u"SATFIYAT"_s};

bool isCardName(const QString &name)
{
    return std::any_of(CardColumns.begin(), CardColumns.end(), [&](const CardColumn &c) { return c.name == name; });
}

// Every pass asks this of the same trimmed code, so they agree on which rows count. The match is
// on the exact text: "0" is passed over, "00" is a code.
bool skipped(const QString &code)
{
    return code.isEmpty() || code == u"0"_s || code == u"-"_s;
}

/// The layout checked against the lines' fields and the stock card's names.
class Layout
{
public:
    Layout(const QString &text, const platform::Dataset &lines)
    {
        // Outer spaces and case are evened out here, so " stokkod; Marka" gives STOKKOD and MARKA;
        // the later comparisons are exact and rely on it.
        for (const QString &name : text.split(u';'))
            m_names << name.trimmed().toUpper();
        for (const QString &name : std::as_const(m_names))
            if (name != CodeName && !isCardName(name) && !lines.findField(name))
                throw platform::UserError(u"TEKEAKTARPAR parametresindeki \"%1\" alanı teklif satırında yok."_s.arg(name));
        // Kept 1-based like the sheet's columns, so a name not found, -1 from indexOf, becomes 0.
        // For "STOKADI;STOKKOD" the code column is 2.
        m_code = static_cast<int>(m_names.indexOf(CodeName)) + 1;
        if (m_code == 0)
            throw platform::UserError(u"TEKEAKTARPAR parametresinde STOKKOD alanı tanımlı değil."_s);
    }

    const QStringList &names() const { return m_names; }
    /// The 1-based column of `name`, 0 when the layout has none.
    int column(const QString &name) const { return static_cast<int>(m_names.indexOf(name)) + 1; }
    // The cut to 30 characters happens here alone, so the lookup, the missing list, the card and
    // the line all get the same string. Longer codes that share their first 30 characters count as
    // one.
    QString code(const printing::WorkbookReader &sheet, int row) const { return sheet.text(row, m_code).trimmed().left(30); }
    /// Whether the line pass writes the column of `name` into the line.
    bool onLine(const QString &name, const platform::Dataset &lines) const
    {
        // The constructor lets a card name through without a line field behind it, so the field
        // test is still needed for GIRFIYAT and GIRPCNS.
        return name != CodeName && !CardOnly.contains(name) && lines.findField(name);
    }

private:
    QStringList m_names;
    int m_code = 0;
};

/// A cell as a stock-card column keeps it.
QVariant cardValue(const printing::WorkbookReader &sheet, int row, int column, const CardColumn &card)
{
    // Prices are read as numbers and texts cut to the column's size, so "EURO" in GIRPCNS is kept
    // as "EUR".
    if (card.size == 0)
        return sheet.number(row, column);
    const QString text = sheet.text(row, column);
    return card.size < 0 ? text : text.left(card.size);
}

/// Every number cell of the rows to be read checked before anything is
/// written.
void checkNumbers(const printing::WorkbookReader &sheet, const Layout &layout, const platform::Dataset &lines)
{
    for (int row = 2; row <= sheet.rowCount(); ++row) {
        if (skipped(layout.code(sheet, row)))
            continue;
        for (int column = 1; column <= layout.names().size(); ++column) {
            const QString &name = layout.names()[column - 1];
            const platform::Field *field = lines.findField(name);
            const bool card = std::any_of(CardColumns.begin(), CardColumns.end(),
                                          [&](const CardColumn &c) { return c.name == name && c.size == 0; });
            // Card prices are checked even when the settings write no cards; other columns only if
            // the line pass will put them into a number field. SATFIYAT is thus checked although
            // CardOnly keeps it off the line.
            if (!card && !(layout.onLine(name, lines) && field && printing::takesNumber(field->type())))
                continue;
            printing::checkNumberCell(sheet, row, column, name);
        }
    }
}

/// The stock-card pass: every code checked first, then the cards opened
/// and refreshed in one transaction. False when a missing card refuses the
/// sheet.
bool passCards(core::Session &session, const QuotationDocument &document, const printing::WorkbookReader &sheet,
               const Layout &layout, const QuotationImportSettings &settings)
{
    const auto exists = [&](const QString &code) {
        return !core::DegerAl(session, u"STOK"_s, u"STOKKOD"_s, platform::SqlCondition::equals(u"STOKKOD"_s, code)).isEmpty();
    };
    // Each unknown code is listed once and not looked up again on later rows.
    QStringList missing;
    for (int row = 2; row <= sheet.rowCount(); ++row)
        if (const QString code = layout.code(sheet, row); !skipped(code) && !missing.contains(code) && !exists(code))
            missing << code;
    if (!missing.isEmpty() && settings.missingCards == parameters::MissingCards::Refused) {
        core::MesajGoster(u"Stok kartında tanımlı olmayan stoklar var. İşlem iptal edildi."_s, u"Uyarı"_s,
                          core::MesajTipi::Tamam);
        return false;
    }
    const bool open = settings.missingCards == parameters::MissingCards::Opened;
    QList<CardColumn> present;
    for (const CardColumn &card : CardColumns)
        if (layout.column(card.name))
            present << card;
    // No transaction is started when there is nothing to write. With updates on but a layout of
    // STOKKOD alone, for instance, existing cards have no column to take.
    if (!(open && !missing.isEmpty()) && !(settings.updateCards && !present.isEmpty()))
        return true;

    const QString local = session.slot<core::Formats>().DovKod1;
    platform::Transaction tx(session.DBConn);
    QSet<QString> opened;
    for (int row = 2; row <= sheet.rowCount(); ++row) {
        const QString code = layout.code(sheet, row);
        if (skipped(code))
            continue;
        // Gives the sheet's value, or a default where the layout lacks the column. With
        // "STOKKOD;STOKADI;SATFIYAT" a new card gets SATPCNS from DovKod1, GIRFIYAT 0 and an empty
        // MARKA.
        const auto value = [&](const CardColumn &card) {
            if (const int column = layout.column(card.name))
                return cardValue(sheet, row, column, card);
            return card.size == 0 ? QVariant(0.0) : QVariant(card.size == 3 ? local : QString());
        };
        // A new code is opened once. A second row with it finds it in `opened` and falls to the
        // update branch, so its values replace the first row's if updates are on; otherwise the
        // first row stands.
        if (missing.contains(code) && !opened.contains(code)) {
            if (!open)
                continue;
            platform::SqlParams values{{u"STOKKOD"_s, code}, {u"MALPCNS"_s, local}, {u"KDV"_s, document.defaultVat()}};
            for (const CardColumn &card : CardColumns)
                values.append({card.column, value(card)});
            session.DBConn.exec(u"INSERT INTO STOK (STOKKOD, BIRIM, STOKTIPI, SATFIYAT, SATPCNS, GIRFIYAT, GIRPCNS, MALPCNS, "
                                "KDV, CINSI, SGRUP1, STOKDETAY, STOKDETAY2, MARKA, FIREDEPO) VALUES (:STOKKOD, 'ADET', 'M', "
                                ":SATFIYAT, :SATPCNS, :GIRFIYAT, :GIRPCNS, :MALPCNS, :KDV, :CINSI, :SGRUP1, :STOKDETAY, "
                                ":STOKDETAY2, :MARKA, 'FIREDEPO')"_s,
                                values);
            opened.insert(code);
        } else if (settings.updateCards && !present.isEmpty()) {
            // The card's kind stays: a package card stays a package.
            QStringList assignments;
            platform::SqlParams values{{u"STOKKOD"_s, code}};
            // Only columns the layout names are assigned, so the card keeps its other values and
            // the defaults in `value` are not used here.
            for (const CardColumn &card : std::as_const(present)) {
                assignments << u"%1 = :%1"_s.arg(card.column);
                values.append({card.column, value(card)});
            }
            session.DBConn.exec(u"UPDATE STOK SET %1 WHERE STOKKOD = :STOKKOD"_s.arg(assignments.join(u", "_s)), values);
        }
    }
    tx.commit();
    return true;
}

} // namespace

QuotationImportSettings quotationImportSettings(core::Session &session)
{
    // Filled by position, so the order must follow the members of QuotationImportSettings.
    return {parameters::ImportLayout.read(session), parameters::ImportMissingCards.read(session),
            parameters::ImportUpdatesCards.read(session)};
}

ImportOutcome importQuotationLines(core::Session &session, QuotationDocument &document, const printing::WorkbookReader &sheet,
                                   const QuotationImportSettings &settings)
{
    platform::Dataset &lines = document.tekhar;
    const Layout layout(settings.layout, lines);
    checkNumbers(sheet, layout, lines);
    if (!passCards(session, document, sheet, layout, settings))
        return ImportOutcome::Refused;

    if (!document.teklif.isEditing())
        document.teklif.edit();
    for (int row = 2; row <= sheet.rowCount(); ++row) {
        const QString code = layout.code(sheet, row);
        if (skipped(code))
            continue;
        // A line being entered is posted first; the empty line a new
        // quotation opens on goes.
        lines.append();
        // Columns are taken from left to right, so those before STOKKOD are set before
        // edtcolumn_exit runs and those after it are set on top of whatever the exit filled in.
        for (int column = 1; column <= layout.names().size(); ++column) {
            const QString &name = layout.names()[column - 1];
            if (name == CodeName)
                document.edtcolumn_exit(CodeName, code);
            else if (layout.onLine(name, lines))
                lines.fieldByName(name).setValue(printing::cellValue(sheet, row, column, lines.fieldByName(name).type()));
        }
        // Holds until the end of this row, so it covers the unit, the post and stokharu_satirhes,
        // but not the cell writes above. A blank unit comes from the card; one opened by this
        // import has 'ADET'.
        const invoicing::NoChangeScope quiet(document.NoChange);
        if (lines.fieldByName(u"BIRIM"_s).asString().trimmed().isEmpty())
            lines.fieldByName(u"BIRIM"_s)
                .setValue(core::DegerAl(session, u"STOK"_s, u"BIRIM"_s, platform::SqlCondition::equals(u"STOKKOD"_s, code)));
        lines.post();
        stokharu_satirhes(session, document.teklif, lines);
    }
    if (!lines.isEmpty())
        lines.first();
    // Totals are taken once for the whole document, after the last row, and also when no row was
    // appended.
    document.retotal();
    return ImportOutcome::Imported;
}

} // namespace vexa::quotations
