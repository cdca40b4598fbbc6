/*
 * Runs the entry window for a transfer between two cash desks on one in-memory record. The
 * constructor creates the record's fields, binds an editor to each and hooks the amounts CTUTAR
 * and GTUTAR; MasterShow then opens the record and begins the first transfer, so it must run
 * before anything is entered. The rules stay outside the window: transfer() copies the record into
 * a CashTransfer, a free function works on that copy, and show() writes a changed copy back. The
 * flag m_copying keeps these write-backs from starting another recalculation.
 */
#include "treasury/cash/tfkasah02.h"

#include "core/rights/rights.h"
#include "core/session/session.h"
#include "framework/forms/windowhost.h"
#include "framework/lookups/tqvldbcomedit5.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/editorcolors.h"
#include "framework/widgets/editorfactory.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "treasury/cash/cashboxrights.h"
#include "treasury/cash/cashtransfer.h"

#include <QAction>
#include <QLabel>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::treasury {

using platform::FieldType;

namespace {

// One field of the in-memory record. The size is a text length; date and number fields carry 0.
struct Column
{
    const char16_t *name;
    FieldType type;
    int size;
};

// transfer() and show() name these same twelve fields one by one, so a field added here must be
// added there and to CashTransfer as well, or its value is neither saved nor reset for the next
// transfer.
constexpr Column Columns[] = {
    {u"HTARIH", FieldType::DateTime, 0}, {u"CKASAKOD", FieldType::Text, 15}, {u"CDOVKOD", FieldType::Text, 3},
    {u"CTUTAR", FieldType::Float, 0},    {u"CTUTARTL", FieldType::Float, 0}, {u"GKASAKOD", FieldType::Text, 15},
    {u"GDOVKOD", FieldType::Text, 3},    {u"GTUTAR", FieldType::Float, 0},   {u"GTUTARTL", FieldType::Float, 0},
    {u"YETKIKODU", FieldType::Text, 15}, {u"CEVRAK", FieldType::Text, 50},   {u"CACIKLAMA", FieldType::Text, 50},
};

} // namespace

Tfkasah02::Tfkasah02(core::Session &session, QWidget *parent)
    : TfBaseForm(session, parent)
    , m_record(std::make_unique<platform::MemoryDataset>())
{
    setObjectName(u"fkasah02"_s);
    setWindowTitle(u"Kasa Virman"_s);
    // Qt deletes the form once it is closed, so a pointer obtained from kasah02Ac must not be used
    // after that.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(640, 330);
    // The fields have to exist before the editors below are built, because those look them up in
    // the record by name.
    for (const Column &c : Columns)
        m_record->addField(QString::fromUtf16(c.name), c.type, c.size);

    auto *layout = new QVBoxLayout(this);
    ToolBar1 = new QToolBar(this);
    // The handler is copied into the connection, since the parameter is gone by the time the
    // button is pressed. Each press goes through runControlEvent, as do all three buttons.
    const auto button = [this](const QString &caption, std::function<void()> handler) {
        QAction *action = ToolBar1->addAction(caption);
        connect(action, &QAction::triggered, this, [handler] { framework::runControlEvent(handler); });
        return action;
    };
    tbYeni = button(u"Yeni Kayıt"_s, [this] { tbYeniClick(); });
    tbKaydet = button(u"Kaydet"_s, [this] { tbKaydetClick(); });
    ToolButton8 = button(u"Çıkış"_s, [this] { ToolButton8Click(); });
    layout->addWidget(ToolBar1);
    auto *pages = new QTabWidget(this);
    auto *page = new QWidget(pages);
    pages->addTab(page, u"Giriş"_s);
    layout->addWidget(pages);

    const framework::EditorColors colors = framework::EditorColors::fromSession(session);
    const framework::EditorFactory factory(colors);
    const auto label = [page](const QString &caption, int x, int y) {
        auto *l = new QLabel(caption, page);
        l->setGeometry(x, y + 2, 110, 21);
    };
    // The field name also becomes the object name, so an editor can be found on the page by its
    // field.
    const auto edit = [&](const QString &field, int x, int y, int width) {
        QWidget *control = factory.createFor(*m_record, field, page);
        control->setObjectName(field);
        control->setGeometry(x, y, width, 21);
    };
    // Builds a code editor over a lookup table; the key column also serves as the sort order. The
    // control is returned so that the cash desk and authorisation code editors can be given their
    // rights-based lookup settings, while the currency editors go without.
    const auto lookup = [&](const QString &field, const QString &table, const QString &key, const QString &filter,
                            int x, int y) {
        auto *control = new framework::TQVLDBComEdit5(session, page);
        control->setObjectName(field);
        control->setGeometry(x, y, 130, 21);
        control->setXlTable(table);
        control->setXlKey(key);
        control->setXlOrder(key);
        control->setXlFilter(filter);
        control->link().setColors(colors);
        control->link().bind(m_record.get(), field);
        // Both closures hold the bare control pointer; they are stored in that same control.
        control->setOnClickButton([control] { control->btnclick(); });
        control->setOnExit([control] { control->OnExitXX(); });
        return control;
    };
    label(u"Tarih"_s, 10, 10);
    edit(u"HTARIH"_s, 130, 10, 110);
    label(u"Çıkış Kasa Kodu"_s, 10, 40);
    lookup(u"CKASAKOD"_s, u"KASAM"_s, u"KASAKOD"_s, {}, 130, 40)->setCodeLookup(KasaKoduLookupAyarla(session));
    label(u"P.Cinsi"_s, 10, 70);
    lookup(u"CDOVKOD"_s, u"DOVIZ"_s, u"DOVKOD"_s, {}, 130, 70);
    label(u"Çıkış Tutar"_s, 10, 100);
    edit(u"CTUTAR"_s, 130, 100, 130);
    label(u"Çıkış Tutar (TL)"_s, 10, 130);
    edit(u"CTUTARTL"_s, 130, 130, 130);
    label(u"Giriş Kasa Kodu"_s, 320, 40);
    lookup(u"GKASAKOD"_s, u"KASAM"_s, u"KASAKOD"_s, {}, 440, 40)->setCodeLookup(KasaKoduLookupAyarla(session));
    label(u"P.Cinsi"_s, 320, 70);
    lookup(u"GDOVKOD"_s, u"DOVIZ"_s, u"DOVKOD"_s, {}, 440, 70);
    label(u"Giriş Tutar"_s, 320, 100);
    edit(u"GTUTAR"_s, 440, 100, 130);
    label(u"Giriş Tutar (TL)"_s, 320, 130);
    edit(u"GTUTARTL"_s, 440, 130, 130);
    label(u"Yetki Kodu"_s, 10, 160);
    lookup(u"YETKIKODU"_s, u"OKOD"_s, u"OKOD"_s, u"falan='YETKIKODU'"_s, 130, 160)
        ->setCodeLookup(core::YetkiKoduLookupAyarla(session));
    label(u"Evrak"_s, 10, 190);
    edit(u"CEVRAK"_s, 130, 190, 300);
    label(u"Açıklama"_s, 10, 220);
    edit(u"CACIKLAMA"_s, 130, 220, 440);

    // Only CTUTAR and GTUTAR start a recalculation. A value typed into CTUTARTL, GTUTARTL or a
    // currency field stays as entered until one of these two amounts changes.
    m_record->fieldByName(u"CTUTAR"_s).setOnChange([this](platform::Field &) { dkasahCTUTARChange(); });
    m_record->fieldByName(u"GTUTAR"_s).setOnChange([this](platform::Field &) { dkasahGTUTARChange(); });
}

// Defined here, where MemoryDataset is a complete type; the header only declares it, and the
// unique_ptr could not delete it there.
Tfkasah02::~Tfkasah02() = default;

platform::MemoryDataset &Tfkasah02::dkasah() const
{
    return *m_record;
}

// The record must be open before tbYeniClick appends to it.
void Tfkasah02::MasterShow()
{
    m_record->open();
    tbYeniClick();
}

// The result is a detached copy: changing it does not touch the record until show() is given it.
CashTransfer Tfkasah02::transfer() const
{
    const auto text = [this](const char16_t *field) { return m_record->fieldByName(QString::fromUtf16(field)).asString(); };
    const auto amount = [this](const char16_t *field) { return m_record->fieldByName(QString::fromUtf16(field)).asFloat(); };
    CashTransfer t;
    t.HTARIH = m_record->fieldByName(u"HTARIH"_s).asDateTime();
    t.CKASAKOD = text(u"CKASAKOD");
    t.CDOVKOD = text(u"CDOVKOD");
    t.CTUTAR = amount(u"CTUTAR");
    t.CTUTARTL = amount(u"CTUTARTL");
    t.GKASAKOD = text(u"GKASAKOD");
    t.GDOVKOD = text(u"GDOVKOD");
    t.GTUTAR = amount(u"GTUTAR");
    t.GTUTARTL = amount(u"GTUTARTL");
    t.YETKIKODU = text(u"YETKIKODU");
    t.CEVRAK = text(u"CEVRAK");
    t.CACIKLAMA = text(u"CACIKLAMA");
    return t;
}

// Overwrites all twelve fields, not only those a rule changed, so the argument must be a complete
// transfer, either from transfer() or from newCashTransfer. The record has to be open with a
// current row.
void Tfkasah02::show(const CashTransfer &t)
{
    // The copies of the amount handlers must not call them again.
    m_copying = true;
    const auto set = [this](const char16_t *field, const QVariant &value) {
        m_record->fieldByName(QString::fromUtf16(field)).setValue(value);
    };
    set(u"HTARIH", t.HTARIH);
    set(u"CKASAKOD", t.CKASAKOD);
    set(u"CDOVKOD", t.CDOVKOD);
    set(u"CTUTAR", t.CTUTAR);
    set(u"CTUTARTL", t.CTUTARTL);
    set(u"GKASAKOD", t.GKASAKOD);
    set(u"GDOVKOD", t.GDOVKOD);
    set(u"GTUTAR", t.GTUTAR);
    set(u"GTUTARTL", t.GTUTARTL);
    set(u"YETKIKODU", t.YETKIKODU);
    set(u"CEVRAK", t.CEVRAK);
    set(u"CACIKLAMA", t.CACIKLAMA);
    m_copying = false;
}

// Drops an entry still being edited without asking, then appends a row before show() fills it with
// the starting values.
void Tfkasah02::tbYeniClick()
{
    if (m_record->isEditing())
        m_record->cancel();
    m_record->append();
    show(newCashTransfer(session()));
}

// Posting first ends the edit state, and the copy is taken from the posted row. When KasaVirman
// refuses, the entered values stay in the window; pressing the button again then skips the post
// unless the user has edited the record in between.
bool Tfkasah02::tbKaydetClick()
{
    if (m_record->isEditing())
        m_record->post();
    CashTransfer t = transfer();
    if (!KasaVirman(session(), t))
        return false;
    tbYeniClick();
    return true;
}

// Typing in CTUTAR lands here, the rule adjusts the copy, and show() writes it back. That write
// sets CTUTAR and GTUTAR again, and both nested calls end at the first test because m_copying is
// set.
void Tfkasah02::dkasahCTUTARChange()
{
    if (m_copying || !m_record->isEditing())
        return;
    CashTransfer t = transfer();
    outgoingAmountChanged(session(), t);
    show(t);
}

// The mirror of dkasahCTUTARChange for the incoming side, with the same guard against its own
// write-back.
void Tfkasah02::dkasahGTUTARChange()
{
    if (m_copying || !m_record->isEditing())
        return;
    CashTransfer t = transfer();
    incomingAmountChanged(session(), t);
    show(t);
}

void Tfkasah02::ToolButton8Click()
{
    close();
}

// The window is handed to its host first and filled afterwards; MasterShow is not called by the
// constructor, so any other way of creating the form has to call it too.
Tfkasah02 *kasah02Ac(core::Session &session)
{
    auto *form = new Tfkasah02(session);
    framework::openChildWindow(form);
    form->MasterShow();
    return form;
}

} // namespace vexa::treasury
