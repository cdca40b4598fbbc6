/*
 * Maps the step codes of an approval chain to the texts shown for them and tells the pending codes
 * from the finished ones. Both look-ups trim the code first, so padded values are recognised.
 */
#include "documents/approvals/approvalsteps.h"

namespace vexa::documents::steps {

const QList<std::pair<QString, QString>> &texts()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QList<std::pair<QString, QString>> table{
        {Created, u"Yeni Teklif"_s},
        {Pending, u"Onay Bekleniyor"_s},
        {Approved, u"Onayladı"_s},
        {FinanceApproved, u"Finans Onayladı"_s},
        {FinancePending, u"Finans Onayı Bekleniyor"_s},
        {Rejected, u"Reddetti"_s},
        {TakenBack, u"İşlemini geri aldı"_s},
        {PrintPending, u"Basım Bekleniyor"_s},
        {Printed, u"Basıldı"_s},
        {SendPending, u"Gönderim Bekleniyor"_s},
        {Sent, u"Gönderildi"_s},
        {OrderPending, u"Sipariş Bekleniyor"_s},
        {Ordered, u"Sipariş Oluşturuldu"_s},
    };
    return table;
}

QString textOf(const QString &code)
{
    const QString trimmed = code.trimmed();
    for (const auto &[step, text] : texts())
        if (step == trimmed)
            return text;
    return {};
}

bool isPending(const QString &code)
{
    const QString trimmed = code.trimmed();
    // Lists the codes one by one, so a new pending code has to be added here for takeBack() to
    // look at the row it continues.
    return trimmed == Pending || trimmed == FinancePending || trimmed == PrintPending || trimmed == SendPending
           || trimmed == OrderPending;
}

} // namespace vexa::documents::steps
