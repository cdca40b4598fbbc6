#pragma once

#include "framework/forms/tform1.h"

#include <QPointer>
#include <memory>

class QCloseEvent;

namespace vexa::core {
struct OpenerCall;
}

namespace vexa::stock {

/// What the stock card window does when its sub-item window closes: it
/// reads its three lists of related items again.
class SubItemListsHolder
{
public:
    virtual ~SubItemListsHolder() = default;
    virtual void altstok_refresh() = 0;
};

/// "Alt Stoklar": the related items (STOKALT) of stock cards, edited in
/// place. A new row takes the window's card and kind.
class Tfstokalt final : public framework::TForm1
{
public:
    explicit Tfstokalt(core::Session &session, QWidget *parent = nullptr);
    ~Tfstokalt() override;

    QString cStokkod;
    /// "A", "Y" or "I".
    QString cTipi;
    QString Fcmodul;
    QPointer<QObject> SenderForm;

    platform::QueryDataset &stokalt() const;
    void MasterShow() override;
    void FormClose(QCloseEvent &event) override;
    void stokaltNewRecord();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

/// How the sub-item window is opened: `lyeni` on a new row, `csorgu`
/// narrowing the list (the card's double click: one row, `cActivePage`
/// "1"), the card and the kind a new row takes, the module right of the
/// calling window, which is `sender`.
struct SubItemOpening
{
    bool lyeni = false;
    platform::SqlCondition csorgu{};
    QString cActivePage{};
    QString cStokkod{};
    QString cTipi{};
    QString cModul{};
    QObject *sender = nullptr;

    static SubItemOpening fromCall(const core::OpenerCall &call);
};

/// Opens the sub-item window (`stokaltAc`).
Tfstokalt *stokaltAc(core::Session &session, const SubItemOpening &opening);

} // namespace vexa::stock
