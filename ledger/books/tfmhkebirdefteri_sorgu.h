#pragma once

#include "ledger/books/bookqueryform.h"

class QCheckBox;

namespace vexa::ledger {

/// "Defter-i Kebir": the period and "Her hesap ayrı sayfadan başlasın".
class TfmhKebirDefteri_Sorgu final : public BookQueryForm
{
public:
    explicit TfmhKebirDefteri_Sorgu(core::Session &session, QWidget *parent = nullptr);

    void btnListeClick() override;

    QCheckBox *chkSayfa = nullptr;
};

/// Menu "230503".
TfmhKebirDefteri_Sorgu *mhKebirDefteri_SorguAc(core::Session &session);

} // namespace vexa::ledger
