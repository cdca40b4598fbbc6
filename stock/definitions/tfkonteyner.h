#pragma once

#include "framework/forms/tform1.h"

#include <memory>

class QAction;

namespace vexa::core {
struct OpenerCall;
}

namespace vexa::framework {
class DataGrid;
}

namespace vexa::stock {

/// "Konteyner" (KONTEYNER), edited in place: a container number once per
/// stock card, dated on the working day. A save needs the number, stock,
/// account and a date of the active period; a container of a closed period
/// or on a movement is not deleted. The page "Ekstre" lists the movement
/// lines of the list's container and stock; "Notlar" edits its notes.
class TfKonteyner final : public framework::TForm1
{
public:
    explicit TfKonteyner(core::Session &session, QWidget *parent = nullptr);
    ~TfKonteyner() override;

    /// The number a new container starts with.
    QString cKonteyner;

    platform::QueryDataset &konteyner() const;
    /// The movement lines "Ekstre" shows.
    platform::QueryDataset &ekstre() const;

    void MasterShow() override;
    void PageGirisChange() override;
    void dSourceDataChange(const platform::Field *field) override;
    void dSetBeforePostCheck() override;
    void dSetBeforeDeleteCheck() override;
    void konteynerNewRecord();
    /// Reads the movement lines again while "Ekstre" shows.
    void EkstreRefresh();
    /// "Notlar" (Alt+F1): the notes of a container with a number.
    void Notlar1Click();

    QWidget *TabEkstre;
    framework::DataGrid *cxGridEkstre;
    QAction *Notlar1;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

/// How the container window is opened: `lyeni` a new row; `cKonteyner` the
/// number a new row starts with.
struct ContainerOpening
{
    bool lyeni = false;
    QString cKonteyner{};

    static ContainerOpening fromCall(const core::OpenerCall &call);
};

/// Opens the containers (`konteynerAc`).
TfKonteyner *konteynerAc(core::Session &session, const ContainerOpening &opening);

} // namespace vexa::stock
