#pragma once

#include "framework/forms/tfbaseformdbm.h"

class QAction;

namespace vexa::core {
struct PlainOpening;
}

namespace vexa::treasury {

/// "Kasa Hareketleri": the lines of the cash desks (KASAH, "0077", right
/// M_KASA_HAREKET). Only lines of source "K" are saved or deleted here
/// (cash/cashlinesave.h); the record is locked while it is edited.
class Tfkasah01 final : public framework::TfBaseFormDBM
{
public:
    explicit Tfkasah01(core::Session &session, QWidget *parent = nullptr);

    void MasterShow() override;
    void dSetNewRecord();
    /// A local-currency amount is its own local amount.
    void dSetTUTARChange();
    void dSetBeforePostCheck() override;
    void dSetBeforeDeleteCheck() override;
    /// "Yazdır" (F4): the line through its form design "F_KASAH1".
    void Yazdr1Click();
    /// "Fiş Dizaynı" (Shift+F4): the designs of "F_KASAH1".
    void FiDizayn1Click();

    QAction *Yazdr1 = nullptr;
    QAction *FiDizayn1 = nullptr;
};

/// `kasah01Ac` (menu "200501", the filter dialog "Kasa Hareketleri" first;
/// cancelled: nullptr): the lines of the user's authorisation codes and
/// cash desks.
Tfkasah01 *kasah01Ac(core::Session &session, const core::PlainOpening &opening);

} // namespace vexa::treasury
