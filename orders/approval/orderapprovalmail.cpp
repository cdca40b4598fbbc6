/*
 * Decides whether an order's approval mail can go out and, if so, composes it; nothing here sends
 * or writes. orderApprovalMail tests the switch-off parameter, the stored state, the sender and
 * the recipients in that order and fills the result on the way, so a refused mail may already hold
 * its sender and recipients. When all tests pass, body renders the order row already read,
 * together with a second query for its lines, as HTML fragments. splitAtFirstAddress stands apart
 * and serves a sending routine that wants To and copies separately.
 */
#include "orders/approval/orderapprovalmail.h"

#include "orders/approval/approvalmessages.h"
#include "orders/approval/approvalparameters.h"
#include "orders/ordersmessages.h"

#include "core/html/htmlmail.h"
#include "core/session/session.h"
#include "core/settings/formats.h"
#include "core/text/textroutines.h"
#include "core/users/personnel.h"
#include "framework/grid/displayformats.h"
#include "platform/data/displayformatter.h"
#include "platform/db/query.h"
#include "printing/text/rtfreader.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace vexa::orders {

namespace {

/// The module whose right makes a user an approver of orders.
const QString ApproverModule = u"M_SIPARIS_TAK21"_s;
const QString Notice = u"Bu mail Vexa Crm üzerinden otomatik olarak yönlendirilmiştir. Geri dönüş yapmayınız"_s;

QString number(double value, int decimals)
{
    return platform::DisplayFormatter::formatNumber(value, framework::numberFormat(decimals));
}

/// "D" "$", "E" "€", "L" "TL"; any other code as it is.
QString currencySign(const QString &code)
{
    // The match is exact: a lower-case or padded code falls through to the last return and is
    // shown unchanged.
    if (code == QLatin1String("D"))
        return u"$"_s;
    if (code == QLatin1String("E"))
        return u"€"_s;
    if (code == QLatin1String("L"))
        return u"TL"_s;
    return code;
}

/// The users who hold both rights of the approvers' module, with the
/// address of their personnel card; blank addresses left out.
QStringList approverAddresses(core::Session &s)
{
    // DISTINCT gives one row per user however many right rows match. The inner SELECT with LIMIT 1
    // takes the user's first card by PKODU, so several cards still yield one address. The module
    // name is bound once and serves both places of :MODUL.
    platform::Query q(s.DBConn, u"SELECT A.KNO, (SELECT P.EMAIL1 FROM PERS P WHERE P.KNO = A.KNO ORDER BY P.PKODU LIMIT 1) "
                                "AS EMAIL1 FROM (SELECT DISTINCT H.KNO FROM YETKIH_FUNC H WHERE H.MODUL = :MODUL AND EXISTS "
                                "(SELECT 1 FROM YETKI_FUNC Y WHERE Y.KNO = H.KNO AND Y.MENU_DEFINE = :MODUL)) A ORDER BY A.KNO"_s);
    q.exec({{u"MODUL"_s, ApproverModule}});
    QStringList addresses;
    while (q.next())
        if (const QString address = q.text(u"EMAIL1"_s).trimmed(); !address.isEmpty())
            addresses << address;
    return addresses;
}

/// EMAIL1 and ADSOYAD of the personnel card `pkodu`; empty for none.
std::pair<QString, QString> personnelCard(core::Session &s, const QString &pkodu)
{
    platform::Query q(s.DBConn, u"SELECT EMAIL1, ADSOYAD FROM PERS WHERE PKODU = :PKODU"_s);
    q.exec({{u"PKODU"_s, pkodu}});
    // A missing card gives two empty strings, so callers need just the isEmpty test that also
    // catches a card with a blank address.
    if (!q.next())
        return {};
    return {q.text(u"EMAIL1"_s).trimmed(), q.text(u"ADSOYAD"_s).trimmed()};
}

// `texts` may be left out for the fragments that are requested without any text of their own.
QString fragment(const char *kind, const core::HtmlMailMetinleri &texts = {})
{
    return core::HtmlMailParcaAl(QLatin1String(kind), texts);
}

/// The body's lines: its header rows, one row per order line, the totals,
/// the note and who prepared it.
QString body(core::Session &s, const platform::Query &order, const QString &subject, const QString &preparer)
{
    const core::Formats &f = s.slot<core::Formats>();
    // Reads the row the caller has already moved to; `order` must stay on that row until the
    // totals and the note further down have been read.
    const auto text = [&order](const char *column) { return order.text(QLatin1String(column)).trimmed(); };
    // Fragments are collected in page order and joined at the end, so the order of the calls below
    // is the order the reader sees.
    QStringList parts{fragment("PAGEHEADER"), fragment("PAGEHEAD", {.text1 = Notice}),
                      fragment("TABLEHEAD", {.text1 = subject})};
    const auto row = [&parts](const QString &label, const QString &value) {
        parts << fragment("TABLEADD", {.text1 = label, .text2 = value});
    };
    const double sipno = order.number(u"SIPNO"_s);
    // Fixed notation without decimals keeps a long number readable: 1234567 would come out as
    // 1.23457e+06 in QString's default format.
    row(u"Ref.No"_s, QString::number(sipno, 'f', 0));
    row(u"Müş.Ünvanı"_s, u"("_s + text("KODU") + u") "_s + text("FIRMA"));
    row(u"Tarih"_s, order.dateTime(u"TARIH"_s).date().toString(u"dd.MM.yyyy"_s));
    row(u"Evrak No"_s, text("EVRAKNO"));
    row(u"Açıklama"_s, text("ACIKLAMA"));
    row(u"Ödeme Şekli"_s, text("ODEMESEKLI"));
    // The heading row of the lines. It fills all five texts, while the line rows below leave text1
    // out, so the caption appears once at the left. The line break in text2 matches the code and
    // name stacked in each line's cell.
    parts << fragment("TABLEADD5", {.text1 = u"Detay Bilgiler"_s,
                                    .text2 = u"Stok Kodu\nStok Cinsi"_s,
                                    .text3 = u"Miktar"_s,
                                    .text4 = u"Fiyat"_s,
                                    .text5 = u"Tutar"_s});
    // The LEFT JOIN keeps a line whose stock has no card, with an empty name. SIPHNO settles the
    // order of lines that share a SIRANO.
    platform::Query lines(s.DBConn, u"SELECT SIPH.STOKKOD, STOK.CINSI, SIPH.MIKTAR, SIPH.BIRIM, SIPH.DOVKOD, SIPH.NETFIYATD, "
                                    "SIPH.NETTUTARD, SIPH.NETFIYAT, SIPH.NETTUTAR FROM SIPH LEFT JOIN STOK ON "
                                    "STOK.STOKKOD = SIPH.STOKKOD WHERE SIPH.SIPNO = :SIPNO ORDER BY SIPH.SIRANO, SIPH.SIPHNO"_s);
    lines.exec({{u"SIPNO"_s, sipno}});
    while (lines.next()) {
        const QString currency = lines.text(u"DOVKOD"_s).trimmed();
        // A line in another currency than the firm's local one shows its amounts twice. With local
        // code "L", a line in "E" gets the document amount with "€" and, under it, the local
        // amount with DovAd1; a line in "L" gets the first amount alone.
        const bool foreign = currency != f.DovKod1;
        const auto value = [&](const char *documentColumn, const char *localColumn) {
            // The two amounts are rounded separately: the document one to CarDec decimals, the
            // local one to CarDecTeklif.
            QString cell = number(lines.number(QLatin1String(documentColumn)), f.CarDec) + u' ' + currencySign(currency);
            if (foreign)
                cell += u'\n' + number(lines.number(QLatin1String(localColumn)), f.CarDecTeklif) + u' ' + f.DovAd1;
            return cell;
        };
        // The stock name is cut to 30 characters, the code is not.
        parts << fragment("TABLEADD5",
                          {.text2 = lines.text(u"STOKKOD"_s).trimmed() + u'\n' + lines.text(u"CINSI"_s).trimmed().left(30),
                           .text3 = number(lines.number(u"MIKTAR"_s), f.StkMikDec) + u' ' + lines.text(u"BIRIM"_s).trimmed(),
                           .text4 = value("NETFIYATD", "NETFIYAT"),
                           .text5 = value("NETTUTARD", "NETTUTAR")});
    }
    const QString localSign = currencySign(f.DovKod1);
    const auto total = [&](const QString &label, const char *column, int decimals) {
        // Pads the number on the left to 10 characters so that the three totals line up: a
        // 7-character number gets 3 spaces. A longer number is kept whole.
        row(label, core::MetinDoldur(number(order.number(QLatin1String(column)), decimals), u" "_s, 10, core::FillSide::Left,
                                     core::Overflow::Keep)
                       + u' ' + localSign);
    };
    total(u"Ara Toplam"_s, "ARATUTAR", f.CarDec);
    total(u"Kdv Toplam"_s, "KDVTOP", f.CarDecTeklif);
    total(u"Genel Toplam"_s, "GENTOP", f.CarDecTeklif);
    // SIPACIK holds RTF; without the conversion its control words would show up in the mail.
    row(u"Detay Açıklama"_s, printing::rtfToPlainText(order.text(u"SIPACIK"_s)));
    row(u"Hazırlayan"_s, preparer);
    parts << fragment("TABLEFOOTER");
    return parts.join(u"\r\n"_s);
}

} // namespace

OrderApprovalMail orderApprovalMail(core::Session &session, OrderApprovalNotice notice, double sipno)
{
    OrderApprovalMail mail;
    // Leaves before any order is read; the result still has its initial outcome, Off.
    if (parameters::ApprovalMailOff.read(session))
        return mail;
    platform::Query order(session.DBConn, u"SELECT SIPM.SIPNO, SIPM.KODU, SIPM.TARIH, SIPM.EVRAKNO, SIPM.ACIKLAMA, "
                                          "SIPM.ODEMESEKLI, SIPM.SIPACIK, SIPM.SIPALAN, SIPM.SIPONAY, SIPM.ARATUTAR, "
                                          "SIPM.KDVTOP, SIPM.GENTOP, KART.FIRMA FROM SIPM LEFT JOIN KART ON "
                                          "KART.KODU = SIPM.KODU WHERE SIPM.SIPNO = :SIPNO"_s);
    order.exec({{u"SIPNO"_s, sipno}});
    const bool request = notice == OrderApprovalNotice::Request;
    const QString wanted = request ? messages::AwaitingApproval : messages::Shippable;
    // An order that no longer exists ends here like one in another state, without a warning. Both
    // sides go through the same upper-casing, so a difference in case alone does not stop the
    // mail.
    if (!order.next() || core::TurkceBuyukHarf(order.text(u"SIPONAY"_s).trimmed()) != core::TurkceBuyukHarf(wanted)) {
        mail.outcome = OrderApprovalMail::Outcome::StateDiffers;
        return mail;
    }
    const auto [sender, preparer] = personnelCard(session, core::PersKoduAl(session));
    // Stored ahead of the checks, so a refused result also shows which sender was found.
    mail.sender = sender;
    QStringList recipients;
    if (request) {
        recipients = approverAddresses(session);
    } else {
        // The firm's addresses come before that of the SIPALAN card. The parameter may itself hold
        // several, so "a;b" and "c" join to "a;b;c", and "a" becomes the To address when the list
        // is split.
        for (const QString &address : {parameters::ApprovedOrderAddresses.read(session),
                                       personnelCard(session, order.text(u"SIPALAN"_s).trimmed()).first})
            if (!address.isEmpty())
                recipients << address;
    }
    mail.recipients = recipients.join(u';');
    // Set in advance for both refusals below; Ready replaces it once the body exists.
    mail.outcome = OrderApprovalMail::Outcome::Refused;
    if (sender.isEmpty()) {
        mail.warning = session.KullaniciKodu + messages::NoSenderAddress;
        return mail;
    }
    if (recipients.isEmpty()) {
        mail.warning = request ? messages::NoApproverAddress : messages::NoNoticeAddress;
        return mail;
    }
    const QString evrakNo = order.text(u"EVRAKNO"_s).trimmed();
    // A request for firm X with document number 15 reads "Onay Bekleyen Sipariş (X  15)". Without
    // a document number its two leading spaces go as well, giving "(X)". The subject also heads
    // the table in the body.
    mail.subject = (request ? u"Onay Bekleyen Sipariş"_s : u"Onaylanan Sipariş"_s) + u" ("_s
                   + order.text(u"FIRMA"_s).trimmed().left(30) + (evrakNo.isEmpty() ? QString() : u"  "_s + evrakNo) + u")"_s;
    mail.body = body(session, order, mail.subject, preparer);
    mail.outcome = OrderApprovalMail::Outcome::Ready;
    return mail;
}

ToAndCopies splitAtFirstAddress(const QString &recipients)
{
    // "a;b;c" gives "a" and "b;c"; the separator itself is dropped. A single address without ";"
    // is returned whole with no copies.
    const qsizetype at = recipients.indexOf(u';');
    if (at < 0)
        return {recipients, {}};
    return {recipients.left(at), recipients.mid(at + 1)};
}

} // namespace vexa::orders
