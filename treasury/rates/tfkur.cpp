#include "treasury/rates/tfkur.h"

#include "core/dictionary/fielddictionary.h"
#include "core/dictionary/generatedsql.h"
#include "core/dictionary/valuelookup.h"
#include "core/messages/messageservice.h"
#include "core/rights/period.h"
#include "core/session/session.h"
#include "framework/forms/windowhost.h"
#include "framework/grid/gridlevel.h"
#include "framework/lookups/listedensec.h"
#include "framework/widgets/controlevent.h"
#include "platform/abort.h"
#include "platform/data/querydataset.h"
#include "platform/db/query.h"
#include "platform/db/sqlcondition.h"
#include "shell/dispatcher/menuactions.h"
#include "treasury/rates/cachedwrites.h"

#include <QCloseEvent>
#include <QTimeZone>

namespace vexa::treasury {

namespace {

const QString Table = QStringLiteral("KUR");

QString rowName(const platform::Dataset &rows)
{
    return rows.fieldByName(QStringLiteral("DOVKOD")).asString() + QLatin1Char(' ')
           + rows.fieldByName(QStringLiteral("TARIH")).asString();
}

} // namespace

struct Tfkur::Private
{
    explicit Private(core::Session &session) : kur(session.DBConn) {}

    platform::QueryDataset kur;
    framework::GridLevel level{QStringLiteral("kur"), kur};
    CachedWrites *cache = nullptr;
};

Tfkur::Tfkur(core::Session &session, QWidget *parent)
    : TFmastgrid(session, parent), d(std::make_unique<Private>(session))
{
    setObjectName(QStringLiteral("Tfkur"));
    setWindowTitle(QStringLiteral("Günlük Kur Bilgi Girişi"));
}

Tfkur::~Tfkur() = default;

platform::QueryDataset &Tfkur::kur() const
{
    return d->kur;
}

qsizetype Tfkur::pendingRows() const
{
    return d->cache ? d->cache->size() : 0;
}

void Tfkur::MasterShow()
{
    platform::QueryDataset &kur = d->kur;
    core::AlanlariOlustur(session(), Table, kur);
    auto cache = std::make_unique<CachedWrites>(
        core::UpdateSQLOlustur(session(), Table), &rowName,
        CachedWrites::NumberColumns{{QStringLiteral("ALIS"), core::StoredNumber::Rate},
                                    {QStringLiteral("SATIS"), core::StoredNumber::Rate}});
    d->cache = cache.get();
    kur.setUpdater(std::move(cache));
    kur.setSql(QStringLiteral("SELECT * FROM KUR ORDER BY TARIH DESC, DOVKOD"));
    kur.fieldByName(QStringLiteral("DOVKOD")).setOnChange([this](platform::Field &) { kurDOVKODChange(); });
    kur.fieldByName(QStringLiteral("TARIH")).setOnChange([this](platform::Field &) { kurTARIHChange(); });
    kur.fieldByName(QStringLiteral("ALIS")).setDisplayFormat(QStringLiteral(",0.#####"));
    kur.fieldByName(QStringLiteral("SATIS")).setDisplayFormat(QStringLiteral(",0.#####"));
    kur.events().onNewRecord = [this](platform::Dataset &) { kurNewRecord(); };
    kur.events().beforePost = [this](platform::Dataset &) { kurBeforePost(); };
    kur.events().beforeDelete = [this](platform::Dataset &) { kurBeforeDelete(); };

    d->level.addColumn(QStringLiteral("DOVKOD"), QStringLiteral("Döv.Kod"), 60);
    d->level.addColumn(QStringLiteral("TARIH"), QStringLiteral("Tarih"), 90);
    d->level.addColumn(QStringLiteral("ALIS"), QStringLiteral("Alış"), 90);
    d->level.addColumn(QStringLiteral("SATIS"), QStringLiteral("Satış"), 90);
    setDataSource(d->level);
    showEllipsisButton(QStringLiteral("DOVKOD"));
    cmodul = QLatin1String(Module);
    TFmastgrid::MasterShow();
    kur.open();
}

void Tfkur::kurNewRecord()
{
    d->kur.fieldByName(QStringLiteral("TARIH")).setValue(QDateTime(QDate::currentDate(), QTime(0, 0), QTimeZone::utc()));
}

void Tfkur::kurDOVKODChange()
{
    const QString code = d->kur.fieldByName(QStringLiteral("DOVKOD")).asString();
    if (core::KodKontrol(session(), QStringLiteral("DOVIZ"), QStringLiteral("DOVKOD"), {}, QString(), this,
                         core::CodeCheck::MustExist, code)
        != core::CodeCheckResult::Unchanged)
        throw platform::Abort();
    if (kurkont() == QLatin1String("0"))
        throw platform::Abort();
}

void Tfkur::kurTARIHChange()
{
    if (kurkont() == QLatin1String("0"))
        throw platform::Abort();
}

QString Tfkur::kurkont()
{
    const platform::Field &tarih = d->kur.fieldByName(QStringLiteral("TARIH"));
    platform::Query q(session().DBConn,
                      QStringLiteral("SELECT COUNT(*) AS CNT FROM KUR WHERE TARIH = :TARIH AND DOVKOD = :DOVKOD"));
    q.exec({{QStringLiteral("TARIH"), QDateTime(tarih.asDateTime().date(), QTime(0, 0), QTimeZone::utc())},
            {QStringLiteral("DOVKOD"), d->kur.fieldByName(QStringLiteral("DOVKOD")).value()}});
    if (q.next() && q.number(QStringLiteral("CNT")) > 0) {
        core::UyariGoster(QStringLiteral("Aynı bilgi daha önce girilmiş"));
        return QStringLiteral("0");
    }
    return QStringLiteral("1");
}

void Tfkur::kurBeforePost()
{
    const platform::Field &tarih = d->kur.fieldByName(QStringLiteral("TARIH"));
    if (tarih.isNull() || d->kur.fieldByName(QStringLiteral("DOVKOD")).asString().trimmed().isEmpty()) {
        core::UyariGoster(QStringLiteral("Eksik bilgi girdiniz"));
        throw platform::Abort();
    }
    if (!core::DonemKontrol(session(), tarih.asDateTime()))
        throw platform::Abort();
}

void Tfkur::kurBeforeDelete()
{
    if (!core::DonemKontrol(session(), d->kur.fieldByName(QStringLiteral("TARIH")).asDateTime()))
        throw platform::Abort();
}

void Tfkur::DBGrid1EditButtonClick()
{
    framework::LookupRequest request;
    request.table = QStringLiteral("DOVIZ");
    request.order = QStringLiteral("DOVKOD");
    request.keyField = QStringLiteral("DOVKOD");
    request.searchText = d->kur.fieldByName(QStringLiteral("DOVKOD")).asString();
    const framework::LookupResult chosen = framework::ListedenSec(session(), request);
    if (!chosen || chosen->isEmpty())
        return;
    d->kur.edit();
    d->kur.fieldByName(QStringLiteral("DOVKOD")).setValue(chosen->first());
}

void Tfkur::FormClose(QCloseEvent &event)
{
    const bool applied = framework::runControlEvent([this] {
        if (d->kur.isEditing())
            d->kur.post();
        if (d->cache)
            d->cache->apply(session().DBConn);
    });
    if (!applied) {
        event.ignore();
        return;
    }
    TFmastgrid::FormClose(event);
    d->kur.close();
}

void kurAc(const shell::MenuRequest &request)
{
    auto *form = new Tfkur(request.session);
    framework::openChildWindow(form);
    form->MasterShow();
}

} // namespace vexa::treasury
