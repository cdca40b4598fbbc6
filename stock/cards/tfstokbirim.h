#pragma once

#include "framework/forms/tform1.h"

#include <QPointer>
#include <memory>

class QCloseEvent;

namespace vexa::stock {

/// What the stock card window does when its unit window closes: it reads
/// its units page again when that page is the one shown.
class UnitListHolder
{
public:
    virtual ~UnitListHolder() = default;
    virtual void TabBirimRefresh() = 0;
};

/// "Stok Birimleri": the units (STOKBIRIM) of one stock card, edited in
/// place. A new unit belongs to the window's card; a save keeps one main
/// unit of factor 1 and derived units of a factor above 0 over it, and a
/// main unit that derived units name is not deleted.
class Tfstokbirim final : public framework::TForm1
{
public:
    explicit Tfstokbirim(core::Session &session, QWidget *parent = nullptr);
    ~Tfstokbirim() override;

    QString cStokKod;
    QPointer<QObject> SenderForm;

    platform::QueryDataset &stokbirim() const;
    void MasterShow() override;
    void FormClose(QCloseEvent &event) override;
    void dSetBeforePostCheck() override;
    void dSetBeforeDeleteCheck() override;
    void stokbirimNewRecord();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

/// Opens the units of `stock` under the module right of the calling card
/// window; the stock is a bound value.
Tfstokbirim *stokbirimAc(core::Session &session, const QString &stock, const QString &module, QObject *sender);

} // namespace vexa::stock
