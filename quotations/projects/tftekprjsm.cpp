/*
 * Keeps a work-time sheet, a master record with lines, on top of the base card Tfmastdet2i. The
 * coded columns of a line are described once in LineCodes, and the change handlers, the ellipsis
 * buttons, the lookup and the check before saving all work from that table. The project name on a
 * line is a display column that showProjectNames fills from TEKPROJE after reading and after a
 * change of project. While lines are read, the loading flag silences the defaults and checks meant
 * for the user's own input.
 */
#include "quotations/projects/tftekprjsm.h"

#include "quotations/projects/projectmessages.h"

#include "core/checks/codechecks.h"
#include "core/counters/keys.h"
#include "core/dictionary/valuelookup.h"
#include "core/messages/refusal.h"
#include "core/openers/formopeners.h"
#include "core/openers/openerarguments.h"
#include "core/rights/period.h"
#include "core/session/session.h"
#include "framework/forms/cardopening.h"
#include "framework/forms/lineswriter.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/lookups/listedensec.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/civiltime.h"
#include "platform/db/query.h"

#include <QHash>

#include <cmath>

using namespace Qt::StringLiterals;

namespace vexa::quotations {

using platform::Dataset;
using platform::SqlCondition;

namespace {

const QString Prjsmno = u"PRJSMNO"_s;
const QString ProjectName = u"PRJKOD"_s;
const QString Tarih = u"TARIH"_s;

/// The coded columns of a line: where their codes live.
struct LineCode
{
    const char16_t *column;
    const char16_t *table;
    const char16_t *key;
    // Null when the table needs no narrowing; otherwise the FALAN value that picks the rows, as
    // for PRJISLEMKODU in OKOD.
    const char16_t *list;
};
constexpr LineCode LineCodes[] = {
    {u"PKODU", u"PERS", u"PKODU", nullptr},
    {u"PRJNO", u"TEKPROJE", u"PRJNO", nullptr},
    {u"PRJISLEMKODU", u"OKOD", u"OKOD", u"PRJISLEMKODU"},
};

// Ignores case, and gives nullptr for a column without a code, which the button handler takes as
// nothing to do.
const LineCode *lineCode(const QString &column)
{
    for (const LineCode &c : LineCodes)
        if (column.compare(QStringView(c.column), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// Shared by the code check and the lookup, so both see the same rows. Without a list the condition
// is empty.
SqlCondition listOf(const LineCode &c)
{
    return c.list ? SqlCondition::equals(u"FALAN"_s, QString::fromUtf16(c.list)) : SqlCondition();
}

/// The code check of a line's column: the question for a missing code;
/// whether the code was found (an empty one is).
bool codeFound(core::Session &session, const LineCode &c, const QString &code, QObject *sender)
{
    // The code is trimmed first, so blanks count as an empty code. Any result but Missing counts
    // as found.
    return core::KodKontrol(session, QString::fromUtf16(c.table), QString::fromUtf16(c.key), listOf(c),
                            c.list ? QString::fromUtf16(c.list) : QString(), sender, core::CodeCheck::MustExist,
                            code.trimmed())
        != core::CodeCheckResult::Missing;
}

} // namespace

struct TfTekPrjsm::Private
{
    platform::MemoryDataset tekprjsm;
    platform::MemoryDataset tekprjsh;
    /// While the lines are read, their defaults and code checks stay quiet.
    bool loading = false;
};

TfTekPrjsm::TfTekPrjsm(core::Session &session, QWidget *parent)
    : Tfmastdet2i(session, parent)
    , d(std::make_unique<Private>())
{
    setObjectName(u"fTekPrjsm"_s);
    setWindowTitle(u"Proje Çalışma Süreleri"_s);
    d->tekprjsm.events().onNewRecord = [this](Dataset &) { tekprjsmNewRecord(); };
    d->tekprjsh.events().onNewRecord = [this](Dataset &) { tekprjshNewRecord(); };
    setMaster(d->tekprjsm, u"tekprjsm"_s);
    setDetail(d->tekprjsh, u"tekprjsh"_s, {u"TEKPRJSH"_s, {Prjsmno}, u"PRJSHNO"_s});
    // The project's code beside its number: read, never written.
    platform::MemoryDataset &lines = d->tekprjsh;
    // The field is added while the dataset is closed, and it is opened again just when it was open
    // before.
    const bool open = lines.isActive();
    if (open)
        lines.close();
    platform::Field &name = lines.addField(ProjectName, platform::FieldType::Text, 30);
    name.setLabel(u"Proje Adı"_s);
    name.setReadOnly(true);
    if (open)
        lines.open();
    // Each handler keeps a reference to its LineCodes entry; that is valid after the loop because
    // the table has static storage.
    for (const LineCode &c : LineCodes)
        d->tekprjsh.fieldByName(QString::fromUtf16(c.column)).setOnChange([this, &c](platform::Field &f) {
            if (d->loading || TempWorking())
                return;
            // The result is not used here: the check gives the user an early question, while
            // dSetBeforePostCheck repeats it and can stop the save.
            codeFound(this->session(), c, f.asString(), this);
            if (QStringView(c.column) == u"PRJNO")
                showProjectNames();
        });
}

// Fills the names of all lines with one query. Lines with PRJNO 7, 7, null and 9 ask for 7 and 9,
// and the third line gets an empty name.
void TfTekPrjsm::showProjectNames()
{
    platform::MemoryDataset &lines = d->tekprjsh;
    if (!lines.isActive() || lines.isEmpty())
        return;
    const int prjno = lines.fieldByName(u"PRJNO"_s).index();
    QVariantList projects;
    for (int r = 1; r <= lines.recordCount(); ++r)
        if (const QVariant p = lines.valueAt(r, prjno); !p.isNull() && !projects.contains(p))
            projects << p;
    // Both sides are rounded to whole numbers, so a PRJNO held as 7.0 in a line finds the entry
    // stored under 7. With no project on the lines the query is skipped and the map stays empty.
    QHash<qint64, QString> names;
    if (!projects.isEmpty()) {
        const SqlCondition which = SqlCondition::in(u"PRJNO"_s, projects);
        platform::Query q(session().DBConn, u"SELECT PRJNO, PRJKOD FROM TEKPROJE"_s + which.where());
        q.exec(which.params());
        while (q.next())
            names.insert(std::llround(q.number(u"PRJNO"_s)), q.text(u"PRJKOD"_s));
    }
    platform::Field &name = lines.fieldByName(ProjectName);
    for (int r = 1; r <= lines.recordCount(); ++r) {
        const QVariant p = lines.valueAt(r, prjno);
        // A number that TEKPROJE does not have gives an empty text, so a name left from an earlier
        // project is cleared.
        const QString shown = p.isNull() ? QString() : names.value(std::llround(p.toDouble()));
        // Cells that already show the right name are not written again.
        if (lines.valueAt(r, name.index()).toString() != shown)
            lines.setFollowingValue(r, name, shown);
    }
}

TfTekPrjsm::~TfTekPrjsm()
{
    // Done here because d, with both datasets, is destroyed before the base class's destructor
    // runs.
    destroyPages();
}

platform::MemoryDataset &TfTekPrjsm::tekprjsm() const
{
    return d->tekprjsm;
}

platform::MemoryDataset &TfTekPrjsm::tekprjsh() const
{
    return d->tekprjsh;
}

void TfTekPrjsm::MasterShow()
{
    cTblName = u"TEKPRJSM"_s;
    cmodul = u"M_TEKPRJSM"_s;
    objkod = u"0665"_s;
    framework::GridLevel &lines = detailLevel();
    framework::CxGridListeAyarla(session(), &lines, nullptr, u"L_TEKPRJSH"_s);
    // The name is a field added by the constructor, so its column is added in code after the
    // stored layout and is read-only like the field itself.
    lines.addColumn(ProjectName, u"Proje Adı"_s, 100).readOnly = true;
    Tfmastdet2i::MasterShow();
    for (const LineCode &c : LineCodes)
        showEllipsisButton(QString::fromUtf16(c.column));
    // The times of day show as hours and minutes.
    for (const char *column : {"SBASSAAT", "SBITSAAT"}) {
        platform::Field &f = d->tekprjsh.fieldByName(QLatin1String(column));
        f.setDisplayFormat(u"hh:mm"_s);
        f.setEditFormat(u"hh:mm"_s);
    }
}

// The flag is cleared on the failing path too; left set, it would keep later new lines without
// numbers and later codes unchecked. The names come after the read, as they depend on the lines'
// PRJNO.
void TfTekPrjsm::readLines()
{
    d->loading = true;
    try {
        Tfmastdet2i::readLines();
    } catch (...) {
        d->loading = false;
        throw;
    }
    d->loading = false;
    showProjectNames();
}

// The number is drawn when the record is started, not when it is saved, so new lines can copy it
// at once.
void TfTekPrjsm::tekprjsmNewRecord()
{
    core::Session &s = session();
    d->tekprjsm.fieldByName(Prjsmno).setValue(core::NoAl(s, u"TEKPRJSMNO"_s, u"TEKPRJSM"_s, Prjsmno));
    d->tekprjsm.fieldByName(Tarih).setValue(platform::civilDateTime(s.Bugun));
}

void TfTekPrjsm::tekprjshNewRecord()
{
    // Without this guard, rows being read would draw fresh numbers and have their values
    // overwritten.
    if (d->loading || TempWorking())
        return;
    core::Session &s = session();
    Dataset &line = d->tekprjsh;
    line.fieldByName(Prjsmno).setValue(d->tekprjsm.fieldByName(Prjsmno).value());
    line.fieldByName(u"PRJSHNO"_s).setValue(core::NoAl(s, u"TEKPRJSHNO"_s, u"TEKPRJSH"_s, u"PRJSHNO"_s));
    // A starting value; before saving, dSetBeforePostCheck brings the line to the master's date.
    line.fieldByName(Tarih).setValue(platform::civilDateTime(s.Bugun));
}

// The order matters: the period is checked first, then the line still being edited is settled, so
// that the count and the loop over the lines see the final set. A failed check ends the save
// through abortUnless or refuse.
void TfTekPrjsm::dSetBeforePostCheck()
{
    core::Session &s = session();
    const QVariant date = d->tekprjsm.fieldByName(Tarih).value();
    core::abortUnless(core::DonemKontrol(s, date.toDateTime()));
    Dataset &lines = d->tekprjsh;
    if (lines.state() == Dataset::State::Insert) {
        // A new line counts as blank when these four fields are null; its numbers and date do not
        // count because tekprjshNewRecord has filled them already. A blank line is cancelled,
        // while one with just a SURE is posted and then meets the code checks.
        const bool blank = lines.fieldByName(u"PKODU"_s).isNull() && lines.fieldByName(u"PRJNO"_s).isNull()
            && lines.fieldByName(u"SURE"_s).isNull() && lines.fieldByName(u"PRJISLEMKODU"_s).isNull();
        blank ? lines.cancel() : lines.post();
    } else if (lines.isEditing()) {
        lines.post();
    }
    if (!lines.isActive() || lines.isEmpty())
        core::refuse(s, messages::NoLines);
    for (lines.first(); !lines.eof(); lines.next()) {
        for (const LineCode &c : LineCodes) {
            const platform::Field &f = lines.fieldByName(QString::fromUtf16(c.column));
            const bool project = QStringView(c.column) == u"PRJNO";
            // PRJNO goes through ProjeNoKontrol as a number; the other coded columns use the same
            // check as their change handlers.
            core::abortUnless(project ? core::ProjeNoKontrol(s, f.asFloat()) : codeFound(s, c, f.asString(), this));
        }
        // Lines follow the master's date. If the sheet moves from 3 to 4 March, the lines still on
        // 3 March are edited and posted, and those already on 4 March are left alone.
        if (lines.fieldByName(Tarih).value() != date) {
            lines.edit();
            lines.fieldByName(Tarih).setValue(date);
            lines.post();
        }
    }
    lines.first();
}

// Deleting is bound to the same period check as saving.
void TfTekPrjsm::dSetBeforeDeleteCheck()
{
    core::abortUnless(core::DonemKontrol(session(), d->tekprjsm.fieldByName(Tarih).asDateTime()));
}

void TfTekPrjsm::cxGrid1DBTableView1ButtonClick(const QString &fieldName, QObject *, int)
{
    const LineCode *c = lineCode(fieldName);
    // Columns without a code and a master that is not being edited are passed over, so the button
    // cannot change lines of a sheet that is just being viewed.
    if (!c || !d->tekprjsm.isEditing())
        return;
    Dataset &lines = d->tekprjsh;
    framework::LookupRequest request;
    request.table = QString::fromUtf16(c->table);
    request.keyField = QString::fromUtf16(c->key);
    request.order = request.keyField;
    // The same narrowing as in the code check, so the list offers the codes that check looks
    // among.
    request.condition = listOf(*c);
    const framework::LookupResult chosen = framework::ListedenSec(session(), request);
    if (!chosen || chosen->isEmpty())
        return;
    // An empty grid gets its first line here, with its numbers and date from tekprjshNewRecord;
    // otherwise the current line is put into editing unless it already is.
    if (lines.isEmpty())
        lines.append();
    else if (!lines.isEditing())
        lines.edit();
    lines.fieldByName(fieldName).setText(chosen->first());
}

WorkTimeOpening WorkTimeOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    return a.checked(WorkTimeOpening{
        .lyeni = call.lyeni, .csorgu = call.csorgu, .cActivePage = call.cActivePage, .SenderForm = call.sender});
}

// The page to show is handed over in the callback, which openCard calls with the form, because the
// form does not exist before that call.
TfTekPrjsm *TekPrjsmAc(core::Session &session, const WorkTimeOpening &opening)
{
    return framework::openCard<TfTekPrjsm>(session, u"TEKPRJSM"_s, u"Proje Çalışma Süreleri"_s, false, opening.lyeni,
                                           opening.csorgu,
                                           [&](TfTekPrjsm &form) { form.cActivePage = opening.cActivePage; });
}

} // namespace vexa::quotations
