#pragma once

#include "framework/forms/tform1.h"

#include <QPointer>
#include <memory>

class QCloseEvent;

namespace vexa::stock {

/// What the stock card window does when its price-entry window closes: it
/// reads its two price lists again.
class PriceListsHolder
{
public:
    virtual ~PriceListsHolder() = default;
    virtual void fiyat_refresh() = 0;
};

/// "Stok Fiyat": the dated price entries (STOKF) of one stock card and one
/// side ("A" purchase, "S" sales), edited in place. A new entry takes its
/// key from the counter "STOKFNO", the side, the stock, the working date
/// and the local currency.
class Tfstokfiyatg final : public framework::TForm1
{
public:
    explicit Tfstokfiyatg(core::Session &session, QWidget *parent = nullptr);
    ~Tfstokfiyatg() override;

    /// The side, "A" or "S".
    QString asdeger;
    QString cStokkod;
    QPointer<QObject> SenderForm;

    platform::QueryDataset &stokf() const;
    void MasterShow() override;
    void FormClose(QCloseEvent &event) override;
    void stokfNewRecord();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

/// Opens the price entries of `stock` on `side` under the module right of
/// the calling card window; the side and the stock are bound values.
Tfstokfiyatg *stokfiyatgAc(core::Session &session, const QString &side, const QString &stock, const QString &module,
                           QObject *sender);

} // namespace vexa::stock
