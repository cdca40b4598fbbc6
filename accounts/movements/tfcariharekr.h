#pragma once

#include "framework/forms/tform1.h"
#include "framework/lists/printlist.h"

#include <QPointer>
#include <QString>
#include <memory>

class QAction;

namespace vexa::accounts {

/// "Cari hareket bilgileri": one hand-entered account movement (CARIHAR,
/// source "C") edited in place, a cash movement with its cash-desk line, a
/// plain one, or a transfer with its counter movement. The table holds the
/// one movement the entry page shows, read afresh, and the movement is
/// locked while it is edited. The movement's model, MovementModel, is the
/// record editor's writer: it checks, writes and deletes the movement with
/// its links, and the keys it gives come back into the record.
class Tfcariharekr final : public framework::TForm1 {
public:
    explicit Tfcariharekr(core::Session &session, QWidget *parent = nullptr);
    ~Tfcariharekr() override;

    /// Presets of a new movement: kind (ICINSI), debit/credit (BA) and
    /// special code (OZELKOD); blank: "N", "B" and none.
    QString FIslemCinsi;
    QString FcBA;
    QString FcOk1;
    QPointer<QObject> FSenderForm;

    /// The table edited in place (`carihar`).
    platform::QueryDataset &carihar() const;

    void MasterShow() override;
    void cariharNewRecord();
    /// TUTARTL again after TUTAR, DOVKOD or HTARIH changed.
    void TutarTLHesapla();

    /// The movement's receipt: design "01" for a collection (BA "A"), "02"
    /// for a payment ("B"), else the firm's default one.
    void Yazdir1Click();
    void CariKart1Click();
    void BagliMuhFisi1Click();
    void FisDizayni1Click();

    /// The movement as its print designs "F_CAR1" read it, for "Yazdır"
    /// and "Fiş Dizaynı" alike: CARIHAR the movement, KART its accounts,
    /// located on the movement's account.
    framework::PrintListRequest printDocument();

    // The popup items the form adds to the base's.
    QAction *Yazdir1;
    QAction *CariKart1;
    QAction *CokluFisBasimi1;
    QAction *BagliMuhFisi1;
    QAction *FisDizayni1;

protected:
    void loadEntryRecord() override;

private:
    /// The table reads the movement `crefno` alone.
    void readMovement(double crefno);
    void readAccounts();
    void showAccountNames();

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::accounts
