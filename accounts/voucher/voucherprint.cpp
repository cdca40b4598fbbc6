/*
 * Describes the voucher as a print document, which both the printing and the list of its designs
 * use, so the two work on the same datasets. The request holds pointers to the voucher's own
 * datasets, so the voucher must outlive it.
 */
#include "accounts/voucher/voucherprint.h"

#include "accounts/voucher/accountvoucher.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "printing/engine/documentprint.h"
#include "printing/engine/formbasim.h"

namespace vexa::accounts {

framework::PrintListRequest voucherDocument(AccountVoucher &voucher, QWidget *sender)
{
    platform::MemoryDataset &lines = voucher.lines();
    framework::PrintListRequest request;
    request.FRkodu = QStringLiteral("F_CARIHARTOPLU");
    request.FcSecDiz = QStringLiteral("F");
    request.FDSetDetail = &lines;
    request.FDSetMaster = &voucher.header();
    request.FLocateDataSetName = &voucher.kart();
    request.FLocateDataSetKeyField = QStringLiteral("KODU");
    // Takes the account of the current line as the key to locate in the accounts dataset; closed
    // or empty lines give an empty key, since there is no row to read.
    request.FLocateDataSetKeyValue
        = lines.isActive() && !lines.isEmpty() ? lines.fieldByName(QStringLiteral("KODU")).asString() : QString();
    request.datasets = {{QStringLiteral("CARIHARM"), &voucher.header()},
                        {QStringLiteral("CARIHAR"), &lines},
                        {QStringLiteral("KART"), &voucher.kart()}};
    request.FSenderForm = sender;
    return request;
}

void printVoucher(core::Session &session, AccountVoucher &voucher, QWidget *sender)
{
    printing::FormBasim(session, printing::documentPrint(voucherDocument(voucher, sender), QString()));
}

} // namespace vexa::accounts
