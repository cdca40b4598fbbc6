/*
 * Decides who is told about an approval step and writes the mails and text messages, without
 * sending any. The kind steers everything: "S" is a quotation turned into an order, "SE" a
 * shipping block awaiting approval, and any other kind an approval in the chain. Recipients are
 * gathered from PERS for the staff and, for "S" alone, from KART for the customer. NoticeTexts
 * then renders the open document's values into the shared text blocks, and approvalNotices() joins
 * these with an opening, a subject and a signature.
 */
#include "quotations/approval/approvalnoticetexts.h"

#include "quotations/approval/approvalparameters.h"
#include "quotations/approval/approver.h"
#include "quotations/document/quotationdocument.h"
#include "quotations/save/fieldvalues.h"
#include "quotations/save/quotationgates.h"

#include "core/session/session.h"
#include "core/settings/formats.h"
#include "core/text/textroutines.h"
#include "documents/approvals/approvalsteps.h"
#include "framework/grid/displayformats.h"
#include "platform/data/displayformatter.h"
#include "platform/db/query.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace vexa::quotations {

namespace {

const QString CrLf = u"\r\n"_s;
const QString Twice = u"\r\n\r\n"_s;
const QString Ordered = u"Aşağıda bilgileri yazılı olan teklif tarafımca siparişe dönüştürülmüştür."_s;
const QString SecondOrder = u"Not: Bu teklif ikinci kez siparişe dönüştürülmüştür."_s;
const QString ApprovedByMe = u"Aşağıda bilgileri yazılı olan teklif tarafımca onaylanmıştır."_s;
const QString ShippingBlock = u"Aşağıda bilgileri yazılı olan teklifin verildiği firmanın sevkiyat engeli bulunmaktadır ve "
                              "siparişe dönüştürülebilmesi için onayınız gerekmektedir."_s;
const QString YourOrder = u"Aşağıda bilgileri yazılı olan teklifiniz siparişe dönüştürülmüştür."_s;
const QString Regards = u"Saygılarımla"_s;

/// `text` cut and padded to `width` on the right.
QString column(const QString &text, int width)
{
    // Cutting keeps the columns after it aligned: a stock name of 40 characters loses its last 10
    // in a width of 30.
    return core::MetinDoldur(text, u" "_s, width, core::FillSide::Right, core::Overflow::Cut);
}

/// `text` right-aligned in `width`; a longer one is kept whole.
QString rightAligned(const QString &text, int width)
{
    // Figures are never shortened, since a cut number would read as a different one; a long one
    // pushes the rest of its line to the right instead.
    return core::MetinDoldur(text, u" "_s, width, core::FillSide::Left, core::Overflow::Keep);
}

QString number(double value, int decimals)
{
    return platform::DisplayFormatter::formatNumber(value, framework::numberFormat(decimals));
}

/// The two lists of one group of recipients: addresses and mobile numbers.
struct Recipients
{
    messaging::AliciListesi mail;
    messaging::AliciListesi phones;
};

/// `first`, then `second` when it is not blank and differs.
void addBoth(messaging::AliciListesi &list, const QString &code, const QString &name, const QString &first,
             const QString &second)
{
    if (!first.trimmed().isEmpty())
        list.add(code, name, first.trimmed());
    // The comparison ignores case and outer blanks, so "A@x" and " a@x " give one entry. With a
    // blank first value the second is still added.
    if (!second.trimmed().isEmpty() && second.trimmed().compare(first.trimmed(), Qt::CaseInsensitive) != 0)
        list.add(code, name, second.trimmed());
}

/// A card of KART (the contact or the account) into the lists still empty.
void addCard(core::Session &s, Recipients &to, const QString &sql, const platform::SqlParams &params)
{
    platform::Query card(s.DBConn, sql);
    card.exec(params);
    // Mail and phone are checked separately, so a second call with another card fills just the
    // list the first one left empty. No matching card changes nothing.
    if (card.next()) {
        const QString code = card.text(u"KODU"_s).trimmed();
        const QString name = card.text(u"FIRMA"_s).trimmed();
        if (to.mail.aAdresler.isEmpty())
            addBoth(to.mail, code, name, card.text(u"EMAIL"_s), card.text(u"EMAIL2"_s));
        if (to.phones.aAdresler.isEmpty())
            addBoth(to.phones, code, name, card.text(u"CEPTEL"_s), card.text(u"CEPTEL2"_s));
    }
    card.finish();
}

// Collects the staff for a kind. "SE" takes those with SEVKENGELONAY set to "E"; the others take
// the people recorded in KAYITONAY for this quotation except `me`. "S" adds everyone with
// SIPOZELMAIL set to "E", and as that OR stands outside the bracketed part, it can bring `me` back
// in.
Recipients personnel(core::Session &s, const QString &kind, double fisno, const QString &me)
{
    const QString chain = u"(PKODU IN (SELECT PKODU FROM KAYITONAY WHERE DOSYA = 'TEKLIF' AND XWHERE = :XWHERE) "
                          "AND PKODU <> :PKODU)"_s;
    const QString where = kind == QLatin1String("SE") ? u"SEVKENGELONAY = 'E'"_s
                          : kind == QLatin1String("S") ? chain + u" OR SIPOZELMAIL = 'E'"_s
                                                       : chain;
    platform::Query q(s.DBConn, u"SELECT PKODU, ADSOYAD, EMAIL1, CEPTEL FROM PERS WHERE "_s + where + u" ORDER BY PKODU"_s);
    platform::SqlParams params;
    // The "SE" condition has no placeholders, so its parameter list stays empty.
    if (kind != QLatin1String("SE"))
        params = {{u"XWHERE"_s, approvalKey(fisno)}, {u"PKODU"_s, me}};
    q.exec(params);
    Recipients to;
    while (q.next()) {
        const QString code = q.text(u"PKODU"_s).trimmed();
        const QString name = q.text(u"ADSOYAD"_s).trimmed();
        // Someone with only an address or only a mobile number lands in just that list, so the two
        // lists can differ in length.
        if (const QString address = q.text(u"EMAIL1"_s).trimmed(); !address.isEmpty())
            to.mail.add(code, name, address);
        if (const QString phone = q.text(u"CEPTEL"_s).trimmed(); !phone.isEmpty())
            to.phones.add(code, name, phone);
    }
    return to;
}

/// The header's and the lines' texts the bodies are written from.
class NoticeTexts
{
public:
    // Queries the stock names once up front, so that details() can fill gaps without a query per
    // line. The document and the formats are held by reference and must outlive this object.
    NoticeTexts(core::Session &s, const QuotationDocument &document)
        : m_formats(s.slot<core::Formats>())
        , m_document(document)
    {
        // The names of the stored lines' stocks, for a line whose name the
        // lookup has not followed yet.
        platform::Query names(s.DBConn, u"SELECT STOKKOD, CINSI FROM STOK WHERE STOKKOD IN "
                                        "(SELECT STOKKOD FROM TEKHAR WHERE FISNO = :FISNO)"_s);
        names.exec({{u"FISNO"_s, fieldNumber(document.teklif, u"FISNO"_s)}});
        while (names.next())
            m_stockNames.insert(names.text(u"STOKKOD"_s).trimmed(), names.text(u"CINSI"_s).trimmed());
    }

    // Fixed notation without decimals keeps a large number from turning into exponent form, as in
    // 1234567 rather than 1.23457e+06.
    QString fisno() const { return QString::number(fieldNumber(m_document.teklif, u"FISNO"_s), 'f', 0); }
    QString text(const char *field) const { return fieldText(m_document.teklif, QLatin1String(field)).trimmed(); }
    QString date() const { return m_document.teklif.fieldByName(u"TARIH"_s).asDateTime().date().toString(u"dd.MM.yyyy"_s); }

    /// The detail block; the customer's has no account code.
    QString details(bool forCustomer) const
    {
        QStringList lines{u"Ref.No     : "_s + fisno()};
        if (!forCustomer)
            lines << u"Müş.Kodu   : "_s + text("KODU");
        lines << u"Müş.Ünvanı : "_s + text("FIRMA") << u"Tarih      : "_s + date() << u"Evrak No   : "_s + text("EVRAKNO")
              << u"Konusu     : "_s + text("TEKLIFKONU") << QString()
              << u"Stok Kodu       Cinsi                          Miktar   Birim "_s
              << u"--------------- ------------------------------ -------- ------"_s;
        const platform::Dataset &l = m_document.tekhar;
        // A field the lines do not have gives an empty value, which later reads as blank text or 0
        // instead of failing.
        const auto at = [&l](int recNo, const char *field) {
            const platform::Field *f = l.findField(QLatin1String(field));
            return f ? l.valueAt(recNo, f->index()) : QVariant();
        };
        // Record numbers start at 1, and a closed lines dataset counts as having no lines, leaving
        // the heading and the total.
        const int count = l.isActive() ? l.recordCount() : 0;
        for (int recNo = 1; recNo <= count; ++recNo) {
            const QString code = at(recNo, "STOKKOD").toString().trimmed();
            QString name = at(recNo, "STOKADI").toString().trimmed();
            // The name shown on the open line wins; the stored name is used when that is blank,
            // and a code absent from the hash leaves the column empty.
            if (name.isEmpty())
                name = m_stockNames.value(code);
            // The widths follow the heading's dashes: 15 + 30 + 8 + 6 and three blanks make 62
            // characters. Changing one means changing the heading and the total below.
            lines << column(code, 15) + u' ' + column(name, 30) + u' '
                         + rightAligned(number(at(recNo, "MIKTAR").toDouble(), m_formats.StkMikDec), 8) + u' '
                         + column(at(recNo, "BIRIM").toString().trimmed(), 6);
        }
        // The ten dashes end at column 62, and the total does too: 51 for the label, one blank and
        // 10 for the amount. The currency sign follows beyond that edge.
        lines << rightAligned(core::KarakterTekrar(u'-', 10), 62)
              << rightAligned(u"Toplam :"_s, 51) + u' '
                     + rightAligned(number(fieldNumber(m_document.teklif, u"ARATUTAR"_s), m_formats.CarDecTeklif), 10)
                     + u' ' + currencySign();
        return lines.join(CrLf);
    }

    QString smsBlock() const
    {
        // The short form for text messages leaves out the account name, the lines and the total.
        return QStringList{u"Ref.No   : "_s + fisno(), u"Müş.Kodu : "_s + text("KODU"), u"Tarih    : "_s + date(),
                           u"Evrak No : "_s + text("EVRAKNO"), u"Konusu   : "_s + text("TEKLIFKONU")}
            .join(CrLf);
    }

private:
    QString currencySign() const
    {
        const QString code = text("DOVKOD");
        if (code == QLatin1String("E"))
            return u"€"_s;
        if (code == QLatin1String("D"))
            return u"$"_s;
        // Any other code is printed as it is, so an empty DOVKOD leaves nothing after the amount.
        return code;
    }

    const core::Formats &m_formats;
    const QuotationDocument &m_document;
    QHash<QString, QString> m_stockNames;
};

} // namespace

// Builds the whole set for one step. It leaves early with an empty set when both channels are off
// or a shipping notice does not apply; otherwise recipients come first, then the texts, then one
// mail and one message per group that has somewhere to send to.
ApprovalNoticeSet approvalNotices(core::Session &session, const QuotationDocument &document, const QString &kind)
{
    ApprovalNoticeSet set;
    const bool mail = parameters::ApprovalMail.read(session);
    const bool sms = parameters::ApprovalSms.read(session);
    if (!mail && !sms)
        return set;
    const platform::Dataset &h = document.teklif;
    const QString account = fieldText(h, u"KODU"_s).trimmed();
    const QString blocked =
        session.DBConn.scalar(u"SELECT SEVKENGEL FROM KART WHERE KODU = :KODU"_s, {{u"KODU"_s, account}}).toString().trimmed();
    // A shipping notice is produced only while the account's SEVKENGEL is "E"; for the other kinds
    // the value has no effect.
    if (kind == QLatin1String("SE") && blocked != QLatin1String("E"))
        return set;
    const double fisno = fieldNumber(h, u"FISNO"_s);
    const Approver me = currentApprover(session);
    const Recipients staff = personnel(session, kind, fisno, me.PKODU);
    const bool ordered = kind == QLatin1String("S");
    Recipients customer;
    if (ordered) {
        const QString columns = u"SELECT KODU, FIRMA, EMAIL, EMAIL2, CEPTEL, CEPTEL2 FROM KART WHERE KODU = :KODU"_s;
        // The contact named in GORUSULEN comes first, and must belong to this account through
        // USTKODU.
        addCard(session, customer, columns + u" AND USTKODU = :USTKODU"_s,
                {{u"KODU"_s, fieldText(h, u"GORUSULEN"_s).trimmed()}, {u"USTKODU"_s, account}});
        // The account's own card fills what the contact lacks: a contact with an address but no
        // mobile number gets the mail, while the text message goes to the account's number.
        if (customer.mail.aAdresler.isEmpty() || customer.phones.aAdresler.isEmpty())
            addCard(session, customer, columns, {{u"KODU"_s, account}});
    }

    const NoticeTexts texts(session, document);
    const QString evrakNo = texts.text("EVRAKNO");
    QString opening = kind == QLatin1String("SE") ? ShippingBlock : ordered ? Ordered : ApprovedByMe;
    // The order of the tests matters: outside "S" and "SE", an approved quotation is announced as
    // approved, and one still in the chain names the person in USTYETKILI whose approval it
    // awaits.
    QString subject;
    if (ordered)
        subject = me.ADSOYAD + u" - Siparişe dönüşen teklif - "_s + evrakNo;
    else if (kind == QLatin1String("SE"))
        subject = me.ADSOYAD + u" - Sevkiyat engeli var - "_s + evrakNo;
    else if (isApproved(h))
        subject = me.ADSOYAD + u" - Onaylanan teklif - "_s + evrakNo;
    else
        subject = me.ADSOYAD + u" - "_s + evrakNo + u" nolu teklif için "_s
                  + session.DBConn.scalar(u"SELECT ADSOYAD FROM PERS WHERE PKODU = :PKODU"_s, {{u"PKODU"_s, me.USTYETKILI}})
                        .toString()
                        .trimmed()
                  + u" tarafından onay bekler"_s;
    // One recorded order step gives the plain opening, two or more add the note. The chain must
    // therefore already hold the current step when this runs. The note goes into the staff mail
    // alone; the text messages use `opening` without it.
    const QString mailOpening = ordered && approvalChain(session, fisno).countOf(documents::steps::Ordered) >= 2
                                    ? opening + Twice + SecondOrder
                                    : opening;
    const QString activity = parameters::ApprovalActivity.read(session);
    // Appends one mail to the set, so the call order is the sending order. The signature is added
    // here and the bodies passed in must not carry one.
    const auto mailTo = [&](const messaging::AliciListesi &to, const QString &about, const QString &body) {
        messaging::MailRequest request;
        request.recipients = to;
        request.subject = about;
        request.body = body + Twice + Regards + Twice + me.ADSOYAD;
        request.format = messaging::BodyFormat::Plain;
        request.activity = activity;
        request.quotationNo = fisno;
        request.mode = messaging::SendMode::AtOnce;
        set.mails << request;
    };
    if (mail && (!staff.mail.aAdresler.isEmpty() || !customer.mail.aAdresler.isEmpty())) {
        // Each group is tested again because the outer condition holds when just one of them has
        // an address.
        if (!staff.mail.aAdresler.isEmpty())
            mailTo(staff.mail, subject, mailOpening + Twice + texts.details(false));
        // The customer is written to only for an order and when the parameter allows it, with an
        // own subject and details without the account code.
        if (ordered && parameters::ApprovalMailCustomer.read(session) && !customer.mail.aAdresler.isEmpty())
            mailTo(customer.mail, u"Teklif Onayı - "_s + evrakNo, YourOrder + Twice + texts.details(true));
    }
    if (sms && (!staff.phones.aAdresler.isEmpty() || !customer.phones.aAdresler.isEmpty())) {
        if (!staff.phones.aAdresler.isEmpty())
            set.texts << SmsNotice{staff.phones, u"P"_s, opening + Twice + texts.smsBlock(), activity};
        // The card type passed along differs by group, "P" for staff and "K" for the customer,
        // matching the PERS and KART tables the recipients were read from.
        if (ordered && parameters::ApprovalSmsCustomer.read(session) && !customer.phones.aAdresler.isEmpty())
            set.texts << SmsNotice{customer.phones, u"K"_s, YourOrder + Twice + texts.smsBlock(), activity};
    }
    return set;
}

} // namespace vexa::quotations
