#pragma once

#include "framework/forms/tfbaseform.h"

#include <QString>

#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;

namespace vexa::core {
struct OpenerCall;
}
namespace vexa::platform {
class MemoryDataset;
class QueryDataset;
} // namespace vexa::platform

namespace vexa::framework {
class DataGrid;
class GridLevel;
class TaDateEdit;
} // namespace vexa::framework

namespace vexa::edocuments {

struct ExportKind;

/// "Xml Aktarım", captioned by its kind: one kind of records (account or stock cards, sales or
/// purchase invoices or waybills; exportkinds.h) listed, ticked and written
/// into one file of the accounting package's XML layout in the XML folder,
/// each record written marked as exported (xmlexport.h). The messages and
/// the warnings of an export collect in two grids.
class TfXmlAktar final : public framework::TfBaseForm
{
public:
    explicit TfXmlAktar(core::Session &session, QWidget *parent = nullptr);
    ~TfXmlAktar() override;

    /// The kind, 1 to 6, set before mastershow.
    int nIslem = 0;
    /// The XML folder: the documents' root and the parameter XMLPATH.
    QString cXMLPath;

    /// The opening: the folder, the kind's caption and list layout, the
    /// working month (no dates for the cards). Nothing is listed yet.
    void mastershow();
    /// "Listele": the kind's records, a new file name.
    void sorguac();
    /// "Xml Dosyası  Oluştur": the ticked records written and marked; the
    /// list is emptied. Nothing before a listing.
    void btnfisolusturClick();
    /// "Tümünü Seç" ("E") and "Tümünü Kaldır" ("H").
    void TopluSec(const QString &cSec);
    /// A double click: the focused record ticked or no longer.
    void toggleFocused();
    /// "KDV Hesapları": the VAT accounts' card.
    void vatAccounts();

    const ExportKind &kind() const;
    QString fileName() const;
    platform::QueryDataset &qchM() const;
    platform::MemoryDataset &tmpMesaj() const;
    platform::MemoryDataset &tmpUyari() const;
    framework::TaDateEdit *BaslangicTarihi() const;
    framework::TaDateEdit *BitisTarihi() const;
    /// "Aktarılan Kayıtlar Listelensin mi?": "Evet" lists exported records too.
    void setListExported(bool listed);
    framework::DataGrid *selectionGrid() const;

    QToolBar *ToolBar1;
    QAction *tbSec, *tbKaldir, *tbExcelListe, *tbExcelUyari, *tbExcelMesaj, *tbKdv, *tbCikis;
    QPushButton *btnlistele, *btnfisolustur;

private:
    void MesajEkle(const QString &cUyari);
    void UyariEkle(const QString &cUyari, double nRefno);
    void clearNotes();
    void showSelection();

    struct Private;
    std::unique_ptr<Private> d;
};

/// How the export window is opened (`XmlAktarAc`).
struct XmlExportOpening
{
    int nIslem = 0;

    static XmlExportOpening fromCall(const core::OpenerCall &call);
};

/// Opens the export window of the kind as a tabbed child window.
TfXmlAktar *XmlAktarAc(core::Session &session, const XmlExportOpening &opening);

} // namespace vexa::edocuments
