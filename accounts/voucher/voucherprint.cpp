#include "accounts/voucher/voucherprint.h"

#include "accounts/voucher/accountvoucher.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "printing/engine/formbasim.h"

namespace vexa::accounts {

void printVoucher(core::Session &session, AccountVoucher &voucher, QWidget *sender)
{
    platform::MemoryDataset &lines = voucher.lines();
    printing::FormBasimRequest request;
    request.cRKodu = QStringLiteral("F_CARIHARTOPLU");
    request.DSetDetail = &lines;
    request.DSetMaster = &voucher.header();
    request.LocateDataSet = &voucher.kart();
    request.LocateKeyField = QStringLiteral("KODU");
    request.LocateKeyValue
        = lines.isActive() && !lines.isEmpty() ? lines.fieldByName(QStringLiteral("KODU")).asString() : QString();
    request.datasets = {{QStringLiteral("CARIHARM"), &voucher.header()},
                        {QStringLiteral("CARIHAR"), &lines},
                        {QStringLiteral("KART"), &voucher.kart()}};
    request.sender = sender;
    printing::FormBasim(session, request);
}

} // namespace vexa::accounts
