#pragma once

#include "framework/forms/tfbaseformdbm.h"

namespace vexa::core {
struct PlainOpening;
}

namespace vexa::edocuments {

/// "E-Fatura Stok Birim Dönüşüm Kodları": the firm's units and their
/// e-document unit codes (STOKBIRIMEF, screen "1640", right M_EFSBRM).
class Tfstokbirimef final : public framework::TfBaseFormDBM
{
public:
    explicit Tfstokbirimef(core::Session &session, QWidget *parent = nullptr);

    void MasterShow() override;
};

/// Opens the unit codes (`stokbirimefAc`): with `lsorgu` the filter dialog
/// first (cancelled: no form, nullptr).
Tfstokbirimef *stokbirimefAc(core::Session &session, const core::PlainOpening &opening);

} // namespace vexa::edocuments
