#pragma once

#include "framework/forms/tform1.h"
#include "quotations/form/tfteklif.h"

#include <memory>

class QAction;
class QLabel;
class QTabWidget;
class QToolButton;

namespace vexa::core {
struct OpenerCall;
}
namespace vexa::framework {
class DataGrid;
class TDokYonet;
} // namespace vexa::framework
namespace vexa::platform {
class MemoryDataset;
}

namespace vexa::quotations {

/// The project card "Proje" (TEKPROJE, screen "0661", right
/// M_TEKLIF_PROJE): the list with the derived figures, the entry page with
/// the project's steps (held in the card until the project is saved, then
/// written in the save's transaction), its quotations, open orders,
/// documents and activities, the long description, and the menu of its
/// reports. The rules are the projects' (projectrules.h).
class Tftekproje final : public framework::TForm1, public ProjectQuotations
{
public:
    explicit Tftekproje(core::Session &session, QWidget *parent = nullptr);
    ~Tftekproje() override;

    platform::QueryDataset &proje() const;
    platform::MemoryDataset &adimlar() const;
    platform::Dataset &teklifler() const;
    platform::Dataset &alinanSiparisler() const;
    platform::Dataset &verilenSiparisler() const;
    platform::Dataset &aktiviteler() const;
    /// The project shown, 0 for none.
    double prjNo() const;

    void MasterShow() override;
    void TabSheet1Show() override;
    void PageGirisChange() override;
    void dSourceStateChange() override;
    void dSetBeforePostCheck() override;
    void dSetBeforeDeleteCheck() override;

    /// The detail lists read again for the current project (the steps
    /// first), the documents and the note icon.
    void DetayYenile();
    void teklif_refresh() override;
    void Aktivite_Refresh();
    void siparis_refresh();

    // The steps page.
    void sbSatirIptalClick();
    void sbGanttClick();
    void sbAciklamaEditorClick();
    /// F6 on a steps column with a lookup: its list, the chosen code set.
    void adimlarLookup(const QString &field);
    // The quotations page.
    void sbTeklifAcClick();
    void sbYeniTeklifClick();
    // The order pages ("Alınan" or "Verilen").
    void sbSiparisAcClick(const QString &fisTuru);
    void sbYeniSiparisClick(const QString &fisTuru);
    void sbSiparisTakipClick(const QString &fisTuru);
    // The activities page.
    void sbYeniAktiviteClick();
    void DBGridAktiviteDblClick();
    // The menu.
    void CariKart1Click();
    void ProjeGiderFaturasi1Click();
    void ProjeMalzemeListesi(const QString &fisTuru);
    void ProjeCariHareket1Click();
    void ProjeServis1Click();
    void ProjeCalismaSaatleri1Click();
    void ProjeOzet1Click();

    QWidget *TabBilgi;
    QWidget *TabAciklama;
    QWidget *TabDiger;
    QTabWidget *pcDetay;
    QWidget *TabAdimlar;
    QWidget *TabTeklif;
    QWidget *TabDokuman;
    QWidget *TabAlinan;
    QWidget *TabVerilen;
    QWidget *TabAktivite;
    framework::DataGrid *DBGridAdimlar;
    framework::TDokYonet *DokYonet1;
    QLabel *imgNot;
    QToolButton *sbSatirIptal;
    QToolButton *sbGantt;
    QToolButton *sbAciklamaEditor;
    QToolButton *sbYeniTeklif;
    QToolButton *sbYeniSiparisAlinan;
    QToolButton *sbYeniSiparisVerilen;
    QAction *CariKart1;
    QAction *ProjeGiderFaturasi1;
    QAction *ProjeGiderListesi1;
    QAction *ProjeAlinanUrunler1;
    QAction *ProjeVerilenUrunler1;
    QAction *ProjeCariHareket1;
    QAction *ProjeServis1;
    QAction *ProjeCalismaSaatleri1;
    QAction *ProjeOzet1;

protected:
    bool hasChanges() const override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

/// How the project card is opened (`tekprojeAc`).
struct ProjectCardOpening
{
    bool lsorgu = false;
    bool lyeni = false;
    platform::SqlCondition csorgu{};
    QString cActivePage{};
    QObject *SenderForm = nullptr;

    static ProjectCardOpening fromCall(const core::OpenerCall &call);
};

/// Opens the project card: the filter dialog first with `lsorgu`
/// (cancelled: nullptr); the list is `csorgu` and the user's authorisation
/// codes, with the derived figures.
Tftekproje *tekprojeAc(core::Session &session, const ProjectCardOpening &opening);

} // namespace vexa::quotations
