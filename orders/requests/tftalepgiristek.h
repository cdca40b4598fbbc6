#pragma once

#include "framework/forms/tfbaseformdbm.h"

#include <QPointer>

namespace vexa::orders::requests {

/// "Talep Giriş" of one stored request, opened from the request list: its
/// own rows' checks (checkSingleRequest) before the base's save; approval
/// and the met quantity stay as stored. Closed, it refreshes the list.
class Tftalepgiristek final : public framework::TfBaseFormDBM
{
public:
    explicit Tftalepgiristek(core::Session &session, QWidget *parent = nullptr);

    QPointer<QObject> SenderForm;

    void MasterShow() override;
    void dSetBeforePostCheck() override;
    void FormClose(QCloseEvent &event) override;
};

} // namespace vexa::orders::requests
