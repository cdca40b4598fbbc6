#pragma once

#include <QWidget>

#include <memory>

class QAction;
class QLabel;
class QTableView;
class QToolBar;

namespace vexa::core {
class Registry;
class Session;
} // namespace vexa::core
namespace vexa::framework {
class DataGrid;
struct FilterResult;
} // namespace vexa::framework
namespace vexa::platform {
class QueryDataset;
}

namespace vexa::quotations {

/// "Teklif Aktivite Listesi": the filtered quotations (L_TEKLIF, the row
/// count under them) and, for the current one, its lines (L_TEKHARAKT) and
/// its activities (L_GORUSMELER). A double click opens the quotation or
/// the activity; "Yeni Aktivite" a new activity of the quotation; "Rapor"
/// the activity report (activityListPages) under the title asked for;
/// "Sorgula" the filter dialog again. The window writes nothing itself.
class TfTeklifAktListe final : public QWidget
{
public:
    explicit TfTeklifAktListe(core::Session &session, QWidget *parent = nullptr);
    ~TfTeklifAktListe() override;

    /// Reads the quotations of `filter` and the current one's details.
    void load(const framework::FilterResult &filter);

    platform::QueryDataset &quotations() const;
    platform::QueryDataset &lines() const;
    platform::QueryDataset &activities() const;

    void tbRaporClick();
    void tbSorgulaClick();
    void tbYeniAktiviteClick();
    void cxGrid1DblClick();
    void cxGrid3DblClick();

    QToolBar *ToolBar1;
    QAction *tbRapor;
    QAction *tbSorgula;
    QAction *tbYeniAktivite;
    QAction *tbCikis;
    QLabel *lblKayitSayisi;
    framework::DataGrid *cxGrid1;
    framework::DataGrid *cxGrid2;
    framework::DataGrid *cxGrid3;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
    /// The lines and activities of the current quotation.
    void refreshDetails();
    double currentKey() const;
    /// A double click on `view` runs `handler`, in place of what `connection` ran.
    void onDoubleClick(QTableView *view, QMetaObject::Connection &connection, void (TfTeklifAktListe::*handler)());
};

/// `TeklifAktListeAc` (menu "1808"): the filter dialog on TEKLIF titled
/// "Teklif Aktivite Listesi" first; cancelled: nothing opens, nullptr.
TfTeklifAktListe *TeklifAktListeAc(core::Session &session);

void registerActivityList(core::Registry &registry);

} // namespace vexa::quotations
