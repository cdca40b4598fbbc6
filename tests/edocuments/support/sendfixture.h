#pragma once

#include "edocuments/sendform/invoicesender.h"
#include "platform/db/civiltime.h"
#include "tests/core/sessiontest.h"

#include <QList>
#include <QTemporaryDir>

#include <functional>

namespace vexa::testing {

/// The integrator's side of a send, in the test: a document of a new UUID
/// for each build, and each transfer answered as the test says, the
/// packages kept.
class FakeInvoiceSender final : public edocuments::InvoiceSender
{
public:
    edocuments::InvoiceDocument build(core::Session &, double fisno) override
    {
        built << fisno;
        const QString uuid = QStringLiteral("00000000-0000-4000-8000-%1").arg(built.size(), 12, 10, QLatin1Char('0'));
        return {uuid, QByteArray("\xEF\xBB\xBF<Invoice>") + QByteArray::number(fisno) + QByteArray("</Invoice>\r\n"), {}};
    }
    edocuments::services::TransferOutcome transfer(core::Session &, const edocuments::services::PackageTransfer &package) override
    {
        packages << package;
        if (failure)
            failure();
        return answer;
    }
    std::optional<bool> isRegisteredTaxpayer(core::Session &, const QString &number) override
    {
        asked << number;
        return registered;
    }

    /// An answer of the integrator's: its result and code.
    static edocuments::services::TransferOutcome answerOf(edocuments::services::TransferOutcome::Result result, int code)
    {
        edocuments::services::TransferOutcome outcome;
        outcome.result = result;
        outcome.code = code;
        return outcome;
    }

    edocuments::services::TransferOutcome answer = answerOf(edocuments::services::TransferOutcome::Result::Completed, 1000);
    /// Thrown in place of an answer (a fault, a lost connection).
    std::function<void()> failure;
    std::optional<bool> registered = true;
    QList<double> built;
    QList<edocuments::services::PackageTransfer> packages;
    QStringList asked;
};

/// A sender the program's factory makes, standing for the test's fake.
class ForwardingSender final : public edocuments::InvoiceSender
{
public:
    explicit ForwardingSender(FakeInvoiceSender &fake)
        : m_fake(fake)
    {
    }
    edocuments::InvoiceDocument build(core::Session &s, double fisno) override { return m_fake.build(s, fisno); }
    edocuments::services::TransferOutcome transfer(core::Session &s, const edocuments::services::PackageTransfer &p) override
    {
        return m_fake.transfer(s, p);
    }
    std::optional<bool> isRegisteredTaxpayer(core::Session &s, const QString &n) override
    {
        return m_fake.isRegisteredTaxpayer(s, n);
    }

private:
    FakeInvoiceSender &m_fake;
};

/// A firm ready to send e-invoices: its own details, customer "120" (a
/// company, commercial scenario) and "IHR" (export), the unit codes of
/// "ADET" and "KİLO", the prefixes "ABC" (counter 41) and "IHR" (counter
/// 0), and the folder EFPATHX in a temporary folder.
class SendFixture : public SessionTest
{
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped())
            return;
        db().exec(QStringLiteral("DELETE FROM SERVIS"));
        db().exec(QStringLiteral(
            "INSERT INTO SERVIS (URUNKODU, FIRMAADI, FIRADRES1, SEMT, SEHIR, FVERDAIRE, FVERNO, POSKODU, EFSAHIS) "
            "VALUES ('V', 'Satıcı A.Ş.', 'Cadde 1', 'Kadıköy', 'İstanbul', 'Kadıköy', '1234567890', '34710', 'H')"));
        for (const char *account : {"120", "IHR"})
            db().exec(QStringLiteral("INSERT INTO KART (KODU, FIRMA, ADRES, SEMT, SEHIR, VDAIRE, VNUMARA, POSKODU, ULKE, "
                                     "EFSAHIS, EFATSEN, EFEMAIL) VALUES (:KODU, 'Alıcı Ltd.', 'Sokak 2', 'Çankaya', "
                                     "'Ankara', 'Çankaya', '9876543210', '06690', 'Türkiye', 'H', :SEN, :MAIL)"),
                      {{QStringLiteral("KODU"), QString::fromLatin1(account)},
                       {QStringLiteral("SEN"), QString::fromLatin1(account) == QLatin1String("IHR") ? QStringLiteral("3")
                                                                                                   : QStringLiteral("2")},
                       {QStringLiteral("MAIL"), QStringLiteral("urn:mail:alici@example.com")}});
        db().exec(QStringLiteral("DELETE FROM STOKBIRIMEF"));
        db().exec(QStringLiteral("INSERT INTO STOKBIRIMEF (BIRIM, BIRIMEF, ACIKLAMA) VALUES ('ADET', 'NIU', 'Adet')"));
        db().exec(QStringLiteral("INSERT INTO STOKBIRIMEF (BIRIM, BIRIMEF, ACIKLAMA) VALUES ('KİLO', 'KGM', 'Kilogram')"));
        setParameter(QStringLiteral("EFONTAKI"), QStringLiteral("ABC"));
        setParameter(QStringLiteral("EFID"), QStringLiteral("41"));
        setParameter(QStringLiteral("EFONTAKIH"), QStringLiteral("IHR"));
        setParameter(QStringLiteral("EFIDH"), QStringLiteral("0"));
        setParameter(QStringLiteral("EFPATHX"), m_folder.path());
    }

    /// A sale of `account` on `date` marked for e-invoicing, with one line
    /// of `unit` and its account movement.
    void addInvoice(double fisno, const QDate &date, const QString &account = QStringLiteral("120"),
                    const QString &unit = QStringLiteral("ADET"), const QString &number = QString())
    {
        db().exec(QStringLiteral("INSERT INTO STKFIS (FISNO, FISTURU, TARIH, KODU, EVRAKNO, EFATKES, GENTOP) "
                                 "VALUES (:FISNO, 'Satış', :TARIH, :KODU, :EVRAKNO, '1', 118)"),
                  {{QStringLiteral("FISNO"), fisno},
                   {QStringLiteral("TARIH"), platform::civilDateTime(date)},
                   {QStringLiteral("KODU"), account},
                   {QStringLiteral("EVRAKNO"), number.isEmpty() ? QVariant() : QVariant(number)}});
        db().exec(QStringLiteral("INSERT INTO STOKHAR (REFNO, FISNO, SIRANO, STOKKOD, BIRIM, MIKTAR) "
                                 "VALUES (:REFNO, :FISNO, 1, 'VIDA', :BIRIM, 1)"),
                  {{QStringLiteral("REFNO"), fisno * 10}, {QStringLiteral("FISNO"), fisno}, {QStringLiteral("BIRIM"), unit}});
        db().exec(QStringLiteral("INSERT INTO CARIHAR (CREFNO, FISNO, KODU) VALUES (:CREFNO, :FISNO, :KODU)"),
                  {{QStringLiteral("CREFNO"), fisno * 10}, {QStringLiteral("FISNO"), fisno}, {QStringLiteral("KODU"), account}});
    }

    QString folder() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
};

} // namespace vexa::testing
