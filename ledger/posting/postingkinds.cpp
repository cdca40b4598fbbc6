/*
 * Keeps the posting batch's record kinds in one table and finds them by nIslem. Both lookups run
 * through the same scan, so a row added to the table is at once found and listed. The three
 * invoice kinds (4, 5 and 7) share a rule, layout and table and differ in menu code and caption.
 */
#include "ledger/posting/postingkinds.h"

using namespace Qt::StringLiterals;

namespace vexa::ledger {

std::span<const PostingKind> postingKinds()
{
    using R = PostingRule;
    // Built on the first call and kept until the program ends, so pointers from postingKind stay
    // valid.
    static const PostingKind kinds[] = {
        {0, u"231501"_s, u"Cari Hareketleri"_s, u"L_MHENTCARI"_s, R::AccountMovements, u"C"_s, u"CARIHAR"_s, u"CREFNO"_s},
        {8, u"231502"_s, u"Cari Hareketleri (Virman)"_s, u"L_MHENTCARIV"_s, R::AccountTransfers, u"C"_s, u"CARIHAR"_s, u"CREFNO"_s},
        {1, u"231503"_s, u"Banka Hareketleri"_s, u"L_MHENTBANKA"_s, R::BankMovements, u"B"_s, u"BANKAH"_s, u"BREFNO"_s},
        {2, u"231504"_s, u"Çek Hareketleri"_s, u"L_MHENTCEKB"_s, R::Cheques, u"E"_s, u"CEKB"_s, u"BOREFNO"_s},
        {6, u"231505"_s, u"Senet Hareketleri"_s, u"L_MHENTSENB"_s, R::Notes, u"S"_s, u"SENB"_s, u"BOREFNO"_s},
        {3, u"231506"_s, u"Kredi Kartı Hareketleri"_s, u"L_MHENTKKM"_s, R::CardSlips, u"R"_s, u"KKM"_s, u"REFNO"_s},
        {4, u"231507"_s, u"Alış Fatura Hareketleri"_s, u"L_MHENTFAT"_s, R::Invoices, u"F"_s, u"STKFIS"_s, u"FISNO"_s},
        {5, u"231508"_s, u"Satış Fatura Hareketleri"_s, u"L_MHENTFAT"_s, R::Invoices, u"F"_s, u"STKFIS"_s, u"FISNO"_s},
        {7, u"231509"_s, u"Gider Fatura Hareketleri"_s, u"L_MHENTFAT"_s, R::Invoices, u"F"_s, u"STKFIS"_s, u"FISNO"_s},
    };
    return kinds;
}

const PostingKind *postingKind(int nIslem)
{
    // nIslem is no index here: kind 8 stands second.
    for (const PostingKind &kind : postingKinds())
        if (kind.nIslem == nIslem)
            return &kind;
    return nullptr;
}

bool postingKindListed(int nIslem)
{
    return postingKind(nIslem) != nullptr;
}


} // namespace vexa::ledger
