#pragma once

#include "orders/requests/requeststates.h"

#include "platform/data/memorydataset.h"
#include "platform/data/querydataset.h"
#include "platform/db/sqlcondition.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

#include <memory>

namespace vexa::core {
class Session;
}

namespace vexa::orders::requests {

/// The costly columns of the list, computed only when its design shows them.
struct RequestListColumns
{
    bool XSTOKBAKIYE = false;
    bool XKULBAKIYE = false;
    bool XSTOKADI = false;
    bool XKRTSTOK = false;

    /// The flags of the columns a list design names.
    static RequestListColumns ofDesign(const QStringList &fieldNames);
};

/// What the list's statement selects.
struct RequestListQuery
{
    RequestFilter filter = RequestFilter::AwaitingApproval;
    RequestListColumns columns{};
    /// The filter dialog's condition and row limit (0: none).
    platform::SqlCondition dialog{};
    int limit = 0;
    /// The caller's fixed condition (a service ticket's account and device).
    platform::SqlCondition fixed{};
    /// The planning depots (DEPO.MPLNDEPO "E"); none: the planning balance
    /// is the balance of all depots.
    QStringList planningDepots{};
};

/// The list's statement: every TALEP column and the computed ones (SEC "H";
/// the ticks are the list's), newest first.
struct RequestListStatement
{
    QString sql;
    platform::SqlParams params;
};
RequestListStatement requestListStatement(const RequestListQuery &query);

/// The planning depots of the firm.
QStringList planningDepots(platform::Database &db);

/// One request as the list and the conversions read it.
struct RequestRow
{
    double REFNO = 0;
    QString TAKIPREFNO;
    QString KODU;
    QString XFIRMA;
    QString STOKKOD;
    QString BIRIM;
    double MIKTAR = 0;
    double BCARPAN = 1;
    double KARSILANAN = 0;
    double IPTALEDILEN = 0;
    QString KARSILAMATURU;
    QString TALEPONAY;
    QString KAPALI;
    QString TALEPEDEN;
    QString DEPOKOD;
    QString DEPOKODK;
    QString ACIKLAMA;
    QDateTime TARIH;
    QDateTime ISTENENTARIH;

    /// The row at the dataset's cursor.
    static RequestRow of(const platform::Dataset &dataset);
};

/// The request list ("Talep Yönetim") without its window: the rows of one
/// of the four lists, ticks kept across reloads, and the ticked rows as the
/// work copy the outputs and conversions use.
class RequestList
{
public:
    explicit RequestList(core::Session &session);
    ~RequestList();

    /// The grid's rows; only SEC is edited, in memory.
    platform::QueryDataset &taleplist() const;
    /// The ticked rows (SeciliTalepAl), in list order.
    platform::MemoryDataset &talep() const;

    RequestFilter nxFilter = RequestFilter::AwaitingApproval;
    RequestListColumns columns{};
    platform::SqlCondition cWhere{};
    int cMaxRec = 0;
    platform::SqlCondition FcSorgu{};

    /// SorguAc: reads the list again; the rows ticked before that are
    /// still listed stay ticked, and the current row stays current.
    void SorguAc();
    /// Ticks or unticks the current row.
    void setTicked(bool ticked);

    /// SeciliTalepAl: the ticked rows into `talep`; none ("Önce kayıt
    /// seçmelisiniz") or more than one way of meeting ("Farklı karşılama
    /// türlerini birlikte kullanamazsınız") is told and false.
    bool SeciliTalepAl();
    /// The rows of `talep`, in its order.
    QList<RequestRow> selectedRows() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::orders::requests
