/*
 * Feeds a quotation to the Word merge. The entry function checks the quotation, prepares extra
 * datasets beside the form's header, lines and account, and passes them all by name in one
 * request. The package-free summary is prepared for each output, while the group rows and group
 * totals are added only for the grouped one. These extra sets are read from the database by FISNO
 * and not from the form's lines, which is why a changed quotation must be saved first.
 */
#include "quotations/outputs/quotationword.h"

#include "quotations/document/quotationdocument.h"
#include "quotations/outputs/outputnames.h"
#include "quotations/quotationsmessages.h"
#include "quotations/save/quotationgates.h"

#include "core/messages/messageservice.h"
#include "core/session/session.h"
#include "core/text/textroutines.h"
#include "framework/grid/displayformats.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "platform/db/query.h"
#include "printing/word/worddokum.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace vexa::quotations {

// Closes the set before giving it new SQL, so the same dataset can be opened again for another
// quotation.
void openTekharAcikPaket(platform::QueryDataset &set, double fisno)
{
    set.close();
    // NETFIYAT is the net total over the summed quantity, where a line without a positive quantity
    // counts as 1, which keeps the divisor above zero. Lines of 2 for 10 and 3 for 20 give 30 / 5
    // = 6.00; a single line of quantity 0 for 15 gives 15.00. A line whose stock card is missing
    // stays in, because its empty type differs from 'P'.
    set.setSql(u"SELECT H.STOKKOD, S.CINSI, S.SAPKODU, ISNULL(S.SAPKODU, '') || ' - ' || ISNULL(S.CINSI, '') AS SAPKOD, "
               "S.BIRIM, SUM(H.MIKTAR) AS MIKTAR, "
               "ROUND(CAST(SUM(H.NETTUTAR) / SUM(CASE WHEN H.MIKTAR > 0 THEN H.MIKTAR ELSE 1 END) AS NUMERIC), 2) "
               "AS NETFIYAT, ROUND(CAST(SUM(H.NETTUTAR) AS NUMERIC), 2) AS NETTUTAR "
               "FROM TEKHAR H LEFT OUTER JOIN STOK S ON S.STOKKOD = H.STOKKOD "
               "WHERE H.FISNO = :FISNO AND ISNULL(S.STOKTIPI, '') <> 'P' "
               "GROUP BY H.STOKKOD, S.CINSI, S.SAPKODU, S.BIRIM ORDER BY H.STOKKOD"_s,
               {{u"FISNO"_s, fisno}});
    set.open();
}

void fillWordGroups(core::Session &session, const platform::Dataset &header, const platform::Dataset &lines,
                    platform::MemoryDataset &groups)
{
    groups.close();
    // Fields are defined only once, so a dataset filled before keeps its structure. `lines`
    // supplies just the columns; the rows come from the query below.
    if (groups.fieldCount() == 0)
        for (int i = 0; i < lines.fieldCount(); ++i)
            groups.addField(lines.field(i).name(), lines.field(i).type(), lines.field(i).size());
    groups.open();
    const double fisno = header.fieldByName(u"FISNO"_s).asFloat();
    // The loop starts a group whenever the code changes, so the rows must arrive sorted by code.
    // ISNULL in both the column and the sort puts lines with a null group and an empty one
    // together.
    platform::Query stored(session.DBConn, u"SELECT TEKHAR.*, ISNULL(TEKHAR.TEKGRUP, '') AS XGRUP, "
                "ISNULL((SELECT O.ACIKLAMA FROM OKOD O WHERE O.OKOD = TEKHAR.TEKGRUP AND O.FALAN = 'TEKHARGRUP'), '') "
                "AS XGRUPACIK FROM TEKHAR WHERE FISNO = :FISNO ORDER BY ISNULL(TEKHAR.TEKGRUP, ''), SIRANO, REFNO"_s);
    stored.exec({{u"FISNO"_s, fisno}});
    // Skips a field that the lines do not have, so the group row fills only the columns present.
    const auto set = [&groups](const QString &name, const QVariant &value) {
        if (platform::Field *field = groups.findField(name))
            field->setValue(value);
    };
    // Unset means no group has begun. A plain empty string would equal the code "" and the lines
    // without a group would lose their group row.
    std::optional<QString> group;
    while (stored.next()) {
        const QString code = stored.value(u"XGRUP"_s).toString();
        // Codes "", "A", "A" give five rows: a group row and one line, then a group row and two
        // lines.
        if (group != code) {
            group = code;
            groups.append();
            set(u"MD"_s, u"M"_s);
            set(u"STOKACIK"_s, stored.value(u"XGRUPACIK"_s));
            set(u"TEKGRUP"_s, code);
            for (const char *name : {"FISNO", "TARIH", "FISTURU"})
                set(QLatin1String(name), header.fieldByName(QLatin1String(name)).value());
            set(u"REFNO"_s, 0);
            set(u"BCARPAN"_s, 1);
            groups.post();
        }
        groups.append();
        // Columns are matched by name; a field the query does not return is left unset in the
        // line's row.
        for (int i = 0; i < groups.fieldCount(); ++i) {
            platform::Field &field = groups.field(i);
            if (const int column = stored.indexOf(field.name()); column >= 0)
                field.setValue(field.type() == platform::FieldType::DateTime
                                   ? QVariant(platform::Query::toDateTime(stored.value(column)))
                                   : stored.value(column));
        }
        groups.post();
    }
    if (!groups.isEmpty())
        groups.first();
}

// A group with lines in two currencies gives two rows, so amounts in different currencies are not
// added together. Formats are applied after opening.
void openWordGroupTotals(core::Session &session, platform::QueryDataset &set, double fisno)
{
    set.close();
    set.setSql(u"SELECT TEKGRUP, DOVKOD, "
               "ISNULL((SELECT O.ACIKLAMA FROM OKOD O WHERE O.OKOD = TEKHAR.TEKGRUP AND O.FALAN = 'TEKHARGRUP'), '') "
               "AS TEKGRUPACIK, SUM(TUTARTL) AS XTUTARTL, SUM(NETTUTAR) AS XNETTUTAR, "
               "(SELECT X.DOVADI FROM DOVIZ X WHERE X.DOVKOD = TEKHAR.DOVKOD) AS DOVADI "
               "FROM TEKHAR WHERE FISNO = :FISNO GROUP BY TEKGRUP, DOVKOD ORDER BY TEKGRUP"_s,
               {{u"FISNO"_s, fisno}});
    set.open();
    framework::FormatAyarlaDxMem(set, session);
}

bool quotationWordOutput(core::Session &session, QuotationDocument &document, QWidget *sender, bool unsaved, bool grouped,
                         const printing::TemplateChooser &chooser)
{
    platform::Dataset &header = document.teklif;
    if (unsaved) {
        core::UyariGoster(u"Önce kaydetmelisiniz"_s);
        return false;
    }
    if (!onay_kont(session, header))
        return false;
    const double fisno = header.fieldByName(u"FISNO"_s).asFloat();
    // The request holds pointers to these three, so they are declared here to last until WordDokum
    // has returned.
    platform::QueryDataset paket(session.DBConn);
    platform::MemoryDataset groups;
    platform::QueryDataset groupTotals(session.DBConn);
    // Lists `paket` before it is opened; only its address is needed now, and it is opened below
    // ahead of the merge.
    QList<framework::NamedDataset> datasets{{u"teklif"_s, &header}, {u"tekhar"_s, &document.tekhar},
                                            {u"kart"_s, &document.kart}, {u"TekharAcikPaket"_s, &paket}};
    if (grouped) {
        openWordGroupTotals(session, groupTotals, fisno);
        fillWordGroups(session, header, document.tekhar, groups);
        datasets << framework::NamedDataset{u"tekhargrp"_s, &groups} << framework::NamedDataset{u"tekhargrp2"_s, &groupTotals};
    }
    // Rereads the account so that the merge does not use values loaded earlier; a closed one is
    // left closed.
    if (document.kart.isActive())
        document.kart.refresh();
    openTekharAcikPaket(paket, fisno);
    printing::WordDokumRequest r;
    r.DSetMaster = &header;
    r.datasets = datasets;
    r.LocateDataSet = &document.kart;
    r.LocateKeyField = u"KODU"_s;
    r.LocateKeyValue = header.fieldByName(u"KODU"_s).asString();
    r.cDefBelgeAdi = outputName(session, header, OutputNaming::Word);
    r.vMasterFisNo = fisno;
    r.sender = sender;
    r.senderKind = u"Tfteklif"_s;
    r.cMailAdres = quotationMailAddress(header);
    r.cKonu = header.fieldByName(u"TEKLIFKONU"_s).asString();
    r.chooser = chooser;
    printing::WordDokum(session, r);
    // Says that the checks were passed and WordDokum was called; false comes only from the two
    // checks at the top.
    return true;
}

} // namespace vexa::quotations
