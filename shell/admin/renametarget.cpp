/*
 * Builds the list of codes that can be renamed and the condition that narrows a rename to one code
 * list. Fixed targets name a master table of their own and carry no list; targets read from the
 * catalogue all share one table and differ by their list. That list is the single source of both
 * forms of the condition, the bound one for queries and the literal one for comparison with
 * dictionary text.
 */
#include "shell/admin/renametarget.h"

#include "core/dictionary/sqlliterals.h"
#include "core/rights/rights.h"
#include "platform/db/query.h"

namespace vexa::shell {

namespace {

// Both conditions below take the column name from here, so the bound and the literal form cannot
// drift apart.
const QString CodeListTable = QStringLiteral("OKOD");
const QString CodeListColumn = QStringLiteral("FALAN");

} // namespace

platform::SqlCondition RenameTarget::extraCondition() const
{
    // An empty codeList is what marks a target whose table holds one kind of code, hence the empty
    // condition.
    return codeList.isEmpty() ? platform::SqlCondition() : platform::SqlCondition::equals(CodeListColumn, codeList);
}

QString RenameTarget::dictionaryCondition() const
{
    if (codeList.isEmpty())
        return {};
    // Written without blanks around the equals sign, since it has to look like the dictionary's
    // own text: the list YETKIKODU gives FALAN='YETKIKODU'.
    return CodeListColumn + QLatin1Char('=') + core::SqlMetin(codeList);
}

QList<RenameTarget> fixedRenameTargets(const QString &userCode)
{
    // The last member, codeList, stays empty in these rows, so neither condition applies to them.
    QList<RenameTarget> targets{
        {QStringLiteral("Cari Kod"), QStringLiteral("KART"), QStringLiteral("KODU"), {}},
        {QStringLiteral("Semt Kod"), QStringLiteral("SEMT"), QStringLiteral("SEMT"), {}},
        {QStringLiteral("İlçe Kod"), QStringLiteral("ILCE"), QStringLiteral("ILCE"), {}},
        {QStringLiteral("Sehir Kod"), QStringLiteral("SEHIR"), QStringLiteral("SEHIR"), {}},
        {QStringLiteral("Cihaz Kartı"), QStringLiteral("TEKNIKT"), QStringLiteral("SISNO"), {}},
        {QStringLiteral("Masraf Merkezi Kod"), QStringLiteral("KASAMASRAF"), QStringLiteral("MASKOD"), {}},
        {QStringLiteral("Kasa Kod"), QStringLiteral("KASAM"), QStringLiteral("KASAKOD"), {}},
        {QStringLiteral("Stok Kod"), QStringLiteral("STOK"), QStringLiteral("STOKKOD"), {}},
        {QStringLiteral("Depo Kod"), QStringLiteral("DEPO"), QStringLiteral("DEPOKOD"), {}},
        {QStringLiteral("Stok Raf Kod"), QStringLiteral("STOKRAF"), QStringLiteral("RAFKODU"), {}},
        {QStringLiteral("Personel Kod"), QStringLiteral("PERS"), QStringLiteral("PKODU"), {}},
        {QStringLiteral("Banka Kod"), QStringLiteral("BANKA"), QStringLiteral("BKODU"), {}},
        {QStringLiteral("Plaka Kod"), QStringLiteral("ARAC_OTO"), QStringLiteral("PLAKA"), {}},
        {QStringLiteral("Reçete Kod"), QStringLiteral("RECM"), QStringLiteral("RECETEKOD"), {}},
        {QStringLiteral("Root Bölge Kodları"), QStringLiteral("ROOT_BOLGE"), QStringLiteral("BOLGEKODU"), {}},
    };
    // Compared exactly, without trimming, so a user code with a trailing blank does not get this
    // row.
    if (userCode == core::AdministratorUser)
        targets.append({QStringLiteral("Kullanıcı Kodu"), QStringLiteral("KULLAN"), QStringLiteral("KNO"), {}});
    return targets;
}

QList<RenameTarget> codeListRenameTargets(platform::Database &db)
{
    // The row with SIRA "00" carries its group's caption, the others are the lists. MIN makes the
    // subquery yield one value even if a group has several "00" rows, and a group without one
    // still keeps its lists in the result.
    platform::Query lists(db, QStringLiteral("SELECT L.FALAN, L.ACIKLAMA, "
                                             "(SELECT MIN(G.ACIKLAMA) FROM YOKOD G WHERE G.GRUP = L.GRUP AND G.SIRA = '00') "
                                             "AS GRUPACIKLAMA FROM YOKOD L WHERE L.SIRA <> '00' ORDER BY L.GRUP, L.SIRA"));
    lists.exec();
    QList<RenameTarget> targets;
    while (lists.next()) {
        const QString caption = lists.text(QStringLiteral("GRUPACIKLAMA")) + QStringLiteral(" -> ") + lists.text(QStringLiteral("ACIKLAMA"));
        // The list is trimmed because it becomes a value to compare with, in the bound condition
        // as well as in the dictionary text, where padding would spoil a textual match.
        targets.append({caption, CodeListTable, QStringLiteral("OKOD"), lists.text(QStringLiteral("FALAN")).trimmed()});
    }
    return targets;
}

} // namespace vexa::shell
