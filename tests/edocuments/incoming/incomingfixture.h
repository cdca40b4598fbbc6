#pragma once

#include "edocuments/incoming/incomingdraft.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/usererror.h"
#include "tests/edocuments/einvoice/einvoicefixture.h"
#include "tests/support/testpaths.h"

#include <QFile>

namespace vexa::testing {

/// The firm of the e-invoice tests with what received documents meet: the
/// supplier "TEDARIK" (tax number 5555555555), the unit codes of "ADET"
/// (C62) and "KG" (KGM), and TEDARIK's item codes: its "T-SM-08" is our
/// SOMUN, its "Beyaz boya" our BOYA.
class IncomingFixture : public EInvoiceFixture
{
protected:
    void SetUp() override
    {
        EInvoiceFixture::SetUp();
        if (IsSkipped())
            return;
        account("TEDARIK", "1", QString::fromUtf8("Tedarik Sanayi ve Ticaret A.Ş."), "5555555555");
        exec("DELETE FROM STOKBIRIMEF");
        insert("STOKBIRIMEF", {{"BIRIM", "ADET"}, {"BIRIMEF", "C62"}});
        insert("STOKBIRIMEF", {{"BIRIM", "KG"}, {"BIRIMEF", "KGM"}});
        insert("STOKDEFM", {{"FISNO", 1}, {"KODU", "TEDARIK"}});
        insert("STOKDEFH", {{"REFNO", 1}, {"FISNO", 1}, {"STOKKOD", "SOMUN"}, {"STOKKODK", "T-SM-08"}});
        insert("STOKDEFH", {{"REFNO", 2}, {"FISNO", 1}, {"STOKKOD", "BOYA"}, {"KACIKLAMA", "Beyaz boya"}});
    }

    static QByteArray golden(const char *name)
    {
        QFile file(testPath("testSourceDir", QStringLiteral("incoming/golden/%1").arg(QLatin1String(name))));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        return file.readAll();
    }
    static QByteArray invoiceXml() { return golden("gelenfatura.xml"); }
    static QByteArray waybillXml() { return golden("gelenirsaliye.xml"); }

    static inline const QString InvoiceUuid = QStringLiteral("5A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D");
    static inline const QString WaybillUuid = QStringLiteral("0B1C2D3E-4F50-4172-8394-A5B6C7D8E9F0");

    edocuments::IncomingDraft read(edocuments::ReceivedKind kind, const QByteArray &xml,
                                   const QString &chosenKind = QStringLiteral("Alış"))
    {
        return edocuments::readReceivedDocument(session(), kind, xml,
                                                kind == edocuments::ReceivedKind::Invoice ? InvoiceUuid : WaybillUuid,
                                                chosenKind, QStringLiteral("D1"));
    }
    edocuments::IncomingDraft readInvoice(const QByteArray &xml) { return read(edocuments::ReceivedKind::Invoice, xml); }

    /// The refusal's text of reading `xml`; empty when it reads.
    QString refusalOf(edocuments::ReceivedKind kind, const QByteArray &xml, const QString &uuid)
    {
        try {
            edocuments::readReceivedDocument(session(), kind, xml, uuid, QStringLiteral("Alış"), QStringLiteral("D1"));
        } catch (const platform::UserError &e) {
            return e.text();
        }
        return {};
    }

    /// What the user saves with: the draft's UUID, the proposed account.
    static edocuments::SaveRequest requestFor(const edocuments::IncomingDraft &draft)
    {
        return {draft.uuid, QString(), draft.accountCode, QStringLiteral("D1"), QStringLiteral("Alış")};
    }

public:
    /// A value as the dumps write it: numbers shortest, date-times ISO.
    static QString valueText(const QVariant &value)
    {
        if (value.typeId() == QMetaType::QDateTime)
            return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (value.typeId() == QMetaType::Double)
            return QString::number(value.toDouble(), 'g', 15);
        return value.toString();
    }

    /// Every set field of every row, "TABLE[row].FIELD=value".
    static QStringList rowsOf(const char *table, const platform::Dataset &rows)
    {
        QStringList lines;
        for (int r = 1; r <= rows.recordCount(); ++r) {
            for (int f = 0; f < rows.fieldCount(); ++f) {
                const QVariant value = rows.valueAt(r, f);
                if (!value.isNull())
                    lines << QStringLiteral("%1[%2].%3=%4")
                                 .arg(QLatin1String(table))
                                 .arg(r)
                                 .arg(rows.field(f).name(), valueText(value));
            }
        }
        return lines;
    }

    /// The whole draft as text: the document lines, the account's state,
    /// code and tax number, and the three record sets.
    static QStringList dump(const edocuments::IncomingDraft &draft)
    {
        QStringList lines = draft.documentLines;
        lines << QStringLiteral("--") << draft.accountState << draft.accountCode << draft.taxNumber;
        lines << rowsOf("KART", *draft.qKart) << rowsOf("BASLIK", *draft.qStkfis) << rowsOf("SATIR", *draft.qStokHar);
        return lines;
    }
};

} // namespace vexa::testing
