/*
 * Edits the vouchers that move cheques and notes: a header row, its lines and the commands around
 * them. The datasets are what the screen shows, while PortfolioVoucher applies the rules: a typed
 * field goes through a hook to the voucher, and the line and totals it arrives at are written back
 * under the showing flag, which keeps the hooks quiet. Rows and voucher lines keep the same order,
 * so recNo() - 1 is the voucher's index. The list window asks the form what to offer and gives it
 * the picked items. Prints read the stored voucher from the tables.
 */
#include "treasury/cheques/tfportfoliovoucher.h"

#include "core/dictionary/fielddictionary.h"
#include "core/dictionary/virtualfields.h"
#include "core/messages/messageservice.h"
#include "core/openers/formopeners.h"
#include "core/openers/openerarguments.h"
#include "core/registry/registry.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "core/unavailable/notyetavailable.h"
#include "framework/forms/cardopening.h"
#include "framework/forms/menuitems.h"
#include "framework/forms/modellines.h"
#include "framework/forms/lookupfields.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/displayformats.h"
#include "framework/grid/gridlevel.h"
#include "framework/lists/gridlistlayout.h"
#include "framework/lists/printlist.h"
#include "framework/lists/suppliedlistcolumns.h"
#include "framework/lookups/listedensec.h"
#include "framework/lookups/lookuprequest.h"
#include "framework/lookups/lookupsettings.h"
#include "framework/screens/screenbuilder.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/controlkind.h"
#include "framework/widgets/editorcolors.h"
#include "framework/widgets/editorfactory.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "printing/engine/formbasim.h"
#include "framework/lists/nameddataset.h"
#include "treasury/cash/cashboxrights.h"
#include "treasury/cheques/portfoliotables.h"
#include "treasury/cheques/portfoliovoucher.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScopedValueRollback>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace vexa::treasury {

using platform::Dataset;
using platform::SqlCondition;

namespace {

const QString VoucherNo = u"BOREFNO"_s;

/// The lines' fields whose change the voucher's rules answer.
const std::pair<QString, PortfolioLineField> RuleFields[] = {
    {u"FIRCEK"_s, PortfolioLineField::FIRCEK}, {u"BKODU"_s, PortfolioLineField::BKODU},
    {u"MUHKODU"_s, PortfolioLineField::MUHKODU}, {u"MASMERKOD"_s, PortfolioLineField::MASMERKOD},
    {u"VADE"_s, PortfolioLineField::VADE}, {u"TUTAR"_s, PortfolioLineField::TUTAR},
    {u"DOVKOD"_s, PortfolioLineField::DOVKOD}, {u"DOVKUR"_s, PortfolioLineField::DOVKUR},
    {u"TUTARTL"_s, PortfolioLineField::TUTARTL}};

/// The lines' text fields; the guarantor's stand on the note's lines only.
const std::pair<QString, QString PortfolioLine::*> TextFields[] = {
    {u"FIRCEK"_s, &PortfolioLine::FIRCEK},     {u"BORCLU"_s, &PortfolioLine::BORCLU},
    {u"BKODU"_s, &PortfolioLine::BKODU},       {u"BANKA"_s, &PortfolioLine::BANKA},
    {u"SUBE"_s, &PortfolioLine::SUBE},         {u"HESAPNO"_s, &PortfolioLine::HESAPNO},
    {u"CEKNO"_s, &PortfolioLine::CEKNO},       {u"DOVKOD"_s, &PortfolioLine::DOVKOD},
    {u"KEFILADI"_s, &PortfolioLine::KEFILADI}, {u"KEFILADR"_s, &PortfolioLine::KEFILADR},
    {u"KEFILVNO"_s, &PortfolioLine::KEFILVNO}, {u"KEFILTEL"_s, &PortfolioLine::KEFILTEL},
    {u"DURUM"_s, &PortfolioLine::DURUM},       {u"MUHKODU"_s, &PortfolioLine::MUHKODU},
    {u"MASMERKOD"_s, &PortfolioLine::MASMERKOD}};

// These are reached with fieldByName and no test for a missing field, unlike the text fields, so
// the lines of both families must carry each of them.
const std::pair<QString, double PortfolioLine::*> NumberFields[] = {
    {u"EREFNO"_s, &PortfolioLine::EREFNO}, {u"TUTAR"_s, &PortfolioLine::TUTAR},
    {u"DOVKUR"_s, &PortfolioLine::DOVKUR}, {u"TUTARTL"_s, &PortfolioLine::TUTARTL},
    {u"EHREFNO"_s, &PortfolioLine::EHREFNO}};

/// An item's identity: it changes only on the voucher that made the item,
/// while nothing else has moved it.
const QString IdentityColumns[] = {u"FIRCEK"_s, u"VADE"_s, u"TUTAR"_s, u"DOVKOD"_s, u"TUTARTL"_s, u"DOVKUR"_s};

/// The lines' columns with a lookup of their own.
const QString LookupColumns[] = {u"BKODU"_s, u"MUHKODU"_s, u"MASMERKOD"_s};

// A valid date is stored as midnight of that day, as QDateTime does with an invalid time. An
// invalid one becomes a null that still has the date-time type.
QVariant storedDate(const QDate &date)
{
    return date.isValid() ? QVariant(QDateTime(date, QTime())) : QVariant(QMetaType(QMetaType::QDateTime));
}

/// Line `recNo` of `lines` as the voucher holds a line.
PortfolioLine rowLine(const Dataset &lines, int recNo)
{
    const auto value = [&](const platform::Field &f) { return lines.valueAt(recNo, f.index()); };
    PortfolioLine line;
    // A field that the family's lines lack leaves its member at the default.
    for (const auto &[name, member] : TextFields)
        if (const platform::Field *f = lines.findField(name))
            line.*member = value(*f).toString();
    for (const auto &[name, member] : NumberFields)
        line.*member = value(lines.fieldByName(name)).toDouble();
    line.VADE = value(lines.fieldByName(u"VADE"_s)).toDateTime().date();
    return line;
}

// The counterpart of rowLine over the same tables, so a field added to one of them travels both
// ways. It fills the dataset's current row, and each setValue can set off the change hooks; that
// is why showLine and showLines hand the showing flag to the helpers that call it. BOREFNO comes
// separately, as the line tables do not hold it.
void writeLine(Dataset &lines, const PortfolioLine &line, double borefno)
{
    for (const auto &[name, member] : TextFields)
        if (platform::Field *f = lines.findField(name))
            f->setValue(line.*member);
    for (const auto &[name, member] : NumberFields)
        lines.fieldByName(name).setValue(line.*member);
    lines.fieldByName(u"VADE"_s).setValue(storedDate(line.VADE));
    lines.fieldByName(VoucherNo).setValue(borefno);
}

/// writeLine for the voucher `key`, as the line helpers take it.
auto lineWriter(double key)
{
    // The key is captured by value. A writer kept beyond a change of the voucher's number would
    // write the old one, so showLine and showLines make a new one on each call.
    return [key](Dataset &lines, const PortfolioLine &line) { writeLine(lines, line, key); };
}

/// The header's names beside their codes: each the `result` of the row of
/// `table` whose `key` is the header's.
struct HeaderName
{
    // The header column that takes the name; "lbl" before it gives the object name of the label on
    // the screen.
    const char *name;
    const char *label;
    // The length of the VARCHAR column and of the lookup field, not of the control.
    int width;
    // One name for both sides: the code's field in the header and the column searched in table.
    const char *key;
    const char *table;
    const char *result;
    // True leaves the entry out for cheques, in the header's SQL, the name datasets, the lookups
    // and the labels alike.
    bool notesOnly;
    /// The width of the name beside its code on the screen.
    int shownWidth;
};
// Private::names follows this order but holds only the entries of the form's family. Loops that
// need a name dataset therefore count the entries they do not skip.
const HeaderName HeaderNames[] = {
    {"FIRMA", "C.H.Adı", 150, "KODU", "KART", "FIRMA", false, 150},
    {"BANKAADI", "Firma", 150, "BKODU", "BANKA", "BADI", false, 150},
    {"PRJKOD", "Proje Kodu", 100, "PRJNO", "TEKPROJE", "PRJKOD", false, 65},
    {"KASAADI", "Kasa", 150, "KASAKOD", "KASAM", "KASAADI", true, 150},
};

/// The kinds whose print locates the account, and those that locate the
/// bank card; a note "69" locates its cash desk; others print nothing.
const QStringList AccountPrintKinds = {u"51"_s, u"52"_s, u"55"_s, u"56"_s, u"58"_s, u"60"_s, u"62"_s, u"64"_s};
const QStringList BankPrintKinds = {u"53"_s, u"54"_s, u"57"_s, u"59"_s, u"61"_s, u"65"_s};

// Kind "56" keeps a cash desk in both families, "69" with the notes alone, so a cheque voucher of
// kind "69" gives false.
bool keepsCashDesk(PortfolioFamily family, const QString &kind)
{
    return kind == u"56" || (family == PortfolioFamily::Note && kind == u"69");
}

} // namespace

struct TfPortfolioVoucher::Private
{
    Private(core::Session &session, PortfolioFamily family)
        : header(session.DBConn)
        , voucher(session, family, PortfolioVoucher::RecordLock::Editor)
        , printHeader(session.DBConn)
        , printLines(session.DBConn)
        , printParty(session.DBConn)
    {
        // Makes three datasets for cheques and four for notes, whose fourth is for KASAADI.
        for (const HeaderName &n : HeaderNames)
            if (!n.notesOnly || family == PortfolioFamily::Note)
                names.emplace_back(std::make_unique<platform::QueryDataset>(session.DBConn));
    }

    platform::QueryDataset header;
    platform::MemoryDataset lines;
    PortfolioVoucher voucher;
    /// The name datasets, in the order of HeaderNames, each on the row of
    /// the header's code.
    std::vector<std::unique_ptr<platform::QueryDataset>> names;
    framework::LookupFields lookups;
    // Declared after header and lines, so both subscriptions are destroyed before the datasets
    // they watch.
    Dataset::Subscription codeWatch;
    Dataset::Subscription lineWatch;
    // Printing has datasets of its own, so reading a print's rows leaves the header and lines on
    // the screen alone. The print request points to them, which is why they live in the form and
    // not in printData.
    platform::QueryDataset printHeader;
    platform::QueryDataset printLines;
    platform::QueryDataset printParty;
    /// While the form writes the voucher into the datasets, their handlers
    /// hand nothing to the voucher.
    bool showing = false;
    // The index of a line that was inserted and is not posted yet, else -1. afterCancel passes it
    // on so that the helper can tell a cancelled insert from a cancelled edit.
    int insertedRow = -1;
};

// Sets up what depends on the family alone: the header's SQL, the line columns, the hooks and the
// menu. The kind in Fsctip is put on the form only after construction, so what hangs on it waits
// for MasterShow and EkranAyarla.
TfPortfolioVoucher::TfPortfolioVoucher(core::Session &session, PortfolioFamily family, QWidget *parent)
    : Tfmastdet2i(session, parent)
    , m_family(family)
    , d(std::make_unique<Private>(session, family))
{
    const PortfolioTables tables = portfolioTables(family);
    const bool notes = family == PortfolioFamily::Note;
    setObjectName(notes ? u"fsen"_s : u"fcek"_s);
    setWindowTitle(notes ? u"Senet Bordroları"_s : u"Çek Bordroları"_s);
    // The result carries the columns the names beside the codes fill.
    QString names;
    // For KASAADI this adds ", CAST(NULL AS VARCHAR(150)) AS KASAADI". The column only gives the
    // field its type and length; the text comes from the lookups bound in MasterShow.
    for (const HeaderName &h : HeaderNames)
        if (!h.notesOnly || notes)
            names += u", CAST(NULL AS VARCHAR(%1)) AS %2"_s.arg(h.width).arg(QLatin1String(h.name));
    d->header.setSql(u"SELECT "_s + tables.vouchers + u".*"_s + names + u" FROM "_s + tables.vouchers
                         + u" WHERE BOREFNO = :BOREFNO"_s,
                     {{VoucherNo, 0}});
    d->header.events().onNewRecord = [this](Dataset &) { headerNewRecord(); };
    setMaster(d->header, tables.vouchers.toLower(), u"dbo."_s + tables.vouchers);
    // The weighted due date keeps its part of a day, which the screen does not show.
    d->header.fieldByName(u"VADETAR"_s).setDisplayFormat(u"dd.MM.yyyy"_s);

    // The item's columns, then the movement's that the item has not.
    core::AlanlariOlusturConn(session, tables.items, d->lines, session.DBConn);
    // Only the field definitions of this dataset are used; it is dropped at the end of the
    // constructor.
    platform::MemoryDataset movement;
    core::AlanlariOlusturConn(session, tables.movements, movement, session.DBConn);
    for (int i = 0; i < movement.fieldCount(); ++i) {
        const platform::Field &f = movement.field(i);
        // A name that both tables have, such as EREFNO, stays the item's column and is not added
        // twice.
        if (d->lines.findField(f.name()))
            continue;
        platform::Field &added = d->lines.addField(f.name(), f.type(), f.size());
        added.setLabel(f.label());
    }
    // A line may stand without these numbers; pickRequest, for one, passes over lines whose EREFNO
    // is not above 0.
    for (const QString &key : {u"EREFNO"_s, u"EHREFNO"_s})
        d->lines.fieldByName(key).setRequired(false);
    // Comes after the last addField, because only fields that exist by now get a change hook.
    bindLineFields();
    setDetail(d->lines, tables.movements.toLower());

    editor().setWriter(&d->voucher);

    const QString hint = notes ? u"F7-Senet Kart Listesi"_s : u"F7-Çek Kart Listesi"_s;
    // mid(3) cuts off "F7-", so the hint "F7-Çek Kart Listesi" gives the menu text "Çek Kart
    // Listesi".
    KartListesi1 = framework::addMenuItem(*this, *PpMenuMD, hint.mid(3), u"KartListesi1"_s, QKeySequence(Qt::Key_F7),
                                          &TfPortfolioVoucher::KartListesiClick);
    BordroYazdir1 = framework::addMenuItem(*this, *PpMenuMD, u"Bordro Yazdır"_s, u"BordroYazdir1"_s,
                                           QKeySequence(Qt::Key_F4), &TfPortfolioVoucher::BordroYazdir1Click);
    SiraliOlustur1
        = framework::addMenuItem(*this, *PpMenuMD, notes ? u"Sıralı Senet Oluştur"_s : u"Sıralı Çek Oluştur"_s,
                                 u"SiraliOlustur1"_s, QKeySequence(), &TfPortfolioVoucher::SiraliOlustur1Click);
    BordroDizayn1
        = framework::addMenuItem(*this, *PpMenuMD, u"Bordro Dizayn"_s, u"BordroDizayn1"_s,
                                 QKeySequence(Qt::SHIFT | Qt::Key_F4), &TfPortfolioVoucher::BordroDizayn1Click);
    if (notes)
        SenetBastir1 = framework::addMenuItem(*this, *PpMenuMD, u"Senet Bastır"_s, u"SenetBastir1"_s, QKeySequence(),
                                              &TfPortfolioVoucher::SenetBastir1Click);

    sbKartListesi = new QToolButton(Panel2);
    sbKartListesi->setObjectName(u"sbKartListesi"_s);
    sbKartListesi->setToolTip(hint);
    sbKartListesi->setText(u"F7"_s);
    sbKartListesi->setAutoRaise(true);
    sbKartListesi->setFixedHeight(28);
    sbKartListesi->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(sbKartListesi, &QToolButton::clicked, this,
            [this] { framework::runControlEvent([this] { KartListesiClick(); }); });
    // Index 1 puts the button behind the first entry of the panel's box layout. Without a box
    // layout it stays a child of Panel2 that no layout places.
    if (auto *buttons = qobject_cast<QBoxLayout *>(Panel2->layout()))
        buttons->insertWidget(1, sbKartListesi);
}

TfPortfolioVoucher::~TfPortfolioVoucher()
{
    // Called here because the base destructor runs only after d, and with it the datasets behind
    // the pages, has been destroyed.
    destroyPages();
}

Tfcek::Tfcek(core::Session &session, QWidget *parent)
    : TfPortfolioVoucher(session, PortfolioFamily::Cheque, parent)
{
}

Tfsen::Tfsen(core::Session &session, QWidget *parent)
    : TfPortfolioVoucher(session, PortfolioFamily::Note, parent)
{
}

platform::QueryDataset &TfPortfolioVoucher::header() const
{
    return d->header;
}

platform::MemoryDataset &TfPortfolioVoucher::lines() const
{
    return d->lines;
}

PortfolioVoucher &TfPortfolioVoucher::voucher() const
{
    return d->voucher;
}

void TfPortfolioVoucher::MasterShow()
{
    core::Session &s = session();
    const bool notes = m_family == PortfolioFamily::Note;
    objkod = notes ? u"0551"_s : u"0550"_s;
    // A new voucher, or one opened for a given kind, falls under the entry right, the others under
    // the one for earlier vouchers. This is settled before EkranAyarla runs below, since that
    // fills Fsctip from the voucher read and would make an earlier voucher look like an entry.
    // openVoucherForm makes the same choice, so the two have to change together.
    if (lyeni || !Fsctip.isEmpty())
        cmodul = notes ? u"M_SEN_BORDRO_GIRIS"_s : u"M_CEK_BORDRO_GIRIS"_s;
    else
        cmodul = notes ? u"M_SEN_ESKI_BORDRO"_s : u"M_CEK_ESKI_BORDRO"_s;

    QList<core::LookupField> fields;
    // i walks the whole table, n only the names this family has. For cheques KASAADI is skipped
    // and n ends at 3, the size of names.
    for (std::size_t i = 0, n = 0; i < std::size(HeaderNames); ++i) {
        const HeaderName &h = HeaderNames[i];
        if (h.notesOnly && !notes)
            continue;
        fields << core::lookupField(d->header, h.name, h.label, h.width, {QLatin1String(h.key)}, *d->names[n],
                                    {QLatin1String(h.key)}, h.name);
        ++n;
    }
    // Gives the name datasets their SQL and opens them before the lookups are bound to them.
    readNames();
    d->lookups.bind(fields);
    d->codeWatch = d->header.subscribe([this](const platform::DatasetChange &change) {
        using Kind = platform::DatasetChange::Kind;
        // After a reset the codes may all be different, so the names are read without comparing
        // fields.
        if (change.kind == Kind::Reset) {
            readNames();
        } else if (change.kind == Kind::FieldChanged && change.field) {
            // The weighted due date counts from the voucher's date, so a new date changes it.
            // While showing is set the header is being filled from the voucher, and showTotals
            // would take it back half written.
            if (!d->showing && change.field->name().compare(u"TARIH"_s, Qt::CaseInsensitive) == 0)
                showTotals();
            // Not held back by showing: a code the form writes itself needs its name just as a
            // typed one does.
            for (const HeaderName &h : HeaderNames)
                if (change.field->name().compare(QLatin1String(h.key), Qt::CaseInsensitive) == 0)
                    readNames();
        }
    });

    framework::FormatAyarlaDxMem(d->lines, s);
    framework::GridLevel &lines = layOutDetailGrid(notes ? u"L_SENH"_s : u"L_CEKH"_s, LookupColumns);
    // The list design may leave the column out; the search then gives a negative index.
    if (const int c = framework::CxGridKolonBul(lines, u"EREFNO"_s); c >= 0)
        lines.column(c).readOnly = true;

    Tfmastdet2i::MasterShow();

    // If the screen has no KASAKOD control, the cast gets null and no lookup is set.
    if (auto *desk = dynamic_cast<framework::LookupSettingsAccess *>(framework::EkranItemBul(*TabGiris1, u"KASAKOD"_s)))
        desk->setCodeLookup(KasaKoduLookupAyarla(s));
    // These two come after the base call, because they search TabGiris1 for the controls of the
    // header fields and pass over those they do not find.
    showNames();
    PageGiris->setFixedHeight(qMax(240, PageGiris->minimumHeight()));
    EkranAyarla();
}

// Reads for each code of the header the one row that carries its name. The whole set is read again
// even if a single code changed.
void TfPortfolioVoucher::readNames()
{
    const bool open = d->header.isActive() && !d->header.isEmpty();
    std::size_t n = 0;
    for (const HeaderName &h : HeaderNames) {
        if (h.notesOnly && m_family != PortfolioFamily::Note)
            continue;
        const QString key = QLatin1String(h.key);
        const QVariant code = open ? d->header.fieldByName(key).value() : QVariant();
        // With an empty code, or no header row, the condition 1=0 keeps the dataset open but
        // without rows, so the lookup finds no name and none of an earlier code remains.
        const bool none = code.isNull() || code.toString().trimmed().isEmpty();
        const SqlCondition row = none ? SqlCondition(u"1=0"_s) : SqlCondition::equals(key, code);
        platform::QueryDataset &names = *d->names[n++];
        // For the bank code this gives SELECT BKODU, BADI AS BANKAADI FROM BANKA, followed by the
        // condition on BKODU. The alias makes the result's column carry the name the lookup field
        // asks for.
        names.setSql(u"SELECT %1, %2 AS %3 FROM %4"_s.arg(key, QLatin1String(h.result), QLatin1String(h.name),
                                                           QLatin1String(h.table))
                         + row.where(),
                     row.params());
        if (names.isActive())
            names.refresh();
        else
            names.open();
    }
}

void TfPortfolioVoucher::showNames()
{
    const framework::EditorFactory factory(framework::EditorColors::fromSession(session()));
    for (const HeaderName &h : HeaderNames) {
        if (h.notesOnly && m_family != PortfolioFamily::Note)
            continue;
        QWidget *code = framework::EkranItemBul(*TabGiris1, QLatin1String(h.key));
        if (!code)
            continue;
        QWidget *name = factory.create(framework::ControlKind::DataLabel, &d->header, QLatin1String(h.name), TabGiris1);
        name->setObjectName(u"lbl"_s + QLatin1String(h.name));
        // The place is worked out once from the code's control: with a code at x 100 and 80 wide,
        // the name starts at 186. A code moved later does not take its name along.
        name->setGeometry(code->x() + code->width() + 6, code->y(), h.shownWidth, code->height());
        name->show();
    }
}

// Fits the screen to the voucher's kind: which codes, names and columns show, the title and the
// commands. It runs after each reading and each new record, so every control is set both ways,
// shown or hidden, and nothing is left over from the voucher before.
void TfPortfolioVoucher::EkranAyarla()
{
    const QString kindCode = d->voucher.header.ISLEMTUR;
    // The kind stored in an existing voucher replaces the one the form was opened with. A new
    // voucher keeps the opening's kind.
    if (!lyeni && !kindCode.isEmpty())
        Fsctip = kindCode;
    // An unknown kind gives null: neither the account nor the bank code shows then, and the title
    // falls back to the family's general one.
    const PortfolioKind *kind = portfolioKind(m_family, Fsctip);
    const VoucherHeaderCode code = kind ? kind->header : VoucherHeaderCode::Nothing;
    const bool codeEditable = d->voucher.headerCodeEditable();
    const auto show = [&](const QString &field, const QString &caption, bool visible) {
        if (QWidget *edit = framework::EkranItemBul(*TabGiris1, field)) {
            edit->setVisible(visible);
            edit->setEnabled(codeEditable);
        }
        // The caption has no tie to its field, so it is found by its text, which must match to the
        // letter. A caption changed in the screen design has to be changed here too.
        for (QLabel *label : TabGiris1->findChildren<QLabel *>())
            if (label->text() == caption)
                label->setVisible(visible);
    };
    show(u"KODU"_s, u"C.H.Kodu"_s, code == VoucherHeaderCode::Account);
    show(u"BKODU"_s, u"Banka Kodu"_s, code == VoucherHeaderCode::Bank);
    // The label is made by showNames, which may not have run yet when readLines or headerNewRecord
    // calls this.
    if (QWidget *name = TabGiris1->findChild<QWidget *>(u"lblFIRMA"_s))
        name->setVisible(code == VoucherHeaderCode::Account);
    if (QWidget *name = TabGiris1->findChild<QWidget *>(u"lblBANKAADI"_s))
        name->setVisible(code == VoucherHeaderCode::Bank);
    const bool desk = keepsCashDesk(m_family, Fsctip);
    if (QWidget *edit = framework::EkranItemBul(*TabGiris1, u"KASAKOD"_s))
        edit->setVisible(desk);
    if (QLabel *label = framework::LabelBul(*TabGiris1, u"Kasa Kodu"_s))
        label->setVisible(desk);
    // A cheque form never has this label, since KASAADI is an entry for notes only.
    if (QWidget *name = TabGiris1->findChild<QWidget *>(u"lblKASAADI"_s))
        name->setVisible(desk);

    const QString title = kind ? IslemTurAdi(m_family, Fsctip) : QString();
    setWindowTitle(!title.isEmpty() ? title
                                    : (m_family == PortfolioFamily::Note ? u"Senet Bordroları"_s : u"Çek Bordroları"_s));

    framework::GridLevel &grid = detailLevel();
    if (const int c = framework::CxGridKolonBul(grid, u"FIRCEK"_s); c >= 0)
        grid.column(c).visible = Fsctip != u"51";
    // The visible flag set above belongs to the level; the rebuild carries it over to the grid.
    if (cxGrid1)
        cxGrid1->rebuild();
    if (!lyeni)
        btnyeni->setVisible(false);
    SiraliOlustur1->setVisible(Fsctip == u"51");
    showLineAccess();
}

// Ties the line dataset to the voucher: field changes go to lineEdited, while insert, cancel and
// delete keep the voucher's list in step with the rows. The hooks that touch the voucher's lines
// return at once while showing is set, because the rows are then being written from that very
// list.
void TfPortfolioVoucher::bindLineFields()
{
    Dataset &l = d->lines;
    for (const auto &[name, member] : TextFields)
        if (platform::Field *f = l.findField(name))
            f->setOnChange([this](platform::Field &changed) { lineEdited(changed); });
    for (const auto &[name, member] : NumberFields)
        l.fieldByName(name).setOnChange([this](platform::Field &changed) { lineEdited(changed); });
    l.fieldByName(u"VADE"_s).setOnChange([this](platform::Field &changed) { lineEdited(changed); });

    l.events().onNewRecord = [this](Dataset &lines) {
        if (d->showing)
            return;
        const int row = lines.recNo() - 1;
        // A new line takes its defaults from the header as typed.
        d->voucher.takeHeader(d->header);
        d->voucher.appendLine();
        // appendLine adds at the end, while the new row may stand in the middle. With three lines
        // and the new row as record 2, the line moves from index 3 to 1 and the old second and
        // third lines follow it. Without the move each later edit would reach the wrong line.
        d->voucher.lines.move(d->voucher.lines.size() - 1, row);
        d->insertedRow = row;
        showLine(row);
        showLineAccess();
    };
    l.events().afterCancel = [this](Dataset &lines) {
        if (d->showing)
            return;
        // Edits reach the voucher while the row is still being typed, so a cancel has to be
        // carried over to it as well. rowLine is passed for reading the row as the dataset holds
        // it after the cancel.
        framework::takeCancelledLine(lines, d->voucher.lines, d->insertedRow, rowLine);
        showTotals();
    };
    // A posted row is no longer an insert that a later cancel should take out of the voucher.
    l.events().afterPost = [this](Dataset &) { d->insertedRow = -1; };
    l.events().beforeDelete = [this](Dataset &lines) {
        if (d->showing)
            return;
        // Taken before the delete, while recNo() still stands on the row that goes.
        const int row = lines.recNo() - 1;
        // A line whose item moved on stays; the voucher tells why.
        if (row >= 0 && row < d->voucher.lines.size())
            d->voucher.removeLine(row);
    };
    l.events().afterDelete = [this](Dataset &) { showTotals(); };
    // Read-only is a flag of the whole column and not of a cell, so it has to be set anew whenever
    // another row becomes the current one.
    d->lineWatch = l.subscribe([this](const platform::DatasetChange &change) {
        if (!d->showing && change.kind == platform::DatasetChange::Kind::Scrolled)
            showLineAccess();
    });
}

void TfPortfolioVoucher::lineEdited(platform::Field &field)
{
    const int row = framework::takeEditedLine(d->voucher, d->lines, d->showing, field, RuleFields, TextFields,
                                              [](PortfolioLine &, const QString &, const platform::Field &) {});
    // A negative row means there is nothing to show for this change.
    if (row < 0)
        return;
    // The whole line is written back, not just the typed field, because the voucher's rules may
    // have changed others along with it.
    showLine(row);
    showTotals();
    // What showLineAccess allows can change with this field, so it does not wait for the next
    // scroll.
    if (field.name().compare(u"FIRCEK"_s, Qt::CaseInsensitive) == 0)
        showLineAccess();
}

void TfPortfolioVoucher::showLine(int row)
{
    framework::showEditedLine(d->lines, d->showing, d->voucher.lines, row, lineWriter(d->voucher.header.BOREFNO));
}

// Fills the dataset anew from the voucher, for use wherever the voucher as a whole has changed:
// read, newly made, saved or given picked items. The hooks are quiet during the refill, so the
// totals and the column access are brought up to date by hand afterwards.
void TfPortfolioVoucher::showLines()
{
    framework::refillLines(d->lines, d->showing, d->voucher.lines, lineWriter(d->voucher.header.BOREFNO));
    showTotals();
    showLineAccess();
}

void TfPortfolioVoucher::showTotals()
{
    Dataset &h = d->header;
    // With a header that is not being edited, the totals are computed in the voucher alone and the
    // header's fields stay as they are.
    if (!h.isEditing()) {
        d->voucher.computeTotals();
        return;
    }
    // The weighted due date counts from the header's date as typed.
    d->voucher.takeHeader(h);
    d->voucher.computeTotals();
    // Puts back the former value on leaving, not plainly false, so a call made while the form is
    // already writing leaves the hooks quiet.
    const QScopedValueRollback showing(d->showing, true);
    const PortfolioVoucherHeader &v = d->voucher.header;
    for (const auto &[name, value] : {std::pair{u"ADET"_s, v.ADET}, std::pair{u"TUTAR"_s, v.TUTAR},
                                      std::pair{u"TUTARTL"_s, v.TUTARTL}, std::pair{u"VADEGUN"_s, v.VADEGUN}}) {
        platform::Field &field = h.fieldByName(name);
        // Set only on a difference, so a voucher whose stored totals agree with the computed ones
        // is not changed by being shown.
        if (field.asFloat() != value)
            field.setValue(value);
    }
    platform::Field &due = h.fieldByName(u"VADETAR"_s);
    const QVariant dueValue = v.VADETAR.isValid() ? QVariant(v.VADETAR) : QVariant(QMetaType(QMetaType::QDateTime));
    // Compared as the wall clock shows it, to the second, as it is stored:
    // a voucher shown as read holds no change.
    const QDateTime shown = due.asDateTime();
    // A stored 10:15:30.000 and a computed 10:15:30.400 are 400 ms apart and count as equal. A gap
    // of 1000 ms or more, another day, or a date on one side only writes the computed value, which
    // is null if there is none.
    if (shown.isValid() != v.VADETAR.isValid()
        || (shown.isValid()
            && (shown.date() != v.VADETAR.date() || qAbs(shown.time().msecsTo(v.VADETAR.time())) >= 1000)))
        due.setValue(dueValue);
}

void TfPortfolioVoucher::chesap()
{
    showTotals();
}

// Sets the read-only flags for the current row. A row the voucher does not hold, such as -1 while
// the dataset is not active, leaves the columns handled here open.
void TfPortfolioVoucher::showLineAccess()
{
    framework::GridLevel &grid = detailLevel();
    const int row = d->lines.isActive() ? d->lines.recNo() - 1 : -1;
    const bool known = row >= 0 && row < d->voucher.lines.size();
    const bool identity = !known || d->voucher.lineIdentityEditable(row);
    for (const QString &column : IdentityColumns)
        if (const int c = framework::CxGridKolonBul(grid, column); c >= 0)
            grid.column(c).readOnly = !identity;
    // The bank card is typed on the firm's own items only.
    if (const int c = framework::CxGridKolonBul(grid, u"BKODU"_s); c >= 0)
        grid.column(c).readOnly = known && !d->voucher.lines.at(row).own();
}

void TfPortfolioVoucher::loadEntryRecord()
{
    // A record being inserted has nothing stored to read; headerNewRecord fills it.
    if (lInserting)
        return;
    readListedDocument(d->header, VoucherNo);
    Tfmastdet2i::loadEntryRecord();
}

void TfPortfolioVoucher::readLines()
{
    const double borefno
        = d->header.isActive() && !d->header.isEmpty() ? d->header.fieldByName(VoucherNo).asFloat() : 0;
    // With no number, or a voucher that cannot be opened, header and lines are emptied. Otherwise
    // the lines of the voucher shown before would stand under the new header.
    if (borefno <= 0 || !d->voucher.open(borefno)) {
        d->voucher.header = {};
        d->voucher.lines.clear();
    }
    showLines();
    EkranAyarla();
    // Names the base on purpose: the recordSaved of this class would run showLines a second time.
    TfBaseFormDBMD::recordSaved();
}

// Shows the lines as the voucher holds them after the save. showLines writes all rows anew, so the
// base is told once more behind it that the record is saved.
void TfPortfolioVoucher::recordSaved()
{
    TfBaseFormDBMD::recordSaved();
    showLines();
    TfBaseFormDBMD::recordSaved();
}

// The order counts. create makes the voucher with the form's kind, and showHeader copies its
// header into the new row. Only then may showLines run, because its totals take the header back
// from the row while that is being edited, and an unfilled row would wipe what create has set.
void TfPortfolioVoucher::headerNewRecord()
{
    d->voucher.create(Fsctip);
    {
        const QScopedValueRollback showing(d->showing, true);
        d->voucher.showHeader(d->header);
    }
    showLines();
    EkranAyarla();
}

// Holds for a voucher that has a number, is not being inserted and has no pending change. Only
// then do the tables, from which printData reads, agree with the screen.
bool TfPortfolioVoucher::storedAsShown() const
{
    return d->header.isActive() && d->header.state() != Dataset::State::Insert && !hasChanges()
        && d->voucher.header.BOREFNO > 0;
}

// Takes the codes and the date from the header as typed, so the list follows the screen even
// before a save. Without a header row those three stay at their defaults.
PortfolioPickRequest TfPortfolioVoucher::pickRequest() const
{
    PortfolioPickRequest r;
    r.family = m_family;
    r.kind = Fsctip;
    const bool open = d->header.isActive() && !d->header.isEmpty();
    if (open) {
        r.account = d->header.fieldByName(u"KODU"_s).asString().trimmed();
        r.bank = d->header.fieldByName(u"BKODU"_s).asString().trimmed();
        r.date = d->header.fieldByName(u"TARIH"_s).asDateTime().date();
    }
    // The items already on the voucher go along, so that the list's reader knows them. A line
    // without an item number has none to name.
    for (const PortfolioLine &line : std::as_const(d->voucher.lines))
        if (line.EREFNO > 0)
            r.items << line.EREFNO;
    return r;
}

void TfPortfolioVoucher::appendPicked(const QList<PortfolioLine> &picked)
{
    if (picked.isEmpty() || !linesEditable())
        return;
    // An open row is posted first, since showLines below replaces all rows, the one being typed
    // included.
    if (d->lines.isEditing())
        d->lines.post();
    for (const PortfolioLine &line : picked)
        d->voucher.appendPicked(line);
    // The lines as the voucher holds them now, with the hooks quiet.
    showLines();
    // Leaves the user on the last of the lines just added.
    d->lines.last();
}

void TfPortfolioVoucher::KartListesiClick()
{
    if (!linesEditable())
        return;
    if (d->lines.isEditing())
        d->lines.post();
    core::Session &s = session();
    // The form passes itself as the sender, which the list window then asks for pickRequest. The
    // date is not among the extras; the list takes it from that request if the opening brought
    // none.
    const core::OpenerCall call{
        .session = s,
        .sender = this,
        .extras = {{u"cGelYer"_s, u"S"_s}},
    };
    s.registry().part<core::FormOpeners>().open(
        m_family == PortfolioFamily::Note ? u"senkartAc"_s : u"cekkartAc"_s, call);
}

// Answers the lookup button of a line's cell: finds the table and key for the column, lets the
// user choose and writes the code into the line. Columns other than the three in LookupColumns do
// nothing.
void TfPortfolioVoucher::cxGrid1DBTableView1ButtonClick(const QString &fieldName, QObject *, int)
{
    Dataset &l = d->lines;
    const int row = l.recNo() - 1;
    if (!linesEditable() || row < 0 || row >= d->voucher.lines.size())
        return;
    const QString name = fieldName.toUpper();
    framework::LookupRequest r;
    if (name == u"BKODU") {
        // The same rule as in showLineAccess: the bank card may be chosen on the firm's own items
        // only.
        if (!d->voucher.lines.at(row).own())
            return;
        r.table = u"BANKA"_s;
        r.keyField = u"BKODU"_s;
    } else if (name == u"MUHKODU") {
        // The key's name differs from the column's here: the search runs over HESAPKODU, and the
        // chosen value goes into MUHKODU.
        r.table = u"MHHESAPPLAN"_s;
        r.keyField = u"HESAPKODU"_s;
    } else if (name == u"MASMERKOD") {
        r.table = u"MHMASRAF"_s;
        r.keyField = u"MASMERKOD"_s;
    } else {
        return;
    }
    r.order = r.keyField;
    r.searchText = l.fieldByName(name).asString();
    const framework::LookupResult chosen = framework::ListedenSec(session(), r);
    // Closing the list without a choice returns before edit(), so the line is not opened for a
    // change.
    if (!chosen || chosen->isEmpty())
        return;
    if (!l.isEditing())
        l.edit();
    // Setting the field runs its change hook, so the voucher's rules answer a chosen code as they
    // do a typed one.
    l.fieldByName(name).setValue(chosen->first());
}

namespace {

/// The located record of a voucher's print: its table and the key the
/// header gives it; none for a kind that prints nothing.
struct PrintParty
{
    QString table;
    QString key;
};

// Kind "56" counts as an account kind here, giving KART by KODU, although keepsCashDesk holds for
// it too. An empty table tells the callers that there is no record to locate.
PrintParty printParty(PortfolioFamily family, const QString &kind)
{
    if (AccountPrintKinds.contains(kind))
        return {u"KART"_s, u"KODU"_s};
    if (BankPrintKinds.contains(kind))
        return {u"BANKA"_s, u"BKODU"_s};
    if (family == PortfolioFamily::Note && kind == u"69")
        return {u"KASAM"_s, u"KASAKOD"_s};
    return {};
}

// Closes an open dataset before it gets new SQL and parameters, so each print reads the rows as
// stored at that moment.
void reopen(platform::QueryDataset &q, const QString &sql, const platform::SqlParams &params)
{
    if (q.isActive())
        q.close();
    q.setSql(sql, params);
    q.open();
}

} // namespace

// Gathers the stored header, lines and located record for both printing and report design. The
// request points to datasets of the form: the next call reopens them with new rows, and they end
// with the form.
framework::PrintListRequest TfPortfolioVoucher::printData()
{
    const PortfolioTables tables = portfolioTables(m_family);
    // A voucher that is unsaved or changed is looked up under the number 0, not under its own.
    const double borefno = storedAsShown() ? d->voucher.header.BOREFNO : 0;
    const platform::SqlParams key{{VoucherNo, borefno}};
    reopen(d->printHeader, u"SELECT * FROM "_s + tables.vouchers + u" WHERE BOREFNO = :BOREFNO"_s, key);
    // Each movement brings its item's columns through B.*. EREFNO thus comes once, from the item,
    // and the lines stand in the order of their EHREFNO.
    reopen(d->printLines,
           u"SELECT B.*, A.EHREFNO, A.BOREFNO, A.DURUM, A.MUHKODU, A.MASMERKOD FROM "_s + tables.movements + u" A JOIN "_s
               + tables.items + u" B ON B.EREFNO = A.EREFNO WHERE A.BOREFNO = :BOREFNO ORDER BY A.EHREFNO"_s,
           key);
    framework::PrintListRequest request;
    request.FRkodu = m_family == PortfolioFamily::Note ? u"F_SEN1"_s : u"F_CEK1"_s;
    request.FcSecDiz = u"F"_s;
    request.FDSetDetail = &d->printLines;
    request.FDSetMaster = &d->printHeader;
    request.datasets = {{tables.vouchers, &d->printHeader}, {tables.movements, &d->printLines}};
    request.FSenderForm = this;
    if (const PrintParty party = printParty(m_family, Fsctip); !party.table.isEmpty()) {
        // The code comes from the header row just read for the print, not from the one on the
        // screen. If no row was found, the search runs with an empty code.
        const QString code = d->printHeader.isEmpty() ? QString() : d->printHeader.fieldByName(party.key).asString().trimmed();
        const SqlCondition row = SqlCondition::equals(party.key, code);
        reopen(d->printParty, u"SELECT * FROM "_s + party.table + row.where(), row.params());
        request.FLocateDataSetName = &d->printParty;
        request.FLocateDataSetKeyField = party.key;
        request.FLocateDataSetKeyValue = code;
        request.datasets << framework::NamedDataset{party.table, &d->printParty};
    }
    return request;
}

void TfPortfolioVoucher::BordroYazdir1Click()
{
    if (!storedAsShown()) {
        core::UyariGoster(u"Önce kaydetmelisiniz"_s);
        return;
    }
    const framework::PrintListRequest data = printData();
    // Null for a kind that printParty has no table for. Such a voucher is not printed and no
    // message is given.
    if (!data.FLocateDataSetName)
        return;
    printing::FormBasim(session(), formPrint(data));
}

// Asks for no saved voucher, unlike printing: the report list also opens with the datasets
// printData has read under the number 0.
void TfPortfolioVoucher::BordroDizayn1Click()
{
    framework::RaporListesiAc(session(), printData());
}

// Carries the request over into the form FormBasim takes. The datasets are passed on as pointers,
// so they must stay open until the print is done.
printing::FormBasimRequest formPrint(const framework::PrintListRequest &data)
{
    printing::FormBasimRequest request;
    request.cRKodu = data.FRkodu;
    request.DSetDetail = data.FDSetDetail;
    request.DSetMaster = data.FDSetMaster;
    request.LocateDataSet = data.FLocateDataSetName;
    request.LocateKeyField = data.FLocateDataSetKeyField;
    request.LocateKeyValue = data.FLocateDataSetKeyValue.toString();
    request.datasets = data.datasets;
    request.sender = data.FSenderForm;
    return request;
}

void TfPortfolioVoucher::SiraliOlustur1Click()
{
    core::notYetAvailable();
}

void TfPortfolioVoucher::SenetBastir1Click()
{
    core::notYetAvailable();
}

namespace {

template<typename Form>
Form *openVoucherForm(const core::OpenerCall &call, PortfolioFamily family)
{
    core::Session &s = call.session;
    core::OpenerArguments arguments(call);
    const QString kind = arguments.text(u"cIslemTur"_s);
    // Has to come after the last argument this opener knows has been read; whatever is still
    // unread by now counts as unknown.
    arguments.refuseUnread();
    const bool notes = family == PortfolioFamily::Note;
    const QString entry = notes ? u"M_SEN_BORDRO_GIRIS"_s : u"M_CEK_BORDRO_GIRIS"_s;
    const QString earlier = notes ? u"M_SEN_ESKI_BORDRO"_s : u"M_CEK_ESKI_BORDRO"_s;
    // The condition binds before the choice: a new voucher and one opened for a kind both need the
    // entry right. The access asked for depends on lyeni alone, so a stored voucher opened with
    // kind "51" needs the entry right but only Open access.
    if (!core::documentAllowed(s, call.lyeni || !kind.isEmpty() ? entry : earlier,
                               call.lyeni ? core::DocumentAccess::Create : core::DocumentAccess::Open,
                               core::Notify::Show))
        return nullptr;
    const PortfolioTables tables = portfolioTables(family);
    return framework::openCard<Form>(s, tables.vouchers, notes ? u"Senet Bordroları"_s : u"Çek Bordroları"_s,
                                     call.lsorgu, call.lyeni, call.csorgu, [&](Form &f) {
                                         f.cActivePage = call.cActivePage;
                                         // MasterShow chooses its right by Fsctip and
                                         // headerNewRecord makes the voucher with it, so the kind
                                         // is put on the form as part of opening it.
                                         f.Fsctip = kind;
                                     });
}

} // namespace

Tfcek *cekAc(const core::OpenerCall &call)
{
    return openVoucherForm<Tfcek>(call, PortfolioFamily::Cheque);
}

Tfsen *senAc(const core::OpenerCall &call)
{
    return openVoucherForm<Tfsen>(call, PortfolioFamily::Note);
}

// Makes the two voucher forms reachable by name and states which item columns their line lists
// add.
void registerPortfolioVoucherForms(core::Registry &registry)
{
    // The line grids show each movement with its item's columns.
    const QStringList item = {u"FIRCEK"_s, u"BORCLU"_s, u"BKODU"_s,  u"BANKA"_s,  u"SUBE"_s,   u"HESAPNO"_s,
                              u"CEKNO"_s,  u"VADE"_s,   u"TUTAR"_s,  u"DOVKOD"_s, u"DOVKUR"_s, u"TUTARTL"_s};
    // L_CEKH gets the twelve item columns, L_SENH the same and the guarantor's four. Both names
    // are also the designs MasterShow gives to layOutDetailGrid, so they must agree.
    auto &supplied = registry.part<framework::SuppliedListColumns>();
    supplied.add(u"L_CEKH"_s, item);
    supplied.add(u"L_SENH"_s, item + QStringList{u"KEFILADI"_s, u"KEFILADR"_s, u"KEFILVNO"_s, u"KEFILTEL"_s});
    core::FormOpeners &openers = registry.part<core::FormOpeners>();
    // Openers called by name give nothing back, so neither the form nor the nullptr of a refusal
    // reaches the caller.
    openers.registerOpener(u"cekAc"_s, [](const core::OpenerCall &call) { cekAc(call); });
    openers.registerOpener(u"senAc"_s, [](const core::OpenerCall &call) { senAc(call); });
}

} // namespace vexa::treasury
