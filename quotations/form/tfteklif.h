#pragma once

#include "framework/forms/tfbaseformdbmd2.h"

#include <QDate>
#include <QPointer>
#include <memory>

class QCloseEvent;

namespace vexa::quotations {

class QuotationDocument;

/// The quotation form: sales ("Verilen") and purchase ("Alınan")
/// quotations of one kind listed, opened, created and edited over a
/// QuotationDocument, which holds the header and the lines and their rules.
class Tfteklif final : public framework::TfBaseFormDBMD2
{
public:
    Tfteklif(core::Session &session, const QString &fisTuru, double project, QWidget *parent = nullptr);
    ~Tfteklif() override;

    QuotationDocument &document() const;

    /// What the opener hands a new quotation: its account and date.
    QString FcKodu;
    QDate FdTarih;
    QString cTakipRefno;
    double FnPrjNo = 0;
    QPointer<QObject> SenderForm;

    void MasterShow() override;

protected:
    void FormClose(QCloseEvent &event) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::quotations
