#pragma once

#include "framework/forms/tfmastdet2.h"
#include "invoicing/slipform/slipformsender.h"

#include <QPointer>
#include <memory>

class QAction;
class QCloseEvent;
class QKeyEvent;

namespace vexa::framework {
class DbRichEdit;
class RichTextBar;
class TDokYonet;
}

namespace vexa::platform {
class Field;
}

namespace vexa::invoicing {

class SlipGridTools;
class StockDocument;
struct SlipOpening;

/// The stock slip and invoice form: one window for every slip kind, its
/// header and lines held by a StockDocument, which carries the slip's rules;
/// the form adds the list and entry pages of its object code, the line
/// grid's column hooks and lookups, and the print, design and account-card
/// items. The slip is edited under the base's record lock.
class Turetimhar final : public framework::Tfmastdet2
{
public:
    Turetimhar(core::Session &session, const SlipOpening &opening, QWidget *parent = nullptr);
    ~Turetimhar() override;

    StockDocument &document() const;
    /// The line grid's buttons, keys and description editor, the price
    /// pick and the copy.
    SlipGridTools &gridTools() const;
    QPointer<QObject> SenderForm;

    void MasterShow() override;
    /// No "..." list on a waybill line's item.
    void DBGrid2EditButtonClick() override;
    /// F6 leaves a waybill line's item and quantity alone.
    void DBGrid2KeyDown(QKeyEvent &key, bool &consumed) override;
    /// A slip that closed another (OFISNO not 0) keeps its account, depots
    /// and due date.
    void dSourceDataChange(const platform::Field *field) override;
    void dSourceStateChange() override;
    /// The slip's checks and the completion of its lines (SlipSave).
    void dSetBeforePostCheck() override;
    void TabSheet1Show() override;
    void PageGirisChange() override;
    void FormClose(QCloseEvent &event) override;

    void FaturaBas1Click();
    void FaturaForm1Click();
    void FatDizayn1Click();
    void ExcelDokumu1Click();
    void ExcelDizayn1Click();
    /// "İrsaliye Aktar": the waybill pick of the slip's account
    /// (irsaktarAc), which calls shesap when it has moved lines here. The
    /// transfer reads the lines again, so a slip with changes not saved is
    /// refused ("Önce kaydetmelisiniz").
    void IrsaliyeAktar1Click();
    /// "Bağlı Siparişler": the orders behind the stored slip.
    void BagliSiparisler1Click();
    /// The lines read again from the database, re-totalled and the slip
    /// saved, after a window has moved lines to it.
    void shesap(QObject *sender);
    /// The waybill pick's transfer: in one transaction the lines of
    /// `waybills` are moved here (each waybill read again, one invoiced
    /// meanwhile refused by its number) and the slip saved through shesap,
    /// which stamps them. A slip changed since the pick opened is refused
    /// first ("Önce kaydetmelisiniz"), nothing moved. Any failure leaves
    /// every line on its waybill and the slip's lines as stored. Returns
    /// whether the slip was saved.
    bool takeWaybills(const QList<double> &waybills);

    QAction *FaturaBas1;
    QAction *FaturaForm1;
    QAction *FatDizayn1;
    QAction *ExcelDokumu1;
    QAction *ExcelDizayn1;
    QAction *CariKart1;
    QAction *KdvTevkifat1;
    QAction *StokBilgi1;
    QAction *OdemePlani1;
    QAction *IrsaliyeAktar1;
    QAction *BagliSiparisler1;

    // The header's pages besides "Bilgi"; the first four only on invoices.
    QWidget *TabDiger;
    QWidget *TabIndirim;
    QWidget *TabSiparis;
    QWidget *TabEFatura;
    QWidget *TabAciklama;
    QWidget *TabBelge;
    /// The rich text of FISACIK and its formatting buttons.
    framework::DbRichEdit *FisAcik;
    framework::RichTextBar *FisAcikBar;
    framework::TDokYonet *DokYonet1;

protected:
    void loadEntryRecord() override;
    /// What the save writes from the stored lines (SlipSave).
    void linesWritten() override;
    void recordSaved() override;
    /// The deletion's checks, under the slip's lock.
    void dSetBeforeDeleteCheck() override;

private:
    void applyClosingRule();
    /// Says "Önce kaydetmelisiniz" and refuses a new slip or one with
    /// changes not saved.
    bool saved();
    // Refuses a print of an unsaved slip; asks first for an e-invoice customer.
    bool printAllowed();
    void refreshDocuments();
    /// Whether `field` of line `recNo` (the current line when none is
    /// named) is one a waybill keeps: the item and the quantity of a line
    /// taken over from a waybill.
    bool lockedByWaybill(const QString &field, int recNo) const;
    bool lockedByWaybill(const QString &field) const;
    /// The line grid edits the current cell unless a waybill keeps it.
    void followWaybillLock(int column);
    /// topluirsaliye for the slip as stored.
    void refreshSummary();

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::invoicing
