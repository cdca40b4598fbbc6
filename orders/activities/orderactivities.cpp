/*
 * Serves the activity page of an order: its list, its buttons, mails and text messages about it,
 * and the rate update of the order's lines. build() wires the buttons and the grid's double click
 * to the handlers, which take the order's key and account from the document header and the current
 * activity from the list. Both are references shared with the form, so the handlers see whatever
 * row is current when they run. The cards, mail and SMS windows themselves are opened through
 * other modules.
 */
#include "orders/activities/orderactivities.h"

#include "orders/documents/orderdocument.h"

#include "accounts/cardactions/faxactivity.h"
#include "core/dictionary/valuelookup.h"
#include "core/html/htmlmail.h"
#include "core/openers/formopeners.h"
#include "core/registry/registry.h"
#include "core/session/session.h"
#include "core/users/personnel.h"
#include "framework/grid/datagrid.h"
#include "framework/widgets/controlevent.h"
#include "invoicing/slipform/tools/lineupdates.h"
#include "messaging/activityrecord.h"
#include "messaging/mailgonder.h"
#include "messaging/mailrequest.h"
#include "messaging/sms/tfsendsms.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/db/query.h"
#include "platform/db/sqlcondition.h"
#include "printing/office/outputnames.h"

#include <QBoxLayout>
#include <QTableView>
#include <QToolButton>

namespace vexa::orders {

using namespace Qt::StringLiterals;
using platform::Dataset;
using printing::rowText;

void refreshOrderActivities(platform::QueryDataset &list, double sipno)
{
    list.close();
    // GORUSMELER carries no authorisation code, so no row filter applies;
    // an order not stored has none of its own (activities of no order have
    // SIPNO 0).
    if (sipno > 0)
        list.setSql(u"SELECT * FROM GORUSMELER WHERE SIPNO = :SIPNO ORDER BY TARIH DESC, GORUSNO DESC"_s,
                    {{u"SIPNO"_s, sipno}});
    else
        list.setSql(u"SELECT * FROM GORUSMELER WHERE 1 = 0"_s);
    list.open();
}

OrderActivities::OrderActivities(core::Session &session, OrderDocument &document, platform::QueryDataset &list,
                                 QWidget *form)
    : m_session(session)
    , m_document(document)
    , m_list(list)
    , m_form(form)
{
}

void OrderActivities::build(QWidget &page, framework::DataGrid &grid)
{
    // A second call must not add another bar or connect the double click twice; the first button's
    // pointer serves as the mark that the page is built.
    if (sbAktiviteEkle)
        return;
    auto *layout = qobject_cast<QBoxLayout *>(page.layout());
    if (!layout)
        return;
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(0, 0, 0, 0);
    // Position 0 puts the bar above whatever the page already holds, which needs a box layout;
    // with another kind of layout nothing is built.
    layout->insertLayout(0, bar);
    const auto button = [&](const char *name, const QString &caption, void (OrderActivities::*handler)()) {
        auto *b = new QToolButton(&page);
        b->setObjectName(QLatin1String(name));
        b->setText(caption);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        bar->addWidget(b);
        // The page is the context of the connection, so it ends with the page. The lambda holds a
        // bare `this`, however, so this object must live as long as the page can send clicks.
        QObject::connect(b, &QToolButton::clicked, &page,
                         [this, handler] { framework::runControlEvent([this, handler] { (this->*handler)(); }); });
        return b;
    };
    sbAktiviteEkle = button("sbAktiviteEkle", u"Yeni Aktivite"_s, &OrderActivities::sbAktiviteEkleClick);
    sbEmailEkle = button("sbEmailEkle", u"E-Mail"_s, &OrderActivities::sbEmailEkleClick);
    sbSMSGonder = button("sbSMSGonder", u"SMS"_s, &OrderActivities::sbSMSGonderClick);
    bar->addStretch();
    // A grid without a level has no view to connect; the buttons work all the same.
    if (QTableView *view = grid.level() ? grid.view(*grid.level()) : nullptr)
        QObject::connect(view, &QTableView::doubleClicked, &page,
                         [this] { framework::runControlEvent([this] { DBGrid3DblClick(); }); });
}

double OrderActivities::sipno() const
{
    // A new order's key is none of the database's yet.
    const Dataset &header = m_document.sipm;
    // Returning 0 makes one test, `sipno() <= 0`, cover a closed header, an empty one and an order
    // still being inserted, even if its SIPNO field is already filled.
    if (!header.isActive() || header.isEmpty() || header.state() == Dataset::State::Insert)
        return 0;
    return header.fieldByName(u"SIPNO"_s).asFloat();
}

QString OrderActivities::kodu() const
{
    return rowText(m_document.sipm, u"KODU"_s);
}

// An activity is tied to its order by SIPNO, so the card opens only once the order is stored.
// Account code and TAKIPREFNO travel along from the header.
void OrderActivities::sbAktiviteEkleClick()
{
    if (sipno() <= 0)
        return;
    m_session.registry().part<core::FormOpeners>().open(
        u"gorusmeler2Ac"_s, {.session = m_session,
                             .lyeni = true,
                             .sender = m_form,
                             .extras = {{u"cKodu"_s, kodu()},
                                        {u"nSipNo"_s, sipno()},
                                        {u"cTakipRefno"_s, rowText(m_document.sipm, u"TAKIPREFNO"_s)}}});
}

void OrderActivities::DBGrid3DblClick()
{
    if (!m_list.isActive() || m_list.isEmpty())
        return;
    // The row is found by its own GORUSNO, while account and order number again come from the
    // header. Without `lyeni` the call asks for an existing record.
    m_session.registry().part<core::FormOpeners>().open(
        u"gorusmeler2Ac"_s,
        {.session = m_session,
         .csorgu = platform::SqlCondition::equals(u"GORUSNO"_s, m_list.fieldByName(u"GORUSNO"_s).asFloat()),
         .cActivePage = u"1"_s,
         .sender = m_form,
         .extras = {{u"cKodu"_s, kodu()}, {u"nSipNo"_s, sipno()}}});
}

void OrderActivities::sbEmailEkleClick()
{
    if (!m_list.isActive() || m_list.isEmpty())
        return;
    const double gorusno = m_list.fieldByName(u"GORUSNO"_s).asFloat();
    if (gorusno < 1)
        return;
    // The activity is read anew by its key because the mail also needs the account's data from
    // KART. The outer join keeps an activity whose KODU has no card; its firm, phone and address
    // are then empty.
    platform::Query activity(m_session.DBConn,
                             u"SELECT G.GORUSNO, G.KODU, G.ACIKLAMA, G.RTARIH, G.RSAAT, G.GORUSULEN, K.FIRMA, K.TELEFON, "
                             "K.CEPTEL, K.ADRES, K.SEMT, K.SEHIR, K.EMAIL FROM GORUSMELER G "
                             "LEFT OUTER JOIN KART K ON K.KODU = G.KODU WHERE G.GORUSNO = :GORUSNO"_s);
    activity.exec({{u"GORUSNO"_s, gorusno}});
    if (!activity.next())
        return;
    const auto text = [&activity](const char *column) { return activity.text(QLatin1String(column)).trimmed(); };
    const auto fragment = [](const char *kind, const core::HtmlMailMetinleri &texts = {}) {
        return core::HtmlMailParcaAl(QLatin1String(kind), texts);
    };
    QStringList parts{fragment("PAGEHEADER"),
                      fragment("PAGEHEAD", {.text1 = u"Aşağıda ilgili görüşme/aktivite bilgilerini bulabilirsiniz. Lütfen en "
                                                     "kısa zamanda programınıza alarak bilgi veriniz."_s}),
                      fragment("TABLEHEAD", {.text1 = u"Aktivite ("_s + text("FIRMA") + u')'})};
    // Appends one label and value line to the table. The order of the calls is the order in the
    // mail, between TABLEHEAD and TABLEFOOTER.
    const auto row = [&](const QString &label, const QString &value) {
        parts << fragment("TABLEADD", {.text1 = label, .text2 = value});
    };
    // The appointment's day and hour lie in two columns, and of each only its own half is used: an
    // RSAAT of 14:30 gives "14:30" whatever date it carries.
    const QDateTime day = activity.dateTime(u"RTARIH"_s);
    const QDateTime hour = activity.dateTime(u"RSAAT"_s);
    const QString dayText = day.isValid() ? day.date().toString(u"dd.MM.yyyy"_s) : QString();
    // A time of midnight is written as no time, as the date's text has none.
    const QString hourText
        = hour.isValid() && hour.time() != QTime(0, 0) ? hour.time().toString(u"HH:mm"_s) : QString();
    row(u"Ref.No"_s, QString::number(gorusno, 'f', 0));
    row(u"Müş.Ünvanı"_s, u"("_s + text("KODU") + u") "_s + text("FIRMA"));
    row(u"Telefon"_s, text("TELEFON"));
    row(u"Cep.Tel."_s, text("CEPTEL"));
    row(u"Adres"_s, text("ADRES"));
    row(u"Semt/Şehir"_s, text("SEMT") + u' ' + text("SEHIR"));
    row(u"Açıklama"_s, text("ACIKLAMA"));
    row(u"Randevu Tar."_s, dayText + u' ' + hourText);
    row(u"Görüşülen"_s, text("GORUSULEN"));
    const QString preparer = core::PersKoduAl(m_session);
    // Without a personnel code the name is left blank and no lookup is made; the row itself stays.
    row(u"Hazırlayan"_s,
        preparer.isEmpty()
            ? QString()
            : core::DegerAl(m_session, u"PERS"_s, u"ADSOYAD"_s, platform::SqlCondition::equals(u"PKODU"_s, preparer)));
    parts << fragment("TABLEFOOTER");

    messaging::MailRequest mail;
    // The code is the order's account, whereas name and address come from the card of the
    // activity's account, as read by the query above.
    mail.recipients.add(kodu(), text("FIRMA"), text("EMAIL"));
    mail.subject = u"Sipariş ("_s + kodu() + u')';
    mail.body = parts.join(QString());
    mail.format = messaging::BodyFormat::Html;
    mail.orderNo = sipno();
    messaging::MailGonder(m_session, mail);
}

// Works without a current activity, since only the order's account is needed. An account with no
// card still opens the window, with an empty name and number. For an order not yet stored, nSipNo
// is 0.
void OrderActivities::sbSMSGonderClick()
{
    platform::Query card(m_session.DBConn, u"SELECT FIRMA, CEPTEL FROM KART WHERE KODU = :KODU"_s);
    card.exec({{u"KODU"_s, kodu()}});
    const bool found = card.next();
    messaging::SmsOpening opening;
    opening.recipients.add(kodu(), found ? card.text(u"FIRMA"_s) : QString(),
                           found ? card.text(u"CEPTEL"_s).trimmed() : QString());
    opening.cKartTipi = u"K"_s;
    opening.nSipNo = sipno();
    opening.sender = m_form;
    messaging::sendsmsAc(m_session, opening);
}

void OrderActivities::YeniGorusme(const QString &cIrtibat_Sekli, const QString &cTakip_Kodu)
{
    // An order being inserted has no stored key for the activity to point to.
    if (m_document.sipm.state() == Dataset::State::Insert)
        return;
    messaging::ActivityRecord activity;
    activity.KODU = kodu();
    activity.SIPNO = sipno();
    activity.ISLAH = cTakip_Kodu;
    activity.HANGI_YOLLA = cIrtibat_Sekli;
    // The list is read again only when a positive result comes back, and only if the form has set
    // `refresh`, which may be empty.
    if (accounts::recordChosenActivity(m_session, activity) > 0 && refresh)
        refresh();
}

void OrderActivities::KurGuncelle(double nd1, double nd2, double nd3, double nd4)
{
    // The shared update works directly on the order's header and lines. The callback lets it have
    // the order totalled without knowing OrderDocument.
    invoicing::KurGuncelle(m_session, m_document.sipm, m_document.siph, m_document.NoChange, {nd1, nd2, nd3, nd4},
                           [this] { m_document.sipHesapla(); });
}

void OrderActivities::KurGncelle1Click()
{
    // This object is passed as the RateUpdateTarget, through which the dialog can reach
    // KurGuncelle with the chosen rates.
    invoicing::furetimhar_kurAc(m_session, *this, m_form);
}

} // namespace vexa::orders
