/*
 * Edits one past period as a header record above its account lines. The PastPeriod object holds
 * the period itself, while the in-memory lines dataset is what the grid shows of it. An edit
 * travels from a dataset field to the period, whose rules may alter the line, and the result is
 * written back into the row. For this to work, record n of the dataset and element n - 1 of the
 * period's lines must stay the same line through inserts, cancels and deletes. The showing flag
 * separates the form's own writes from the user's.
 */
#include "ledger/statements/tfgecmisdonem1.h"

#include "core/dictionary/fielddictionary.h"
#include "core/dictionary/virtualfields.h"
#include "core/openers/formopeners.h"
#include "core/openers/openerarguments.h"
#include "core/registry/registry.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "framework/forms/cardopening.h"
#include "framework/forms/lookupfields.h"
#include "framework/forms/modellines.h"
#include "framework/grid/displayformats.h"
#include "framework/lists/suppliedlistcolumns.h"
#include "framework/lookups/listedensec.h"
#include "framework/lookups/lookuprequest.h"
#include "ledger/statements/pastperiod.h"
#include "ledger/vouchers/journalvoucher.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"

#include <QScopedValueRollback>

using namespace Qt::StringLiterals;

namespace vexa::ledger {

using platform::Dataset;

namespace {

// Names the key column and also the parameter of the header query, so both must be spelled the
// same.
const QString PeriodNo = u"FISNO"_s;

// The fields whose changes are passed to the period's rules. bindLineFields hooks exactly these,
// so a field missing here could be edited without the period learning of it.
const std::pair<QString, PastPeriodField> RuleFields[] = {{u"HESAPKODU"_s, PastPeriodField::HESAPKODU},
                                                          {u"BORC"_s, PastPeriodField::BORC},
                                                          {u"ALACAK"_s, PastPeriodField::ALACAK}};

/// The line's text fields as the lines' dataset holds them.
const std::pair<QString, QString PastPeriodLine::*> TextFields[] = {{u"HESAPKODU"_s, &PastPeriodLine::HESAPKODU}};

// REFNO and FISNO travel with the amounts although they are not edited, so that a line rebuilt
// from the dataset keeps its keys.
const std::pair<QString, double PastPeriodLine::*> NumberFields[]
    = {{u"REFNO"_s, &PastPeriodLine::REFNO}, {u"FISNO"_s, &PastPeriodLine::FISNO},
       {u"BORC"_s, &PastPeriodLine::BORC},   {u"ALACAK"_s, &PastPeriodLine::ALACAK}};

// Reads a record by its number and leaves the current one alone. A null number becomes 0 and a
// null text an empty string.
PastPeriodLine rowLine(const Dataset &lines, int recNo)
{
    const auto value = [&](const QString &name) { return lines.valueAt(recNo, lines.fieldByName(name).index()); };
    PastPeriodLine line;
    for (const auto &[name, member] : TextFields)
        line.*member = value(name).toString();
    for (const auto &[name, member] : NumberFields)
        line.*member = value(name).toDouble();
    return line;
}

// Writes into the current record, including the fields that carry change hooks. It is therefore
// run through helpers that are given the showing flag.
void writeLine(Dataset &lines, const PastPeriodLine &line)
{
    for (const auto &[name, member] : TextFields)
        lines.fieldByName(name).setValue(line.*member);
    for (const auto &[name, member] : NumberFields)
        lines.fieldByName(name).setValue(line.*member);
}

const QString LookupColumns[] = {u"HESAPKODU"_s};

} // namespace

struct TfGecmisDonem1::Private
{
    explicit Private(core::Session &session)
        : mhgecmism(session.DBConn)
        , chart(session.DBConn)
        , period(session)
    {
    }

    platform::QueryDataset mhgecmism;
    platform::MemoryDataset mhgecmish;
    /// The chart's names, for the lines' display-only HESAPADI.
    platform::QueryDataset chart;
    // Declared after both datasets it is bound to, so it is destroyed before them.
    framework::LookupFields accountName;
    PastPeriod period;
    // True while the form itself fills the datasets. The new-record and cancel handlers then
    // return at once; otherwise a record added to show an existing line would be appended to the
    // period a second time.
    bool showing = false;
    // Zero-based index of the line added for a record not yet posted, -1 when there is none. A
    // cancel needs it to tell a dropped new line from an undone edit.
    int insertedRow = -1;
    // Zero-based index of the line being deleted, -1 outside a deletion.
    int deletedRow = -1;
};

TfGecmisDonem1::TfGecmisDonem1(core::Session &session, QWidget *parent)
    : Tfmastdet2i(session, parent)
    , d(std::make_unique<Private>(session))
{
    setObjectName(u"fGecmisDonem1"_s);
    setWindowTitle(u"Geçmiş Dönem"_s);
    // Key 0 stands for no period, which readLines treats the same way; loadEntryRecord supplies
    // the real key later.
    d->mhgecmism.setSql(u"SELECT * FROM MHGECMISM WHERE FISNO = :FISNO"_s, {{PeriodNo, 0}});
    d->mhgecmism.events().onNewRecord = [this](Dataset &) { newPeriod(); };
    setMaster(d->mhgecmism, u"mhgecmism"_s, u"dbo.MHGECMISM"_s);

    // Must come before the lookup and the change hooks, which find the lines' fields by name.
    core::AlanlariOlusturConn(session, u"MHGECMISH"_s, d->mhgecmish, session.DBConn);
    // A line typed by the user has no keys until the period is saved, so posting it must not
    // demand them.
    for (const QString &key : {u"REFNO"_s, u"FISNO"_s})
        d->mhgecmish.fieldByName(key).setRequired(false);
    d->chart.setSql(u"SELECT HESAPKODU, HESAPADI FROM MHHESAPPLANVIEW"_s);
    d->chart.open();
    d->accountName.bind({core::lookupField(d->mhgecmish, "HESAPADI", "Hesap Adı", 100, {u"HESAPKODU"_s}, d->chart,
                                           {u"HESAPKODU"_s}, "HESAPADI")});
    bindLineFields();
    setDetail(d->mhgecmish, u"mhgecmish"_s);

    editor().setWriter(&d->period);
}

TfGecmisDonem1::~TfGecmisDonem1()
{
    // The pages show datasets that live in d. Members are destroyed before the base class, so the
    // pages have to go here while the datasets still exist.
    destroyPages();
}

platform::QueryDataset &TfGecmisDonem1::mhgecmism() const
{
    return d->mhgecmism;
}

platform::MemoryDataset &TfGecmisDonem1::mhgecmish() const
{
    return d->mhgecmish;
}

PastPeriod &TfGecmisDonem1::period() const
{
    return d->period;
}

void TfGecmisDonem1::MasterShow()
{
    // The screen number, the right and the grid layout are set before the base class goes on
    // showing the form.
    objkod = u"1254"_s;
    cmodul = u"M_MUH_GECMISYIL"_s;
    framework::FormatAyarlaDxMem(d->mhgecmish, session());
    layOutDetailGrid(u"L_MHGECMISH"_s, LookupColumns);
    Tfmastdet2i::MasterShow();
}

void TfGecmisDonem1::bindLineFields()
{
    Dataset &l = d->mhgecmish;
    for (const auto &[name, rule] : RuleFields)
        l.fieldByName(name).setOnChange([this](platform::Field &f) { lineEdited(f); });

    l.events().onNewRecord = [this](Dataset &lines) {
        if (d->showing)
            return;
        // Record numbers count from 1, the period's lines from 0.
        const int row = lines.recNo() - 1;
        // appendLine adds at the end, so the new line is then moved to where the record was
        // inserted. With three lines and a record inserted as the second, the line is created at
        // index 3 and moved to index 1, keeping both lists parallel.
        d->period.appendLine();
        d->period.lines.move(d->period.lines.size() - 1, row);
        d->insertedRow = row;
        showLine(row);
    };
    // A cancel has to reach the period too, since edits are passed to it field by field before the
    // record is posted.
    l.events().afterCancel = [this](Dataset &lines) {
        if (!d->showing)
            framework::takeCancelledLine(lines, d->period.lines, d->insertedRow, rowLine);
    };
    l.events().afterPost = [this](Dataset &) { d->insertedRow = -1; };
    // The index is noted before the deletion, because afterwards the current record is a different
    // one.
    l.events().beforeDelete = [this](Dataset &lines) { d->deletedRow = lines.recNo() - 1; };
    l.events().afterDelete = [this](Dataset &) {
        if (d->deletedRow >= 0 && d->deletedRow < d->period.lines.size())
            d->period.removeLine(d->deletedRow);
        d->deletedRow = -1;
    };
}

// The helper returns the row whose line took the edit, or a negative number when there is nothing
// to show. The row is then written again so that whatever the rules changed in other fields
// appears as well.
void TfGecmisDonem1::lineEdited(platform::Field &field)
{
    const auto none = [](PastPeriodLine &, const QString &, const platform::Field &) {};
    const int row = framework::takeEditedLine(d->period, d->mhgecmish, d->showing, field, RuleFields, TextFields, none);
    if (row >= 0)
        showLine(row);
}

void TfGecmisDonem1::showLine(int row)
{
    framework::showEditedLine(d->mhgecmish, d->showing, d->period.lines, row, writeLine);
}

void TfGecmisDonem1::showLines()
{
    framework::refillLines(d->mhgecmish, d->showing, d->period.lines, writeLine);
}

void TfGecmisDonem1::newPeriod()
{
    d->period.create();
    {
        // Writing the header is not a user edit. The guard restores the former value at the end of
        // the block, even on an exception, before the lines are filled.
        const QScopedValueRollback showing(d->showing, true);
        d->period.showHeader(d->mhgecmism);
    }
    showLines();
}

void TfGecmisDonem1::loadEntryRecord()
{
    // A period being inserted has no stored record to read, and its defaults must stay.
    if (lInserting)
        return;
    readListedDocument(d->mhgecmism, PeriodNo);
    Tfmastdet2i::loadEntryRecord();
}

void TfGecmisDonem1::readLines()
{
    const Dataset &h = d->mhgecmism;
    const double fisNo = h.isActive() && !h.isEmpty() ? h.fieldByName(PeriodNo).asFloat() : 0;
    // A closed or empty header gives 0, and open is then not tried. Without a period the header
    // and lines are emptied, so that those of the previous one do not stay on screen.
    if (fisNo <= 0 || !d->period.open(fisNo)) {
        d->period.header = {};
        d->period.lines.clear();
    }
    showLines();
    // Calls the base version by name, since this class's own recordSaved would fill the lines a
    // second time.
    TfBaseFormDBMD::recordSaved();
}

void TfGecmisDonem1::recordSaved()
{
    // The lines as stored: by account, under their new keys.
    showLines();
    TfBaseFormDBMD::recordSaved();
}

void TfGecmisDonem1::cxGrid1DBTableView1ButtonClick(const QString &fieldName, QObject *, int)
{
    Dataset &l = d->mhgecmish;
    const int row = l.recNo() - 1;
    // The column buttons act only on an editable line that the period also has, and only for the
    // account code.
    if (!linesEditable() || row < 0 || row >= d->period.lines.size() || fieldName.toUpper() != u"HESAPKODU")
        return;
    framework::LookupRequest request;
    request.table = u"MHHESAPPLAN"_s;
    request.keyField = u"HESAPKODU"_s;
    request.order = u"HESAPKODU"_s;
    request.searchText = l.fieldByName(fieldName).asString();
    const framework::LookupResult chosen = framework::ListedenSec(session(), request);
    if (!chosen || chosen->isEmpty())
        return;
    // Editing starts only after a choice was made, so closing the list without one leaves the
    // record untouched.
    if (!l.isEditing())
        l.edit();
    // Setting the field fires its change hook, so a chosen account passes through the same rules
    // as a typed one.
    l.fieldByName(fieldName).setValue(chosen->first());
}

TfGecmisDonem1 *mhGecmisDonem1Ac(const core::OpenerCall &call)
{
    core::Session &s = call.session;
    core::OpenerArguments(call).refuseUnread();
    // Creating and opening are separate rights; a refusal is shown to the user and yields null.
    if (!core::documentAllowed(s, u"M_MUH_GECMISYIL"_s,
                               call.lyeni ? core::DocumentAccess::Create : core::DocumentAccess::Open,
                               core::Notify::Show))
        return nullptr;
    return framework::openCard<TfGecmisDonem1>(s, u"MHGECMISM"_s, u"Muhasebe Geçmiş Dönem Bilgileri"_s, call.lsorgu,
                                               call.lyeni, call.csorgu, [&](TfGecmisDonem1 &f) {
                                                   f.cActivePage = call.cActivePage;
                                                   f.SenderForm = call.sender;
                                               });
}

void registerPastPeriodForm(core::Registry &registry)
{
    registry.part<core::FormOpeners>().registerOpener(u"mhGecmisDonem1Ac"_s,
                                                      [](const core::OpenerCall &call) { mhGecmisDonem1Ac(call); });
    // HESAPADI comes from the chart of accounts and is no stored column of the lines, so it has to
    // be announced for their list.
    registry.part<framework::SuppliedListColumns>().add(u"L_MHGECMISH"_s, {u"HESAPADI"_s});
}

} // namespace vexa::ledger
