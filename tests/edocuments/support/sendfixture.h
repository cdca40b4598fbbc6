#pragma once

#include "edocuments/sendform/invoicesender.h"
#include "platform/db/civiltime.h"
#include "tests/core/sessiontest.h"

#include <QHash>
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
    std::optional<QString> missingData(core::Session &, double fisno) override
    {
        return missing.contains(fisno) ? std::optional(missing.value(fisno)) : std::nullopt;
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
    /// The last check's warning of a document, by its key.
    QHash<double, QString> missing;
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
    std::optional<QString> missingData(core::Session &s, double fisno) override { return m_fake.missingData(s, fisno); }

private:
    FakeInvoiceSender &m_fake;
};

/// A firm ready to send e-invoices: its own details, customer "120" (a
/// company, commercial scenario) and "IHR" (export), the unit codes of
/// "ADET" and "KİLO", the prefixes "ABC" (counter 41) and "IHR" (counter
/// 0), and the folder EFPATHX in a temporary folder; for e-waybills the
/// prefix "IRS" (counter 41) and EIPATHX in a folder of its own.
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
        setParameter(QStringLiteral("EIONTAKI"), QStringLiteral("IRS"));
        setParameter(QStringLiteral("EIID"), QStringLiteral("41"));
        setParameter(QStringLiteral("EIPATHX"), waybillFolder());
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

    /// A waybill of `account` on `date` of the kind `fisturu`, marked for
    /// e-waybills unless `mark` says otherwise, with one line of `unit`
    /// (the waybill's key in `IFISNO`, `FISNO` 0).
    void addWaybill(double fisno, const QDate &date, const QString &account = QStringLiteral("120"),
                    const QString &unit = QStringLiteral("ADET"), const QString &number = QString(),
                    const QString &fisturu = QStringLiteral("Satış"), const QString &mark = QStringLiteral("1"))
    {
        db().exec(QStringLiteral("INSERT INTO IRSM (FISNO, FISTURU, TARIH, KODU, EVRAKNO, EIRSKES, GENTOPC) "
                                 "VALUES (:FISNO, :FISTURU, :TARIH, :KODU, :EVRAKNO, :EIRSKES, 118)"),
                  {{QStringLiteral("FISNO"), fisno},
                   {QStringLiteral("FISTURU"), fisturu},
                   {QStringLiteral("TARIH"), platform::civilDateTime(date)},
                   {QStringLiteral("KODU"), account},
                   {QStringLiteral("EVRAKNO"), number.isEmpty() ? QVariant() : QVariant(number)},
                   {QStringLiteral("EIRSKES"), mark.isEmpty() ? QVariant() : QVariant(mark)}});
        db().exec(QStringLiteral("INSERT INTO STOKHAR (REFNO, FISNO, IFISNO, SIRANO, STOKKOD, BIRIM, MIKTAR) "
                                 "VALUES (:REFNO, 0, :FISNO, 1, 'VIDA', :BIRIM, 1)"),
                  {{QStringLiteral("REFNO"), 100000 + fisno * 10},
                   {QStringLiteral("FISNO"), fisno},
                   {QStringLiteral("BIRIM"), unit}});
    }

    static const edocuments::SendKind &invoices() { return edocuments::SendKind::invoices(); }

    QString folder() const { return m_folder.path(); }
    QString waybillFolder() const { return m_folder.filePath(QStringLiteral("irsaliye")); }

private:
    QTemporaryDir m_folder;
};

} // namespace vexa::testing
