#pragma once

#include "edocuments/status/tfgiden.h"

class QAction;
class QMenu;

namespace vexa::core {
struct OpenerCall;
}

namespace vexa::edocuments {

struct ArchiveInvoice;

/// The sent e-archive invoices ("E-Arşiv Giden Fatura İşlemleri (Satış
/// Faturaları)"): the outgoing list of OutgoingKind::archive(), whose
/// states come from the e-archive service ("Durum Güncelle",
/// updateArchiveStatuses), with the grid's "Fatura İptal" and "Fatura Pdf
/// İndir (İmzalandı aşaması için)". The e-archive account is the
/// installation's, read for each action and never kept; the PDF copies go
/// to the download folder the caller names.
class TfEAGiden final : public TfGiden
{
public:
    TfEAGiden(core::Session &session, QString downloadFolder, QWidget *parent = nullptr);

    /// "Durum Güncelle"; nothing while no list is read.
    void durum_guncelle() override;
    /// "Fatura İptal" of the current row.
    void FaturaIptal();
    /// "Fatura Pdf İndir": the copy written as <FISNO>.pdf in the download
    /// folder and opened with the desktop's viewer.
    void FaturaPdfIndir();

    const QString &downloadFolder() const { return m_downloadFolder; }

    QMenu *PopupMenu1;
    QAction *FaturaIptal1, *FaturaPdfDosyandir1;

private:
    /// The current row, none while no list is read or it is empty.
    std::optional<ArchiveInvoice> currentInvoice() const;

    QString m_downloadFolder;
};

/// How the e-archive list is opened: the download folder (`cXMLPathG`) and
/// the send folders, which it keeps for its caller.
struct ArchiveListOpening
{
    QString cXMLPathG{};
    QString cXMLPathS{};
    QString cXMLPathT{};

    static ArchiveListOpening fromCall(const core::OpenerCall &call);
};

/// Opens the sent e-archive invoices' list (the e-archive form's "Giden
/// Faturalar").
TfEAGiden *EAGidenAc(core::Session &session, const ArchiveListOpening &opening);

} // namespace vexa::edocuments
