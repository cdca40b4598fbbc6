#pragma once

#include "framework/forms/tfbaseformdbm.h"

namespace vexa::edocuments {

/// "Xml Aktarım KDV Hesapları": the ledger account of each VAT rate and
/// type code that the invoice export writes as a line's `GL_CODE2`
/// (XMLKDV, screen "1685", right M_GNL_XMLAKTAR).
class Tfxmlkdv final : public framework::TfBaseFormDBM
{
public:
    explicit Tfxmlkdv(core::Session &session, QWidget *parent = nullptr);

    void MasterShow() override;
};

/// Opens the VAT accounts' card on its list.
Tfxmlkdv *xmlkdvAc(core::Session &session);

} // namespace vexa::edocuments
