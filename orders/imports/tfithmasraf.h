#pragma once

#include "framework/forms/tfbaseformdbm.h"

#include <QPointer>

namespace vexa::orders {

struct ImportCardOpening;

/// What the two cards under an import file share: opened with a file code
/// they show a new row of that file; a new row takes its key from the
/// card's counter; a save needs a file that exists; closing asks the file
/// card that opened them to reload its pages (a failure there is ignored).
class ImportFileRowCard : public framework::TfBaseFormDBM
{
public:
    /// The file code of a new row.
    QString FDefDeger;
    QPointer<QObject> FSenderForm;

    void MasterShow() override;
    void FormClose(QCloseEvent &event) override;
    void dSetBeforePostCheck() override;
    virtual void dSetNewRecord();

protected:
    /// The card's table, its counter of keys, its screen and its right.
    struct Kind
    {
        QString table;
        QString counter;
        QString objkod;
        QString module;
    };
    ImportFileRowCard(core::Session &session, Kind kind, QWidget *parent);

private:
    Kind m_kind;
};

/// "İthalat Masraf": an expense of an import file (ITHMS, "1552", right
/// M_ITHMS), dated on the working date in the local currency at rate 1.
/// Its local amount follows the amount and the rate (TutarTlHesap) and is
/// computed again at the save; no expense of a file whose distribution is
/// in force is saved or deleted (FaturaKontrol, and inside the save's and
/// the delete's transaction under the lock of the file's expenses, which
/// the distribution takes too: refuseExpenseOfDistributedFile).
class Tfithmasraf final : public ImportFileRowCard
{
public:
    explicit Tfithmasraf(core::Session &session, QWidget *parent = nullptr);

    void dSetNewRecord() override;
    void dSetBeforePostCheck() override;
    void dSetBeforeDeleteCheck() override;
    void TutarTlHesap();
    /// True while the file's expenses are not distributed; false (told
    /// with `lMesaj`) once they are.
    bool FaturaKontrol(bool lMesaj);

    void MasterShow() override;
};

/// "İthalat Dosyası Ödeme Planı": a payment plan row of an import file
/// (ITHMO, "1554", right M_ITHMO).
class TfithOdmPln final : public ImportFileRowCard
{
public:
    explicit TfithOdmPln(core::Session &session, QWidget *parent = nullptr);
};

/// `ithmasrafAc` (menu "2102") and `ithOdmPlnAc` ("2103"): with `lsorgu`
/// the filter dialog first (cancelled: nullptr).
Tfithmasraf *ithmasrafAc(core::Session &session, const ImportCardOpening &opening);
TfithOdmPln *ithOdmPlnAc(core::Session &session, const ImportCardOpening &opening);

} // namespace vexa::orders
