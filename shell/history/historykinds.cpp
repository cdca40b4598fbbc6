#include "shell/history/historykinds.h"

#include "framework/screens/screendesign.h"

namespace vexa::shell {

QString HistoryKind::viewerObjkod() const
{
    if (!objkod.isEmpty())
        return objkod;
    return table == QLatin1String("ARZ") ? framework::ArzObjkodAl(QString()) : framework::TekniktObjkodAl();
}

const QList<HistoryKind> &historyKinds()
{
    using K = HistoryKey;
    // choice, TBLNAME, ISLEM, FISNO, KODU, GACIK, SISNO, screen, lines, key column, by
    static const QList<HistoryKind> kinds{
        {"Cari Kartlar", "KART", "Kart", "", "KODU", "", "", "0300", "", "KODU", K::Kodu},
        {"Teklifler", "TEKLIF", "Teklif", "FISNO", "KODU", "FISTURU", "", "0157", "TEKHAR_LOG", "FISNO", K::Fisno},
        {"Siparişler", "SIPM", "Sipariş", "SIPNO", "KODU", "FISTURU", "", "0100", "SIPH_LOG", "SIPNO", K::Fisno},
        {"Faturalar", "STKFIS", "Fatura", "FISNO", "KODU", "FISTURU", "", "0050", "STOKHAR_LOG", "FISNO", K::Fisno},
        {"İrsaliyeler", "IRSM", "İrsaliye", "FISNO", "KODU", "FISTURU", "", "0054", "STOKHAR_LOG", "FISNO", K::Fisno},
        {"Talepler", "TALEP", "Talep", "REFNO", "KODU", "ACIKLAMA", "", "1351", "", "REFNO", K::Fisno},
        {"Cari Hareketler", "CARIHAR", "Cari Hareket", "CREFNO", "KODU", "CACIKLAMA", "", "0061", "", "CREFNO", K::Fisno},
        {"Cari Har.Fişleri", "CARIHARM", "Cari Har.Fiş", "CFISNO", "", "", "", "0356", "CARIHAR_LOG", "CFISNO", K::Fisno},
        {"Banka Hareketler", "BANKAH", "Banka Har.", "BREFNO", "", "", "", "0075", "", "BREFNO", K::Fisno},
        {"Kredi Kartı Har.", "KKM", "Kredi Kartı Har.", "REFNO", "KODU", "", "", "0070", "", "REFNO", K::Fisno},
        {"Çek Bordro", "CEKB", "Çek Bordro", "BOREFNO", "", "", "", "0550", "", "BOREFNO", K::Fisno},
        {"Senet Bordro", "SENB", "Senet Bordro", "BOREFNO", "", "", "", "0551", "", "BOREFNO", K::Fisno},
        {"Muh.Hes.Plan", "MHHESAPPLAN", "Muh.Hes.Plan", "", "HESAPKODU", "", "", "1250", "", "HESAPKODU", K::Kodu},
        {"Muh.Fişleri", "MHFISM", "Muh.Fişleri", "FISNO", "", "", "", "1252", "MHFISH_LOG", "FISNO", K::Fisno},
        {"Servis Fişleri", "ARZ", "Servis Fişi", "AFIS", "KODU", "", "", "", "", "AFIS", K::Fisno},
        {"Cihaz Kartları", "TEKNIKT", "Cihaz Kartları", "", "KODU", "", "SISNO", "", "", "SISNO", K::Sisno},
        {"Bakım Sözleşmeleri", "BTAKIPM", "Bakım Sözleşmeleri", "BTAKIPMNO", "KODU", "", "", "0900", "BTAKIPH_LOG", "BTAKIPMNO",
         K::Fisno},
        {"Aktivite", "GORUSMELER", "Aktivite", "GORUSNO", "KODU", "", "", "0082", "", "GORUSNO", K::Fisno},
        {"Kargo Bilgileri", "KARGO", "Kargo", "REFNO", "KODU", "", "", "0986", "", "REFNO", K::Fisno},
        {"Mesajlar", "YMSGSRV", "Mesaj", "MSGID", "", "MSGTXT", "", "0985", "", "MSGID", K::Fisno},
    };
    return kinds;
}

const HistoryKind *historyKindOf(const QString &table)
{
    for (const HistoryKind &kind : historyKinds())
        if (kind.table.compare(table.trimmed(), Qt::CaseInsensitive) == 0)
            return &kind;
    return nullptr;
}

} // namespace vexa::shell
