/*
 * Describes to the history viewer how the log tables of quotations, waybills, account movements
 * and bank movements are shown. Small builders make the lookup descriptions, and the registration
 * attaches them to each log table's extension along with pages, line filters and actions. The
 * quotation's two actions run later, on the viewer passed to them, and lead to the revision swap
 * and the revision copy.
 */
#include "documents/revisions/historyviews.h"

#include "documents/revisions/quotationform.h"
#include "documents/revisions/revisioncopy.h"
#include "documents/revisions/revisionswap.h"

#include "framework/logview/logviewextensions.h"
#include "framework/logview/tflogviewm.h"

namespace vexa::documents {

using framework::LogViewAction;
using framework::LogViewLookup;
using platform::FieldType;

namespace {

const QStringList Revision = {QStringLiteral("R")};

// The parameters run in pairs: keyField is the history row's column, whose value is sought in
// keyColumn of the table, and resultColumn supplies what is shown under the label.
LogViewLookup lookup(const char *name, const QString &label, int size, const char *keyField, const char *table,
                     const char *keyColumn, const char *resultColumn)
{
    LogViewLookup l;
    l.name = QLatin1String(name);
    l.label = label;
    l.size = size;
    l.keyField = QLatin1String(keyField);
    l.table = QLatin1String(table);
    l.keyColumn = QLatin1String(keyColumn);
    l.resultColumn = QLatin1String(resultColumn);
    return l;
}

// The table OKOD holds several code lists, told apart by FALAN. The list's name serves twice, as
// the history row's key field and as the fixed FALAN value: TESLIMYERADI looks up the row's
// TESLIMYER among the codes whose FALAN is TESLIMYER.
LogViewLookup codeName(const char *name, const QString &label, const char *codeList)
{
    LogViewLookup l = lookup(name, label, 255, codeList, "OKOD", "OKOD", "ACIKLAMA");
    l.fixed = {{QStringLiteral("FALAN"), QLatin1String(codeList)}};
    return l;
}

// Shared by the account and the bank movements, so both show a project alike.
LogViewLookup projectName()
{
    LogViewLookup l = lookup("PRJKOD", QStringLiteral("Proje Adı"), 100, "PRJNO", "TEKPROJE", "PRJNO", "PRJKOD");
    l.wholeTable = true;
    return l;
}

// Null when the viewer has no sender form or was opened from a form that is not a quotation form;
// callers must test for it.
QuotationForm *quotationOf(const framework::TfLogViewM &viewer)
{
    return dynamic_cast<QuotationForm *>(viewer.SenderForm.data());
}

} // namespace

void registerHistoryViews(framework::LogViewExtensions &extensions)
{
    const LogViewLookup firm = lookup("FIRMA", QStringLiteral("Firma"), 100, "KODU", "KART", "KODU", "FIRMA");

    framework::LogViewExtension &quotation = extensions.extend(QStringLiteral("TEKLIF_LOG"));
    LogViewLookup term = lookup("VISKONTOGUN", QStringLiteral("Vade Gün"), 0, "VISKONTO", "KARTISKV", "VISKONTO", "VADEGUN");
    // The only lookup here that sets a type of its own, as it shows a number of days rather than a
    // text.
    term.type = FieldType::Float;
    quotation.lookups = {lookup("HADSOYAD", QStringLiteral("Hazırlayan Adı Soyadı"), 30, "HAZIRLAYAN", "PERS", "PKODU", "ADSOYAD"),
                         firm,
                         codeName("TESLIMYERADI", QStringLiteral("Teslim Yer Adı"), "TESLIMYER"),
                         codeName("SEVKSEKLIADI", QStringLiteral("Teslimat Şekli Adı"), "SEVKSEKLI"),
                         term};
    quotation.pages = {{QStringLiteral("TabIndirimler"), QStringLiteral("İndirimler"), QStringLiteral("0156")},
                       {QStringLiteral("TabSevkiyat"), QStringLiteral("Sevkiyat"), QStringLiteral("0158")}};
    // A package's component lines are made again from the package line.
    quotation.lines = framework::LogViewLineFilter{QStringLiteral("REFNOK"), QString()};
    quotation.keepsForeignItems = true;
    LogViewAction swap;
    swap.objectName = QStringLiteral("MevcutTeklifleYerDegistir1");
    swap.caption = QStringLiteral("Mevcut Teklifle Yer Değiştir");
    swap.logTypes = Revision;
    // Putting a revision back needs the open quotation form to work on, so the action is offered
    // only when the viewer came from one.
    swap.offered = [](const framework::TfLogViewM &viewer) { return quotationOf(viewer) != nullptr; };
    swap.run = [](framework::TfLogViewM &viewer) {
        // Looked up again when the action runs, since the answer given when it was offered may no
        // longer hold. The viewer closes only if the swap reports success; otherwise it stays open
        // on the same revision.
        QuotationForm *form = quotationOf(viewer);
        if (form && MevcutTeklifleYerDegistir(viewer.session(), viewer.logRefNo(), *form))
            viewer.close();
    };
    LogViewAction copy;
    copy.objectName = QStringLiteral("KopyasiniOlustur1");
    copy.caption = QStringLiteral("Kopyasını Oluştur");
    copy.logTypes = Revision;
    // Needs no quotation form, hence no offered condition. The viewer itself is the sender, and it
    // stays open whatever the copy returns.
    copy.run = [](framework::TfLogViewM &viewer) { KopyaOlustur(viewer.session(), viewer.logRefNo(), &viewer); };
    quotation.actions = {swap, copy};

    // A waybill's stock lines are those that carry it in IFISNO.
    extensions.extend(QStringLiteral("IRSM_LOG")).lines = framework::LogViewLineFilter{QStringLiteral("IFISNO"), QStringLiteral("FISNO")};

    // Both firm lookups read KART by KODU; they differ in the history column that holds the key,
    // KODU for one and KHKODU for the other.
    extensions.extend(QStringLiteral("CARIHAR_LOG")).lookups
        = {firm, lookup("KHFIRMA", QStringLiteral("Kar.H.Firma"), 50, "KHKODU", "KART", "KODU", "FIRMA"), projectName()};
    extensions.extend(QStringLiteral("BANKAH_LOG")).lookups = {projectName()};
}

} // namespace vexa::documents
