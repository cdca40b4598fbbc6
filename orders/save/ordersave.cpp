/*
 * Prepares an order's header and lines for storing and settles what can only be known once the
 * lines are stored. All stages work on the document's two datasets, sipm for the header and siph
 * for the lines, so what one stage sets the next one reads. They run in the order prepare,
 * testDocumentNumber, linesWritten, saved, with the middle two inside the transaction. Values set
 * in the header there reach the database because the header is written after the lines.
 */
#include "orders/save/ordersave.h"

#include "orders/documents/orderdocument.h"
#include "orders/save/orderchecks.h"

#include "accounts/checks/accountchecks.h"
#include "core/counters/documentnumberproposal.h"
#include "core/counters/generatednames.h"
#include "core/session/session.h"
#include "documents/deliveries/deliveryguard.h"
#include "documents/deliveries/siparisteslimguncelle.h"
#include "invoicing/documents/nochangescope.h"
#include "platform/data/field.h"
#include "platform/data/heldcontrols.h"
#include "platform/db/sqlcondition.h"

#include <QDateTime>
#include <QList>
#include <utility>

using namespace Qt::StringLiterals;

namespace vexa::orders {

using invoicing::NoChangeScope;
using platform::Dataset;
using platform::Field;

namespace {

// A date before 1900 counts as not filled in, as null does: 30.12.1899 is blank, 01.01.1900 is
// not.
bool blankDay(const Field &field)
{
    return field.isNull() || field.asDateTime().date() < QDate(1900, 1, 1);
}

bool blank(const Field &field)
{
    return field.asString().trimmed().isEmpty();
}

} // namespace

OrderSave::OrderSave(core::Session &session, OrderDocument &document)
    : m_session(session)
    , m_document(document)
{
}

// The order of the steps matters: the totals are computed from lines already completed, and the
// risk check reads GENTOP, so it has to follow the totals.
void OrderSave::prepare()
{
    OrderDocument &doc = m_document;
    SiparisKayitKontrol(m_session, doc);
    completeLines();
    doc.sipHesapla();
    Dataset &h = doc.sipm;
    if (h.fieldByName(u"FISTURU"_s).asString() == u"Alınan"_s)
        accounts::RiskKontrol(m_session, accounts::RiskDocument::Order, h.fieldByName(u"KODU"_s).asString(),
                              h.fieldByName(u"GENTOP"_s).asFloat(), 0);
    // Keeps doc.NoChange held to the end of the function, around the fields the save fills in by
    // itself.
    const NoChangeScope quiet(doc.NoChange);
    if (blank(h.fieldByName(u"TAKIPREFNO"_s)))
        h.fieldByName(u"TAKIPREFNO"_s).setValue(core::ZamanliAdAl(m_session, h.fieldByName(u"KODU"_s).asString()));
    // Only an insert is stamped; saving an existing order again keeps who made it and when.
    if (h.state() == Dataset::State::Insert) {
        h.fieldByName(u"RECINSUSER"_s).setValue(m_session.KullaniciKodu);
        h.fieldByName(u"RECINSTAR"_s).setValue(QDateTime::currentDateTime());
    }
}

// Walks all the lines by record number, collects for each the header values it lacks, and edits
// and posts only the lines where something differs. Key, kind, date and account are forced from
// the header; the other header values only fill gaps, so a line's own entry wins.
void OrderSave::completeLines()
{
    OrderDocument &doc = m_document;
    const Dataset &h = doc.sipm;
    Dataset &l = doc.siph;
    const NoChangeScope quiet(doc.NoChange);
    const platform::HeldControls held(l);
    const QVariant sipno = h.fieldByName(u"SIPNO"_s).value();
    const QVariant kind = h.fieldByName(u"FISTURU"_s).value();
    const QVariant date = h.fieldByName(u"TARIH"_s).value();
    const QVariant account = h.fieldByName(u"KODU"_s).value();
    const Field &address = h.fieldByName(u"ADRESKOD"_s);
    const Field &promised = h.fieldByName(u"TERMINTAR"_s);
    const Field &importFile = h.fieldByName(u"ITHKODU"_s);
    const Field &lot = h.fieldByName(u"LOTNO"_s);
    const double project = h.fieldByName(u"PRJNO"_s).asFloat();
    // The line's fields looked up once for all the lines.
    Field &lineKey = l.fieldByName(u"SIPNO"_s);
    Field &lineKind = l.fieldByName(u"FISTURU"_s);
    Field &lineDate = l.fieldByName(u"TARIH"_s);
    Field &lineAccount = l.fieldByName(u"KODU"_s);
    Field &lineAddress = l.fieldByName(u"ADRESKOD"_s);
    Field &linePromised = l.fieldByName(u"TERMINTAR"_s);
    Field &lineImportFile = l.fieldByName(u"ITHKODU"_s);
    Field &lineLot = l.fieldByName(u"LOTNO"_s);
    Field &lineProject = l.fieldByName(u"PRJNO"_s);
    Field &lineMark = l.fieldByName(u"MD"_s);
    const QVariant mark(u"M"_s);
    // The loop moves the dataset's current record, so the user's place is kept here and put back
    // at the end.
    const int current = l.recNo();
    for (int recNo = 1; recNo <= l.recordCount(); ++recNo) {
        l.setRecNo(recNo);
        // What the line takes from the header; a line that has it all
        // already (an order saved again) is left as it is.
        QList<std::pair<Field *, QVariant>> taken;
        // Collects rather than writes, since the line is put into edit only after it is known that
        // a value differs.
        const auto take = [&taken](Field &field, const QVariant &value) {
            if (field.value() != value)
                taken.append({&field, value});
        };
        take(lineKey, sipno);
        take(lineKind, kind);
        take(lineDate, date);
        take(lineAccount, account);
        if (blank(lineAddress))
            take(lineAddress, address.value());
        if (blankDay(linePromised))
            take(linePromised, promised.value());
        // The header is tested too: with no import file or lot there, the line is not touched.
        if (!blank(importFile) && blank(lineImportFile))
            take(lineImportFile, importFile.value());
        if (!blank(lot) && blank(lineLot))
            take(lineLot, lot.value());
        // Project numbers start at 1. With project 12 in the header, a line with 0 takes 12 and a
        // line with 7 keeps 7; with 0 in the header no line changes.
        if (lineProject.asFloat() < 1 && project > 0)
            take(lineProject, project);
        take(lineMark, mark);
        if (taken.isEmpty())
            continue;
        l.edit();
        for (const auto &[field, value] : std::as_const(taken))
            field->setValue(value);
        l.post();
    }
    // With no lines there is no record to go back to, hence the range test.
    if (current >= 1 && current <= l.recordCount())
        l.setRecNo(current);
}

void OrderSave::testDocumentNumber()
{
    Dataset &h = m_document.sipm;
    const QString number = h.fieldByName(u"EVRAKNO"_s).asString();
    // Only orders of the same FISTURU are compared, so a number used by another kind does not
    // collide.
    const QString taken = core::takeDocumentNumber(
        m_session.DBConn, u"SIPM"_s, u"EVRAKNO"_s, number, {u"SIPNO"_s},
        platform::SqlCondition::equals(u"FISTURU"_s, h.fieldByName(u"FISTURU"_s).asString()),
        {h.fieldByName(u"SIPNO"_s).value()}, m_document.numberProposal);
    // The number taken can differ from the one entered; the header then has to carry the one that
    // was really taken.
    if (taken != number) {
        const NoChangeScope quiet(m_document.NoChange);
        h.fieldByName(u"EVRAKNO"_s).setValue(taken);
    }
    documents::lockOrderDeliveries(m_session.DBConn, h.fieldByName(u"SIPNO"_s).asFloat());
}

// Recomputes first and tests second, because the refusal judges the figures the recomputation has
// just stored. A line of 10 with 8 delivered and 3 to deliver comes to 11 and refuses the save by
// an exception.
void OrderSave::linesWritten()
{
    OrderDocument &doc = m_document;
    Dataset &h = doc.sipm;
    const double sipno = h.fieldByName(u"SIPNO"_s).asFloat();
    const std::optional<QString> state =
        documents::recomputeOrderDeliveries(m_session, sipno, documents::GivenQuantities::Kept);
    // What the screen showed delivered may be behind what other
    // workstations have delivered since: the stored figures decide.
    documents::refuseOverDelivered(m_session, platform::SqlCondition(u"H.SIPNO = :SIPNO"_s, {{u"SIPNO"_s, sipno}}));
    const NoChangeScope quiet(doc.NoChange);
    // No state returned means that KAPALI is not to be touched; an equal one is not written again.
    if (state && h.fieldByName(u"KAPALI"_s).asString() != *state)
        h.fieldByName(u"KAPALI"_s).setValue(*state);
    h.fieldByName(u"AKTAR"_s).setValue(QString());
    h.fieldByName(u"AKTAR2"_s).setValue(QString());
}

void OrderSave::saved()
{
    // The lines as stored, with what the save computed in them.
    m_document.loadLines();
}

} // namespace vexa::orders
