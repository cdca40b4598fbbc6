/*
 * Holds the fixed tables of voucher kinds and finds a kind by its code. Both lists are built on
 * first use and then kept for the program's lifetime, so references and pointers to their entries
 * stay valid.
 */
#include "accounts/voucher/voucherkinds.h"

namespace vexa::accounts {

namespace {

VoucherKind kind(const char *code, const char *caption, const char *ba, const char *icinsi, bool debit, bool credit,
                 bool balanced)
{
    return {QString::fromUtf8(code), QString::fromUtf8(caption), QString::fromUtf8(ba), QString::fromUtf8(icinsi),
            debit,                   credit,                     balanced};
}

// Leaves BA and ICINSI empty, opens both amount columns and asks for no balance.
VoucherKind bankKind(const char *code, const char *caption)
{
    return kind(code, caption, "", "", true, true, false);
}

} // namespace

const QList<VoucherKind> &accountVoucherKinds()
{
    // A kind with a fixed BA opens one column: "71" has BA "A" and takes credit amounts alone.
    // "75" has no BA, opens both columns and must balance.
    static const QList<VoucherKind> kinds{
        kind("71", "&Nakit Tahsilat", "A", "N", false, true, false),
        kind("72", "N&akit Ödeme", "B", "N", true, false, false),
        kind("73", "&Borç Dekont", "B", "F", true, false, false),
        kind("74", "A&lacak Dekont", "A", "F", false, true, false),
        kind("75", "&Virman Fişi", "", "F", true, true, true),
        kind("76", "Cari &Açılış Fişi", "", "F", true, true, false),
    };
    return kinds;
}

const QList<VoucherKind> &bankVoucherKinds()
{
    static const QList<VoucherKind> kinds{
        bankKind("80", "&Banka İşlem Fişi"), bankKind("81", "Gelen Havale"),   bankKind("82", "Gönderilen Havale"),
        bankKind("83", "Açılış Fişi"),       bankKind("84", "Banka Masrafları"), bankKind("85", "Banka Gelirleri"),
    };
    return kinds;
}

const VoucherKind *voucherKind(const QString &code)
{
    // The code is trimmed, so " 75 " finds "75".
    for (const QList<VoucherKind> *kinds : {&accountVoucherKinds(), &bankVoucherKinds()})
        for (const VoucherKind &k : *kinds)
            if (k.code == code.trimmed())
                return &k;
    return nullptr;
}

} // namespace vexa::accounts
