#pragma once

#include "platform/db/sqlcondition.h"

#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QPushButton;

namespace vexa::core {
class Session;
}
namespace vexa::framework {
class DataGrid;
}
namespace vexa::platform {
class QueryDataset;
}

namespace vexa::quotations {

/// "Proje Aktivite Listesi": the projects of a filter above, the
/// activities of the current project below; both open their cards on a
/// double click, and the list prints under a title the user types.
class Tfprojeaktivitelistesi final : public QWidget
{
public:
    Tfprojeaktivitelistesi(core::Session &session, const platform::SqlCondition &where, std::optional<int> maxRecords,
                           QWidget *parent = nullptr);
    ~Tfprojeaktivitelistesi() override;

    platform::QueryDataset &projeler() const;
    platform::QueryDataset &aktiviteler() const;

    /// The projects read again, the count shown, the first one's activities.
    void ProjeListele();
    void AktiviteListele();
    void btnRaporClick();
    void btnSorgulaClick();
    void DBGridProjeDblClick();
    void DBGridAktiviteDblClick();

    QLabel *lblKayitSay;
    QPushButton *btnRapor;
    QPushButton *btnSorgula;
    QPushButton *btnCikis;
    framework::DataGrid *DBGridProje;
    framework::DataGrid *DBGridAktivite;

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

/// Opens the list (`ProjeAktListeAc`, menu "1905") after the filter dialog
/// on the projects; cancelled: nullptr.
Tfprojeaktivitelistesi *ProjeAktListeAc(core::Session &session);

} // namespace vexa::quotations
