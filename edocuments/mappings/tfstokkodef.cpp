/*
 * Keeps, per account, a list that pairs the firm's own stock codes with the other side's code or
 * description, as a header in STOKDEFM with lines in STOKDEFH. The opener asks for the filter,
 * builds the list statement and shows the form. Reading the lines then fills in the account title
 * and item names, which are looked up in KART and STOK and not stored. Change handlers refresh
 * these texts during entry, and the check before saving settles the open line and goes through the
 * lines. The NoChange flag is shared by the line handlers and must be on during bulk work.
 */
#include "edocuments/mappings/tfstokkodef.h"

#include "core/counters/keys.h"
#include "core/dictionary/fielddictionary.h"
#include "core/dictionary/valuelookup.h"
#include "core/messages/refusal.h"
#include "core/openers/formopeners.h"
#include "core/openers/plainopening.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "edocuments/edocumentsmessages.h"
#include "framework/forms/cardopening.h"
#include "framework/forms/liststatement.h"
#include "framework/forms/menuitems.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/lookups/listedensec.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/db/query.h"
#include "stock/status/tfstokbilgi.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QScopedValueRollback>

using namespace Qt::StringLiterals;

namespace vexa::edocuments {

using platform::Dataset;
using platform::SqlCondition;

namespace {

const QString Fisno = u"FISNO"_s;
const QString Kodu = u"KODU"_s;
const QString StokKod = u"STOKKOD"_s;
/// The account's title on the header and the item's name on a line: shown,
/// never written.
const QString Firma = u"FIRMA"_s;
const QString StokAdi = u"STOKADI"_s;

/// Adds a read-only field that no save writes to an open or closed dataset.
void addShownField(platform::MemoryDataset &dataset, const QString &name, const QString &label, int size)
{
    // The field is added while the dataset is closed, and the dataset is reopened only if it was
    // open on entry, so the caller finds it in the state it left it.
    const bool open = dataset.isActive();
    if (open)
        dataset.close();
    platform::Field &field = dataset.addField(name, platform::FieldType::Text, size);
    field.setLabel(label);
    field.setReadOnly(true);
    if (open)
        dataset.open();
}

} // namespace

struct Tfstokkodef::Private
{
    platform::MemoryDataset stokdefm;
    platform::MemoryDataset stokdefh;
    /// While lines are read or a name is filled in, the line handlers stay
    /// quiet.
    bool NoChange = false;
};

Tfstokkodef::Tfstokkodef(core::Session &session, QWidget *parent)
    : Tfmastdet2i(session, parent)
    , d(std::make_unique<Private>())
{
    setObjectName(u"fstokkodef"_s);
    setWindowTitle(u"Karşı Stok Kodları"_s);
    // The header's fields are the dictionary's and the account's title.
    core::AlanlariOlustur(session, u"STOKDEFM"_s, d->stokdefm);
    addShownField(d->stokdefm, Firma, u"Firma"_s, 100);
    d->stokdefm.events().onNewRecord = [this](Dataset &) { stokdefmNewRecord(); };
    d->stokdefh.events().onNewRecord = [this](Dataset &) { stokdefhNewRecord(); };
    setMaster(d->stokdefm, u"stokdefm"_s);
    // The lines hang on the header by FISNO and carry REFNO as their own key; stokdefhNewRecord
    // fills both.
    setDetail(d->stokdefh, u"stokdefh"_s, {u"STOKDEFH"_s, {Fisno}, u"REFNO"_s});
    addShownField(d->stokdefh, StokAdi, u"Cinsi"_s, 50);
    d->stokdefm.fieldByName(Kodu).setOnChange([this](platform::Field &) {
        if (!TempWorking())
            showAccountName();
    });
    // Reacts to a stock code typed or picked on a line. The code must exist in STOK before the
    // names are looked up again. Bulk reading and temporary work skip this, otherwise filling a
    // list would run a check and a query per line.
    d->stokdefh.fieldByName(StokKod).setOnChange([this](platform::Field &f) {
        if (d->NoChange || TempWorking())
            return;
        core::KodKontrol(this->session(), u"STOK"_s, StokKod, {}, QString(), this, core::CodeCheck::MustExist,
                         f.asString().trimmed());
        stokqryupd();
    });

    framework::addMenuItem(*this, *PpMenuMD, u"Cari Kart"_s, u"CariKart1"_s, QKeySequence(Qt::Key_F5),
                           &Tfstokkodef::CariKart1Click);
    framework::addMenuItem(*this, *PpMenuMD, u"Stok Bilgi"_s, u"StokBilgi1"_s, QKeySequence(Qt::Key_F8),
                           &Tfstokkodef::StokBilgi1Click);
}

Tfstokkodef::~Tfstokkodef()
{
    // Member d is destroyed before the base class part, so the pages have to go here, while the
    // datasets they show still exist.
    destroyPages();
}

platform::MemoryDataset &Tfstokkodef::stokdefm() const
{
    return d->stokdefm;
}

platform::MemoryDataset &Tfstokkodef::stokdefh() const
{
    return d->stokdefh;
}

void Tfstokkodef::MasterShow()
{
    cTblName = u"STOKDEFM"_s;
    cmodul = u"M_EFSTOK"_s;
    objkod = u"1650"_s;
    // The line grid gets its layout before the base class shows the form; the lookup button on the
    // stock code column is added afterwards.
    framework::CxGridListeAyarla(session(), &detailLevel(), nullptr, u"L_STOKDEFH"_s);
    Tfmastdet2i::MasterShow();
    showEllipsisButton(StokKod);
}

void Tfstokkodef::readLines()
{
    {
        // The guard covers just the base reading and restores the earlier value at the end of the
        // block, even on an exception. Names are filled in afterwards in one pass, not line by
        // line.
        QScopedValueRollback quiet(d->NoChange, true);
        Tfmastdet2i::readLines();
    }
    showAccountName();
    stokqryupd();
}

void Tfstokkodef::stokdefmNewRecord()
{
    // The number is drawn when the header is created, not when it is saved, because new lines copy
    // FISNO from the header at once.
    d->stokdefm.fieldByName(Fisno).setValue(core::NoAl(session(), u"STOKDEFMFISNO"_s, u"STOKDEFM"_s, Fisno));
}

void Tfstokkodef::stokdefhNewRecord()
{
    // Lines that come from reading already have their FISNO and REFNO, so no new numbers are drawn
    // for them.
    if (d->NoChange || TempWorking())
        return;
    Dataset &line = d->stokdefh;
    line.fieldByName(Fisno).setValue(d->stokdefm.fieldByName(Fisno).value());
    line.fieldByName(u"REFNO"_s).setValue(core::NoAl(session(), u"STOKDEFHREFNO"_s, u"STOKDEFH"_s, u"REFNO"_s));
}

void Tfstokkodef::showAccountName()
{
    platform::MemoryDataset &header = d->stokdefm;
    if (!header.isActive() || header.isEmpty())
        return;
    const QString code = header.fieldByName(Kodu).asString().trimmed();
    // An empty code skips the query and gives an empty title, so clearing the account also clears
    // the title shown. The comparison below avoids a write when nothing has changed.
    const QString title =
        code.isEmpty() ? QString() : core::DegerAl(session(), u"KART"_s, Firma, SqlCondition::equals(Kodu, code));
    platform::Field &firma = header.fieldByName(Firma);
    if (firma.asString() != title)
        header.setFollowingValue(header.recNo(), firma, title);
}

// Fills in the item names of the lines with a single query. Rows are addressed by number, counted
// from 1, so the current line stays where it is. Lines coded "A1", "A1" and empty give one code to
// query; the first two get its name and the third an empty one.
void Tfstokkodef::stokqryupd()
{
    platform::MemoryDataset &lines = d->stokdefh;
    if (!lines.isActive() || lines.isEmpty())
        return;
    // Writing names must not set off the line handlers, as the stock code handler calls this
    // method itself.
    QScopedValueRollback quiet(d->NoChange, true);
    const int code = lines.fieldByName(StokKod).index();
    QVariantList codes;
    for (int r = 1; r <= lines.recordCount(); ++r)
        if (const QString c = lines.valueAt(r, code).toString().trimmed(); !c.isEmpty() && !codes.contains(c))
            codes << c;
    QHash<QString, QString> names;
    if (!codes.isEmpty()) {
        const SqlCondition which = SqlCondition::in(StokKod, codes);
        platform::Query q(session().DBConn, u"SELECT STOKKOD, CINSI FROM STOK"_s + which.where());
        q.exec(which.params());
        // Names are stored and looked up in upper case with spaces trimmed from the line's code,
        // so a line holding " ab1 " finds the name stored under "AB1".
        while (q.next())
            names.insert(q.text(StokKod).toUpper(), q.text(u"CINSI"_s));
    }
    platform::Field &name = lines.fieldByName(StokAdi);
    for (int r = 1; r <= lines.recordCount(); ++r) {
        // A code missing from the result yields an empty string, which also wipes a name left over
        // from an earlier code.
        const QString shown = names.value(lines.valueAt(r, code).toString().trimmed().toUpper());
        if (lines.valueAt(r, name.index()).toString() != shown)
            lines.setFollowingValue(r, name, shown);
    }
}

// Runs before the header is saved. There is no return after the refusals, so the steps below count
// on refuse leaving the method.
void Tfstokkodef::dSetBeforePostCheck()
{
    core::Session &s = session();
    Dataset &header = d->stokdefm;
    if (header.fieldByName(Fisno).isNull() || header.fieldByName(Kodu).asString().trimmed().isEmpty())
        core::refuse(s, messages::MissingDetails, u"Uyarı"_s);
    Dataset &lines = d->stokdefh;
    if (lines.state() == Dataset::State::Insert) {
        // A freshly added line with none of the three fields filled is dropped, so a stray empty
        // row does not block saving. An existing line under edit is posted even when blank, and
        // the loop below then refuses it.
        const bool blank = lines.fieldByName(StokKod).asString().trimmed().isEmpty()
            && lines.fieldByName(u"STOKKODK"_s).asString().trimmed().isEmpty()
            && lines.fieldByName(u"KACIKLAMA"_s).asString().trimmed().isEmpty();
        blank ? lines.cancel() : lines.post();
    } else if (lines.isEditing()) {
        lines.post();
    }
    if (!lines.isActive() || lines.isEmpty())
        core::refuse(s, messages::NoLines);
    // A line needs a stock code found in STOK and at least one of STOKKODK and KACIKLAMA: "A1"
    // with just a description passes, "A1" alone is refused. The cursor moves along, so a refusal
    // leaves it on the line at fault.
    for (lines.first(); !lines.eof(); lines.next()) {
        const QString code = lines.fieldByName(StokKod).asString().trimmed();
        if (code.isEmpty())
            core::refuse(s, messages::NoStockCode);
        if (lines.fieldByName(u"STOKKODK"_s).asString().trimmed().isEmpty()
            && lines.fieldByName(u"KACIKLAMA"_s).asString().trimmed().isEmpty())
            core::refuse(s, messages::NoOtherCode);
        core::requireCode(s, u"STOK"_s, StokKod, code, {}, QString(), this);
    }
    lines.first();
}

void Tfstokkodef::cxGrid1DBTableView1EditKeyDown(QWidget &editor, QKeyEvent &key, bool &consumed)
{
    // The base class sees the key first, and a key it has consumed adds no line. Insert with a
    // modifier is left alone too.
    Tfmastdet2i::cxGrid1DBTableView1EditKeyDown(editor, key, consumed);
    if (consumed || key.key() != Qt::Key_Insert || key.modifiers() != Qt::NoModifier || !linesEditable())
        return;
    d->stokdefh.append();
    consumed = true;
}

void Tfstokkodef::cxGrid1DBTableView1ButtonClick(const QString &fieldName, QObject *, int)
{
    if (fieldName.compare(StokKod, Qt::CaseInsensitive) != 0 || !linesEditable())
        return;
    Dataset &lines = d->stokdefh;
    framework::LookupRequest request;
    request.table = u"STOK"_s;
    request.keyField = StokKod;
    request.order = StokKod;
    // The search starts from the code already on the line, or from nothing when there is no line
    // yet.
    request.searchText = lines.isEmpty() ? QString() : lines.fieldByName(StokKod).asString();
    const framework::LookupResult chosen = framework::ListedenSec(session(), request);
    if (!chosen || chosen->isEmpty())
        return;
    // The dataset must be in insert or edit state before the code is written: an empty list gets a
    // new line, a line at rest is put into edit, and one already being edited is kept as it is.
    if (lines.isEmpty())
        lines.append();
    else if (!lines.isEditing())
        lines.edit();
    lines.fieldByName(StokKod).setText(chosen->first());
}

void Tfstokkodef::CariKart1Click()
{
    core::Session &s = session();
    const QString kodu = d->stokdefm.fieldByName(Kodu).asString().trimmed();
    if (kodu.isEmpty())
        return;
    const QString ckp = core::DegerAl(s, u"KART"_s, u"CKP"_s, SqlCondition::equals(Kodu, kodu));
    // The account card is opened by its registered name, so this form needs no include of it; the
    // CKP value read from KART goes along as an extra.
    s.registry().part<core::FormOpeners>().open(u"carikart2Ac"_s, core::OpenerCall{.session = s,
                                                                                   .csorgu = SqlCondition::equals(Kodu, kodu),
                                                                                   .cActivePage = u"1"_s,
                                                                                   .sender = this,
                                                                                   .extras = {{u"cCKP"_s, ckp}}});
}

void Tfstokkodef::StokBilgi1Click()
{
    const Dataset &lines = d->stokdefh;
    if (!lines.isActive() || lines.isEmpty())
        return;
    stock::stokbilgiAc(session(), {.cStokKod = lines.fieldByName(StokKod).asString().trimmed(),
                                   .cCariKod = d->stokdefm.fieldByName(Kodu).asString().trimmed()});
}

Tfstokkodef *stokkodefAc(core::Session &session, const core::PlainOpening &opening)
{
    // The filter is asked before the form is created, so cancelling leaves nothing to clean up.
    const framework::CardFilter filter = framework::askCardFilter(session, opening.lsorgu, u"STOKDEFM"_s,
                                                                  u"Karşı Stok Kodları"_s);
    if (filter.cancelled())
        return nullptr;
    auto *form = new Tfstokkodef(session);
    framework::openChildWindow(form);
    framework::prepareCard(*form, false, opening.lyeni, opening.csorgu, {});
    // The list shows each header's account title beside its code.
    const SqlCondition listed = filter.result ? opening.csorgu && filter.result->where : opening.csorgu;
    framework::SqlStatement statement;
    // The join sits in an inner select, so conditions can name KODU or FIRMA without a table
    // prefix. Being a left join, it keeps headers whose account is not in KART.
    QString inner = u"SELECT * FROM (SELECT M.*, K.FIRMA FROM STOKDEFM M LEFT OUTER JOIN KART K ON K.KODU = M.KODU) "
                    "STOKDEFM"_s
        + listed.where();
    statement.params = listed.params();
    if (filter.result) {
        // A limit of 100 gives the 100 lowest FISNO values among the matches. The outer select
        // then encloses the order and limit.
        inner += u" ORDER BY FISNO LIMIT :LISTE_ENCOK"_s;
        statement.params.append({u"LISTE_ENCOK"_s, filter.result->maxRecords});
    }
    statement.sql = u"SELECT * FROM ("_s + inner + u") STOKDEFM"_s;
    // The statement and the page have to be in place before MasterShow runs.
    form->cSelect = statement;
    form->cActivePage = opening.cActivePage;
    form->MasterShow();
    return form;
}

} // namespace vexa::edocuments
