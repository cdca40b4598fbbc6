#pragma once

#include "framework/forms/tfbaseformdbm.h"

#include <QPointer>

namespace vexa::framework {

class TDokYonet;
class Tfbelge;

/// The properties of one stored document ("Doküman Özellikleri"): its BELGE
/// row on screen "0981". Closing it lists the documents of the panel or the
/// store-wide list that opened it again.
class TfBelgeF final : public TfBaseFormDBM
{
public:
    explicit TfBelgeF(core::Session &session, QWidget *parent = nullptr);

    QPointer<Tfbelge> SenderForm;
    QPointer<TDokYonet> SenderPanel;

    void MasterShow() override;
    void FormClose(QCloseEvent &event) override;
};

/// Opens the properties form: with `sorgu` the filter dialog of BELGE
/// ("Döküman Yönetimi") first (cancelled: no form, nullptr); `csorgu` is the
/// document's condition (DOCNO), `cActivePage` "1" its entry page alone.
TfBelgeF *BelgeFAc(core::Session &session, bool sorgu, bool yeni, const platform::SqlCondition &csorgu,
                   const QString &cActivePage, Tfbelge *senderForm, TDokYonet *senderPanel);

} // namespace vexa::framework
