#pragma once

#include "quotations/approval/approvalnoticetexts.h"
#include "quotations/approval/quotationapproval.h"
#include "quotations/document/quotationdocument.h"
#include "quotations/save/quotationeditor.h"
#include "quotations/save/quotationgates.h"

#include "core/registry/registry.h"
#include "core/settings/formats.h"
#include "core/users/userpersonnel.h"
#include "framework/dialogs/scripteddialogs.h"
#include "framework/forms/recordeditor.h"
#include "platform/abort.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"
#include "platform/db/query.h"
#include "tests/core/sessiontest.h"

#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace vexa::testing {

using namespace Qt::StringLiterals;

/// Records the notices a step asks for and, with `collect` set, what each
/// would send as it asks (approvalNotices at that moment).
struct RecordingNotifier final : quotations::ApprovalNotifier
{
    void OnayBildirimGonder(const QString &kind) override
    {
        kinds << kind;
        if (collect)
            sets << collect(kind);
    }

    QStringList kinds;
    std::function<quotations::ApprovalNoticeSet(const QString &)> collect;
    QList<quotations::ApprovalNoticeSet> sets;
};

/// One window on a quotation: its document, the editor that saves it and
/// the approval steps on it.
struct ApprovalWindow
{
    std::unique_ptr<quotations::QuotationDocument> document;
    std::unique_ptr<quotations::QuotationEditor> editor;
    std::unique_ptr<quotations::QuotationApproval> approval;
    std::unique_ptr<RecordingNotifier> notifier = std::make_unique<RecordingNotifier>();

    platform::Dataset &header() const { return document->teklif; }
    platform::Dataset &lines() const { return document->tekhar; }
    double key() const { return header().fieldByName(u"FISNO"_s).asFloat(); }
    QString field(const char *name) const { return header().fieldByName(QLatin1String(name)).asString().trimmed(); }
};

/// A customer 120 (with a contact 120.01) and screws; the personnel: P7
/// the preparer (user 7) under his superior P8 (user 8), the finance users
/// F9 and F10, S6 who may override a shipping block and O5 who is told of
/// every order. The workflow is on, MAXISKONTO unset (no limit); P7's right
/// towards customers is 5 %, P8's and F10's 50 %.
class ApprovalSessionTest : public SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        core::Formats &f = session().slot<core::Formats>();
        f.CarDec = 2;
        f.CarDecTeklif = 2;
        f.StkMikDec = 2;
        f.DovKod1 = u"TL"_s;
        session().DonemBaslangic = QDate(2024, 1, 1);
        session().DonemBitis = QDate(2024, 12, 31);
        setParameter(u"KDV"_s, u"20"_s);
        setParameter(u"TEKONAY"_s, u"Onaylanmadı"_s);
        setParameter(u"ISKONTOYETKI"_s, u"E"_s);
        exec("INSERT INTO KART (KODU, FIRMA, SEHIRDISI, CKP, EMAIL, CEPTEL) VALUES "
             "('120', 'Müşteri A.Ş.', 'H', 'M', 'satinalma@musteri.test', '5320000120')");
        exec("INSERT INTO KART (KODU, FIRMA, USTKODU, EMAIL, EMAIL2, CEPTEL, CEPTEL2) VALUES "
             "('120.01', 'Ayşe Alıcı', '120', 'ayse@musteri.test', 'ayse.alici@musteri.test', '5320000121', "
             "'5320000121')");
        exec("INSERT INTO STOK (STOKKOD, CINSI, BIRIM, STOKTIPI, GIRFIYAT, GIRPCNS, DIPFIYAT, SATPCNS) VALUES "
             "('VIDA', 'Vida M8', 'ADET', 'S', 2, 'TL', 0, 'TL')");
        exec("INSERT INTO PERS (PKODU, ADSOYAD, KNO, USTYETKILI, DISKONTOMUS, EMAIL1, CEPTEL) VALUES "
             "('P7', 'Hazırlayan Kişi', '7', 'P8', '5', 'p7@vexa.test', '5300000007'), "
             "('P8', 'Müdür Bey', '8', '', '50', 'p8@vexa.test', '5300000008')");
        exec("INSERT INTO PERS (PKODU, ADSOYAD, KNO, FINANSELEMAN, DISKONTOMUS, EMAIL1, CEPTEL) VALUES "
             "('F9', 'Finans Bir', '9', 'E', '50', 'f9@vexa.test', '5300000009'), "
             "('F10', 'Finans İki', '10', 'E', '50', 'f10@vexa.test', '5300000010')");
        exec("INSERT INTO PERS (PKODU, ADSOYAD, KNO, SEVKENGELONAY, SIPOZELMAIL, EMAIL1, CEPTEL) VALUES "
             "('S6', 'Sevkiyat Onaycı', '6', 'E', 'H', 's6@vexa.test', ''), "
             "('O5', 'Sipariş Takip', '5', 'H', 'E', 'o5@vexa.test', '5300000005')");
        as(u"P7"_s);
        session().registry().part<core::UserPersonnel>().setReader(
            [this](core::Session &) -> std::optional<core::UserPersonnelRecord> {
                if (m_personnel.isEmpty())
                    return std::nullopt;
                return core::UserPersonnelRecord{.code = m_personnel};
            });
    }

    void exec(const char *sql) { db().exec(QString::fromUtf8(sql)); }

    /// The current user becomes the person `personnel`.
    void as(const QString &personnel) { m_personnel = personnel; }

    /// A window on a new quotation of `account` dated 15 March 2024, the
    /// first numbered "T-2024-7", its approval steps saving through its
    /// editor.
    ApprovalWindow newQuotation(const char *account = "120")
    {
        ApprovalWindow w = window();
        w.header().append();
        set(w.header(), "KODU", QLatin1String(account));
        set(w.header(), "TARIH", QDateTime(QDate(2024, 3, 15), QTime(0, 0)));
        set(w.header(), "EVRAKNO", m_numbers++ == 0 ? u"T-2024-7"_s : u"T-2024-7/%1"_s.arg(m_numbers));
        set(w.header(), "TEKLIFKONU", u"Bağlantı elemanları"_s);
        return w;
    }

    /// A line of `quantity` screws at `price` less `discount` percent.
    static void addLine(const ApprovalWindow &w, double quantity, double price, double discount = 0)
    {
        platform::Dataset &l = w.lines();
        l.append();
        set(l, "STOKKOD", u"VIDA"_s);
        set(l, "BIRIM", u"ADET"_s);
        set(l, "MIKTAR", quantity);
        set(l, "FIYAT", price);
        set(l, "TUTAR", quantity * price);
        set(l, "TUTARTL", quantity * price);
        if (discount != 0)
            set(l, "ISKONTO", discount);
        l.post();
    }

    /// Whether the window's save went through.
    static bool save(const ApprovalWindow &w)
    {
        try {
            w.editor->save();
            return true;
        } catch (const platform::Abort &) {
            return false;
        }
    }

    /// A stored quotation of 10 screws at 10 less `discount` percent, saved
    /// by P7: its chain starts "Y" and P7's pending "-".
    ApprovalWindow storedQuotation(double discount = 0)
    {
        ApprovalWindow w = newQuotation();
        addLine(w, 10, 10, discount);
        EXPECT_TRUE(save(w)) << qPrintable(messages.lastText());
        return w;
    }

    /// Another window on stored quotation `fisno`, as the entry page loads
    /// it.
    ApprovalWindow opened(double fisno)
    {
        ApprovalWindow w = window();
        platform::QueryDataset row(db());
        row.setSql(u"SELECT FISNO FROM TEKLIF WHERE FISNO = :FISNO"_s, {{u"FISNO"_s, fisno}});
        row.open();
        w.editor->editor().Data2Temp(row);
        w.document->loadLines();
        return w;
    }

    /// The chain as stored: "REFNO<ONCEKIREFNO CODE PERSON NOTE", "_" an
    /// empty person.
    QStringList chain(const ApprovalWindow &w)
    {
        QStringList out;
        for (const documents::ApprovalRow &r : quotations::approvalChain(session(), w.key()).rows())
            out << u"%1<%2 %3 %4 %5"_s
                       .arg(r.REFNO)
                       .arg(r.ONCEKIREFNO)
                       .arg(r.ONAYKOD, r.PKODU.isEmpty() ? u"_"_s : r.PKODU, r.ACIKLAMA)
                       .trimmed();
        return out;
    }

    /// A column of the stored header.
    QString stored(const ApprovalWindow &w, const char *column)
    {
        return db()
            .scalar(u"SELECT "_s + QLatin1String(column) + u" FROM TEKLIF WHERE FISNO = :FISNO"_s, {{u"FISNO"_s, w.key()}})
            .toString()
            .trimmed();
    }

    static void set(platform::Dataset &d, const char *field, const QVariant &value)
    {
        d.fieldByName(QLatin1String(field)).setValue(value);
    }

    framework::ScriptedDialogs dialogs;

private:
    ApprovalWindow window()
    {
        ApprovalWindow w;
        w.document = std::make_unique<quotations::QuotationDocument>(session(), u"Verilen"_s);
        w.editor = std::make_unique<quotations::QuotationEditor>(session(), *w.document);
        quotations::QuotationEditor *editor = w.editor.get();
        w.approval = std::make_unique<quotations::QuotationApproval>(
            session(), *w.document,
            [editor](const std::function<void()> &inTransaction) { editor->saveQuietly(inTransaction); },
            w.notifier.get());
        quotations::QuotationDocument *document = w.document.get();
        w.notifier->collect = [this, document](const QString &kind) {
            return quotations::approvalNotices(session(), *document, kind);
        };
        w.header().open();
        w.lines().open();
        return w;
    }

    QString m_personnel;
    int m_numbers = 0;
};

} // namespace vexa::testing
