/*
 * Puts a button bar above the activity list and the optional-item list of the quotation form and
 * opens the matching card, mail or SMS form for the quotation in the header. The pages and grids
 * are found by object name, so QuotationPanels has to build them before build() runs here.
 * Handlers read the header or the list row at the moment of the click and return without a word
 * when there is none. Other forms are reached through the opener registry by name, with the
 * account code and quotation number passed as arguments.
 */
#include "quotations/form/quotationactivities.h"

#include "quotations/document/quotationdocument.h"
#include "quotations/form/quotationpanels.h"
#include "quotations/form/tfteklif.h"

#include "accounts/cardactions/faxactivity.h"
#include "core/messages/messageservice.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "framework/grid/datagrid.h"
#include "framework/widgets/controlevent.h"
#include "invoicing/invoicingmessages.h"
#include "messaging/mailgonder.h"
#include "messaging/mailrequest.h"
#include "platform/data/field.h"
#include "platform/db/query.h"
#include "platform/db/sqlcondition.h"

#include <QBoxLayout>
#include <QTableView>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace vexa::quotations {

using platform::Dataset;
using platform::SqlCondition;

namespace {

/// The account's name, mail address and mobile number.
struct AccountContact
{
    QString firma;
    QString email;
    QString ceptel;
};

// Takes the first KART row with this code. A code that is not found gives three empty strings
// rather than an error. Mail address and number are trimmed, the name is passed on as stored.
AccountContact contactOf(core::Session &session, const QString &kodu)
{
    platform::Query card(session.DBConn, u"SELECT FIRMA, EMAIL, CEPTEL FROM KART WHERE KODU = :KODU"_s);
    card.exec({{u"KODU"_s, kodu}});
    if (!card.next())
        return {};
    return {card.text(u"FIRMA"_s), card.text(u"EMAIL"_s).trimmed(), card.text(u"CEPTEL"_s).trimmed()};
}

} // namespace

struct QuotationActivities::Private
{
    Private(core::Session &session, Tfteklif &form, QuotationDocument &document, QuotationPanels &panels)
        : session(session)
        , form(form)
        , document(document)
        , panels(panels)
    {
    }

    // References only: the session, form, document and panels have to outlive this object.
    core::Session &session;
    Tfteklif &form;
    QuotationDocument &document;
    QuotationPanels &panels;

    const Dataset &header() const { return document.teklif; }
    // An open dataset without a row counts as no quotation. kodu() and fisno() then give an empty
    // string and 0 instead of reading a field.
    bool hasQuotation() const { return header().isActive() && !header().isEmpty(); }
    QString kodu() const { return hasQuotation() ? header().fieldByName(u"KODU"_s).asString().trimmed() : QString(); }
    double fisno() const { return hasQuotation() ? header().fieldByName(u"FISNO"_s).asFloat() : 0; }

    // Takes its parent widget from the bar, so the bar must already sit in a page's layout. The
    // form is the context of the connection, which ends with the form; `owner` is held as a plain
    // pointer and has to live as long as the button can be clicked.
    QToolButton *button(QBoxLayout &bar, const char *name, const QString &caption, void (QuotationActivities::*handler)(),
                        QuotationActivities *owner)
    {
        auto *b = new QToolButton(bar.parentWidget());
        b->setObjectName(QLatin1String(name));
        b->setText(caption);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        bar.addWidget(b);
        QObject::connect(b, &QToolButton::clicked, &form,
                         [owner, handler] { framework::runControlEvent([owner, handler] { (owner->*handler)(); }); });
        return b;
    }

    /// A button bar above the list of the side page `page`.
    QBoxLayout *barOn(const char *page)
    {
        auto *widget = form.findChild<QWidget *>(QLatin1String(page));
        // Without the page, or with a layout that is not a box, the result is null; build() then
        // skips that page's buttons and their pointers stay null.
        auto *layout = widget ? qobject_cast<QBoxLayout *>(widget->layout()) : nullptr;
        if (!layout)
            return nullptr;
        auto *bar = new QHBoxLayout;
        bar->setContentsMargins(0, 0, 0, 0);
        // Index 0 puts the bar above the grid already in the layout. This also gives the bar its
        // parent widget, which button() needs, so it has to come before the first button.
        layout->insertLayout(0, bar);
        return bar;
    }

    void onDoubleClick(const char *grid, void (QuotationActivities::*handler)(), QuotationActivities *owner)
    {
        auto *list = form.findChild<framework::DataGrid *>(QLatin1String(grid));
        // The signal comes from the view of the grid's level; with no grid, level or view nothing
        // is connected. The clicked index is ignored, as the handlers read the current row of the
        // list's dataset.
        QTableView *view = list && list->level() ? list->view(*list->level()) : nullptr;
        if (view)
            QObject::connect(view, &QTableView::doubleClicked, &form,
                             [owner, handler] { framework::runControlEvent([owner, handler] { (owner->*handler)(); }); });
    }

    void open(const QString &opener, core::OpenerCall call) const
    {
        // The target is looked up by name when it is opened, so this code needs no header of the
        // form behind it.
        session.registry().part<core::FormOpeners>().open(opener, call);
    }
};

QuotationActivities::QuotationActivities(core::Session &session, Tfteklif &form, QuotationDocument &document,
                                         QuotationPanels &panels)
    : d(std::make_unique<Private>(session, form, document, panels))
{
}

QuotationActivities::~QuotationActivities() = default;

// To be called once: a second call would add a second bar to each page and connect the double
// clicks twice, opening two cards for one double click.
void QuotationActivities::build()
{
    if (QBoxLayout *bar = d->barOn("TabAktivite")) {
        sbFaxEkle = d->button(*bar, "sbFaxEkle", u"Faks"_s, &QuotationActivities::sbFaxEkleClick, this);
        sbEmailEkle = d->button(*bar, "sbEmailEkle", u"E-Mail"_s, &QuotationActivities::sbEmailEkleClick, this);
        sbAktiviteEkle = d->button(*bar, "sbAktiviteEkle", u"Yeni Aktivite"_s, &QuotationActivities::sbAktiviteEkleClick, this);
        sbSMSGonder = d->button(*bar, "sbSMSGonder", u"SMS"_s, &QuotationActivities::sbSMSGonderClick, this);
        // The stretch takes the spare width, which keeps the buttons together at the left.
        bar->addStretch();
    }
    if (QBoxLayout *bar = d->barOn("TabOpsiyonel")) {
        sbOpsiyonEkle = d->button(*bar, "sbOpsiyonEkle", u"Yeni Opsiyon"_s, &QuotationActivities::sbOpsiyonEkleClick, this);
        bar->addStretch();
    }
    d->onDoubleClick("cxGridAktivite", &QuotationActivities::DBGrid3DblClick, this);
    d->onDoubleClick("cxGridOpsiyonel", &QuotationActivities::DBGridOpsiyonDblClick, this);
}

void QuotationActivities::sbFaxEkleClick()
{
    // Only the insert state is stopped; a stored quotation that is being edited passes.
    if (!d->hasQuotation() || d->header().state() == Dataset::State::Insert)
        return;
    // A result of 0 or less leaves the list as it is, without a new query.
    if (accounts::recordFaxActivity(d->session, d->kodu(), d->fisno()) > 0)
        d->panels.Aktivite_Refresh();
}

void QuotationActivities::sbEmailEkleClick()
{
    if (!d->hasQuotation())
        return;
    const AccountContact contact = contactOf(d->session, d->kodu());
    messaging::MailRequest request;
    request.recipients.add(d->kodu(), contact.firma, contact.email);
    request.subject = d->header().fieldByName(u"TEKLIFKONU"_s).asString();
    request.quotationNo = d->fisno();
    messaging::MailGonder(d->session, request);
}

void QuotationActivities::sbSMSGonderClick()
{
    if (!d->hasQuotation())
        return;
    const AccountContact contact = contactOf(d->session, d->kodu());
    // The three lists go together by position, one entry each for the one account. An account
    // without a mobile number therefore gives a list holding one empty string, not an empty list.
    d->open(u"sendsmsAc"_s, {.session = d->session,
                             .sender = &d->form,
                             .extras = {{u"aKodlar"_s, QStringList{d->kodu()}},
                                        {u"aAdlar"_s, QStringList{contact.firma}},
                                        {u"aTelefonlar"_s, QStringList{contact.ceptel}},
                                        {u"cKartTipi"_s, u"K"_s},
                                        {u"nTeklifNo"_s, d->fisno()},
                                        {u"lKapat"_s, false}}});
}

void QuotationActivities::sbAktiviteEkleClick()
{
    if (!d->hasQuotation())
        return;
    d->open(u"gorusmeler2Ac"_s, {.session = d->session,
                                 .lyeni = true,
                                 .sender = &d->form,
                                 .extras = {{u"cKodu"_s, d->kodu()},
                                            {u"nTeklifNo"_s, d->fisno()},
                                            {u"cTakipRefno"_s, d->header().fieldByName(u"TAKIPREFNO"_s).asString()}}});
}

void QuotationActivities::DBGrid3DblClick()
{
    const Dataset &list = d->panels.activities();
    if (!list.isActive() || list.isEmpty())
        return;
    // The condition picks the one activity by the GORUSNO of the list's row, while account and
    // quotation number come from the header.
    d->open(u"gorusmeler2Ac"_s, {.session = d->session,
                                 .csorgu = SqlCondition::equals(u"GORUSNO"_s, list.fieldByName(u"GORUSNO"_s).asFloat()),
                                 .cActivePage = u"1"_s,
                                 .sender = &d->form,
                                 .extras = {{u"cKodu"_s, d->kodu()}, {u"nTeklifNo"_s, d->fisno()}}});
}

void QuotationActivities::sbOpsiyonEkleClick()
{
    if (!d->hasQuotation())
        return;
    // Tested after hasQuotation(), so an empty form gives no message.
    if (d->form.unsaved()) {
        core::UyariGoster(invoicing::messages::SaveFirst);
        return;
    }
    d->open(u"teklif_opsiyonelAc"_s, {.session = d->session,
                                      .lyeni = true,
                                      .cActivePage = u"1"_s,
                                      .sender = &d->form,
                                      .extras = {{u"nFisNo"_s, d->fisno()}, {u"cModul"_s, d->form.cmodul}}});
}

void QuotationActivities::DBGridOpsiyonDblClick()
{
    // Unsaved header changes are not tested here, unlike for a new item: the row was read from the
    // table, so its item is already stored.
    const Dataset &list = d->panels.optionalItems();
    if (!list.isActive() || list.isEmpty())
        return;
    d->open(u"teklif_opsiyonelAc"_s, {.session = d->session,
                                      .csorgu = SqlCondition::equals(u"REFNO"_s, list.fieldByName(u"REFNO"_s).asFloat()),
                                      .cActivePage = u"1"_s,
                                      .sender = &d->form,
                                      .extras = {{u"nFisNo"_s, d->fisno()}, {u"cModul"_s, d->form.cmodul}}});
}

} // namespace vexa::quotations
