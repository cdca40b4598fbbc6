#pragma once

#include "framework/forms/tfmastdet2.h"

#include <QPointer>
#include <memory>

class QAction;
class QCloseEvent;

namespace vexa::framework {
class DbRichEdit;
class RichTextBar;
class TDokYonet;
}

namespace vexa::platform {
class Field;
}

namespace vexa::invoicing {

class StockDocument;
struct SlipOpening;

/// What a window that opened a slip form is told when the form closes (a
/// service ticket, the request manager, an order form, the van-stock board).
class SlipFormSender
{
public:
    virtual ~SlipFormSender() = default;
    virtual void slipFormClosed() = 0;
};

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
    QPointer<QObject> SenderForm;

    void MasterShow() override;
    void DBGrid2EditButtonClick() override;
    /// A slip that closed another (OFISNO not 0) keeps its account, depots
    /// and due date.
    void dSourceDataChange(const platform::Field *field) override;
    void dSourceStateChange() override;
    void TabSheet1Show() override;
    void PageGirisChange() override;
    void FormClose(QCloseEvent &event) override;

    void FaturaBas1Click();
    void FatDizayn1Click();
    void CariKart1Click();
    void KdvTevkifat1Click();

    QAction *FaturaBas1;
    QAction *FatDizayn1;
    QAction *CariKart1;
    QAction *KdvTevkifat1;
    QAction *StokBilgi1;
    QAction *OdemePlani1;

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
    void recordSaved() override;

private:
    void applyClosingRule();
    /// The user's own authorisation codes and cash boxes, and the depots
    /// and shelves when those are restricted.
    void restrictHeaderLookups();
    /// The names of the account and the depots beside their codes on
    /// "Bilgi", as "lbl" + the name field.
    void showCodeNames();
    void refreshDocuments();
    void currentCellChanged(int column, int previous);

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::invoicing
