/*
 * Lets the user edit KUR in a grid while a cache holds the changes until the window closes. kurAc
 * opens the window and then calls MasterShow, which sets up fields, cache, handlers and columns
 * before it opens the query. A changed code or day is tested by kurkont, a post by kurBeforePost
 * and a delete by kurBeforeDelete, and a failed test ends in Abort. FormClose hands over to
 * writeOnClose, which applies the cache again after each refused row the user settles.
 */
#include "treasury/rates/tfkur.h"

#include "core/dictionary/fielddictionary.h"
#include "core/dictionary/generatedsql.h"
#include "core/dictionary/valuelookup.h"
#include "core/messages/messageservice.h"
#include "core/rights/period.h"
#include "core/session/session.h"
#include "framework/dialogs/dialogroutines.h"
#include "framework/forms/windowhost.h"
#include "framework/grid/gridlevel.h"
#include "framework/lookups/listedensec.h"
#include "framework/widgets/controlevent.h"
#include "platform/abort.h"
#include "platform/data/querydataset.h"
#include "platform/db/query.h"
#include "platform/db/turkishtext.h"
#include "shell/dispatcher/menuactions.h"
#include "treasury/rates/cachedwrites.h"
#include "treasury/treasurymessages.h"

#include <QCloseEvent>
#include <QTimeZone>

namespace vexa::treasury {

namespace {

const QString Table = QStringLiteral("KUR");
const QString Duplicate = QStringLiteral("Aynı bilgi daha önce girilmiş");

QString rowName(const platform::Dataset &rows)
{
    return rows.fieldByName(QStringLiteral("DOVKOD")).asString() + QLatin1Char(' ')
           + rows.fieldByName(QStringLiteral("TARIH")).asString();
}

/// A code as the database compares it: stored text never ends in a blank.
QString storedCode(QString code)
{
    // Blanks at the end go and leading ones stay: "D  " becomes "D", while " D" is kept as it is.
    while (code.endsWith(QLatin1Char(' ')))
        code.chop(1);
    return code;
}

/// What the user makes of a row the window cannot write.
enum class RefusedRow { Correct, Overwrite, Discard };

/// Asks what becomes of `row`, offering to overwrite the stored rate when
/// KUR holds one of its day and currency; Esc corrects it.
RefusedRow askRefusedRow(QWidget *form, const QString &row, bool rateStored)
{
    // captions and values run in parallel, so an entry added to one needs its partner at the same
    // place in the other.
    QStringList captions{QStringLiteral("Satırı Düzelt")};
    QStringList values{QStringLiteral("Duzelt")};
    if (rateStored) {
        captions << QStringLiteral("Kayıtlı Kurun Üzerine Yaz");
        values << QStringLiteral("UzerineYaz");
    }
    captions << QStringLiteral("Satırdan Vazgeç");
    values << QStringLiteral("Vazgec");
    const QString chosen = framework::CokluSecenekSor(form, QStringLiteral("Kaydedilemeyen satır: ") + row, captions,
                                                      values, QList<int>(captions.size(), -1), 250, 300);
    if (chosen == QLatin1String("Vazgec"))
        return RefusedRow::Discard;
    // An answer that is neither of the two other values falls to Correct, the choice that loses
    // nothing.
    return chosen == QLatin1String("UzerineYaz") ? RefusedRow::Overwrite : RefusedRow::Correct;
}

} // namespace

struct Tfkur::Private
{
    explicit Private(core::Session &session) : session(session), kur(session.DBConn) {}

    /// Whether KUR holds a row of the current record's day and currency.
    bool pairStored() const;
    /// Whether another record of the window has the current one's day and
    /// currency.
    bool pairOnAnotherRow() const;
    /// Writes what the window holds as it closes; false keeps it open.
    bool writeOnClose(Tfkur &form);
    /// Drops a refused row: from the grid too where it can, so that the grid
    /// shows what is left to write.
    void discard(const CachedWrites::Refusal &refused, bool onRow);

    core::Session &session;
    platform::QueryDataset kur;
    framework::GridLevel level{QStringLiteral("kur"), kur};
    // Not owned: kur holds the cache as its updater. Null until MasterShow has run, which
    // writeOnClose and pendingRows allow for.
    CachedWrites *cache = nullptr;
};

bool Tfkur::Private::pairStored() const
{
    platform::Query q(session.DBConn,
                      QStringLiteral("SELECT COUNT(*) AS CNT FROM KUR WHERE TARIH = :TARIH AND DOVKOD = :DOVKOD"));
    // KUR keeps a day as midnight UTC, so the time of the field is cut off before the comparison.
    q.exec({{QStringLiteral("TARIH"),
             QDateTime(kur.fieldByName(QStringLiteral("TARIH")).asDateTime().date(), QTime(0, 0), QTimeZone::utc())},
            {QStringLiteral("DOVKOD"), kur.fieldByName(QStringLiteral("DOVKOD")).value()}});
    return q.next() && q.number(QStringLiteral("CNT")) > 0;
}

// KUR cannot answer this, because rows posted in the window stay in the cache until it closes.
bool Tfkur::Private::pairOnAnotherRow() const
{
    const platform::Field &code = kur.fieldByName(QStringLiteral("DOVKOD"));
    const platform::Field &tarih = kur.fieldByName(QStringLiteral("TARIH"));
    const QString typed = storedCode(code.asString());
    const QDate day = tarih.asDateTime().date();
    for (int rec = 1; rec <= kur.recordCount(); ++rec) {
        // Records count from 1. The current one is left out, or every row would be its own
        // duplicate.
        if (rec != kur.recNo() && kur.valueAt(rec, tarih.index()).toDateTime().date() == day
            && platform::turkish::compare(storedCode(kur.valueAt(rec, code.index()).toString()), typed) == 0)
            return true;
    }
    return false;
}

bool Tfkur::Private::writeOnClose(Tfkur &form)
{
    // An edit in which nothing was changed is dropped; if it were posted, a new row still without
    // a currency would be stopped by kurBeforePost.
    if (kur.isEditing() && !kur.isModified())
        kur.cancel();
    // The row being edited must be posted first, since apply writes what the cache holds.
    // Overwriting is not offered at this stage (false), so anything but Discard keeps the window
    // open.
    if (kur.isEditing() && !framework::runControlEvent([this] { kur.post(); })) {
        if (askRefusedRow(&form, rowName(kur), false) != RefusedRow::Discard)
            return false;
        kur.cancel();
    }
    if (!cache)
        return true;
    // Overwrite and Discard change the cache and go round again. With two refused rows the user is
    // asked twice, and the third pass ends the loop if nothing else is refused.
    for (;;) {
        std::optional<CachedWrites::Refusal> refused;
        // A failure of apply itself names no row to settle, so the user can only close without
        // saving or stay. Yes returns true, and the rows not written are lost with the window.
        if (!framework::runControlEvent([&] { refused = cache->apply(session.DBConn); }))
            return core::MesajGoster(
                       QStringLiteral("Kur bilgileri kaydedilemedi. Pencere kaydedilmeden kapatılsın mı?"),
                       QStringLiteral("Uyarı"), core::MesajTipi::EvetHayir)
                   == core::mesajSonucu::Evet;
        if (!refused)
            return true;
        // pairStored reads the current record, so the grid must stand on the refused row before it
        // is called. When the row cannot be reached, overwriting is not offered.
        const bool onRow = kur.gotoBookmark(refused->record);
        const bool rateStored = refused->newKey && onRow && pairStored();
        // For a stored pair the user reads the window's own duplicate text instead of the reason
        // in the refusal.
        core::UyariGoster(QStringLiteral("Kayıt işlemi tamamlanamadı: %1\n\n%2")
                              .arg(refused->row, rateStored ? Duplicate : refused->reason));
        switch (askRefusedRow(&form, refused->row, rateStored)) {
        // The cursor stays where gotoBookmark put it, so the user returns to the refused row.
        case RefusedRow::Correct:
            return false;
        case RefusedRow::Overwrite:
            // Nothing is written here; the next pass of the loop applies the row in its new form.
            cache->replaceStored(refused->record);
            break;
        case RefusedRow::Discard:
            discard(*refused, onRow);
            break;
        }
    }
}

void Tfkur::Private::discard(const CachedWrites::Refusal &refused, bool onRow)
{
    // Deleting a row typed here drops its insert. The delete's period check
    // passed when the row was posted; should it fail now, the insert is
    // dropped all the same.
    if (refused.kind == CachedWrites::Kind::Insert && onRow
        && framework::runControlEvent([this] { kur.deleteRecord(); }))
        return;
    // Reached by refused rows other than inserts, by inserts no longer in the grid, and by inserts
    // whose delete failed. The cache hands back the values the row was read with.
    const platform::SqlParams asRead = cache->discard(refused.record);
    if (!onRow)
        return;
    // The values as read go back into the grid, which would otherwise go on showing a change that
    // is no longer going to be written.
    for (const platform::SqlParam &field : asRead)
        kur.setFollowingValue(kur.recNo(), kur.fieldByName(field.name), field.value);
}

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
    // The fields have to exist before the handlers and display formats below are attached to them,
    // as the query is opened at the very end.
    core::AlanlariOlustur(session(), Table, kur);
    auto cache = std::make_unique<CachedWrites>(
        core::UpdateSQLOlustur(session(), Table), &rowName,
        CachedWrites::NumberColumns{{QStringLiteral("ALIS"), core::StoredNumber::Rate},
                                    {QStringLiteral("SATIS"), core::StoredNumber::Rate}});
    // The plain pointer is taken before the move, which leaves the local unique_ptr empty.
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
    // Opened last, when updater, handlers and columns are all in place.
    kur.open();
}

void Tfkur::kurNewRecord()
{
    // Midnight UTC is the form pairStored searches KUR for. The computer's own date is proposed,
    // and the user can change it.
    d->kur.fieldByName(QStringLiteral("TARIH")).setValue(QDateTime(QDate::currentDate(), QTime(0, 0), QTimeZone::utc()));
}

void Tfkur::kurDOVKODChange()
{
    const QString code = d->kur.fieldByName(QStringLiteral("DOVKOD")).asString();
    // Anything but an unchanged, existing code cancels the edit. The pair is tested afterwards, so
    // a code missing from DOVIZ is not also reported as a duplicate.
    if (core::KodKontrol(session(), QStringLiteral("DOVIZ"), QStringLiteral("DOVKOD"), {}, QString(), this,
                         core::CodeCheck::MustExist, code)
        != core::CodeCheckResult::Unchanged)
        throw platform::Abort();
    if (kurkont() == QLatin1String("0"))
        throw platform::Abort();
}

void Tfkur::kurTARIHChange()
{
    // kurkont has already shown the warning, so the change is cancelled without another message.
    if (kurkont() == QLatin1String("0"))
        throw platform::Abort();
}

QString Tfkur::kurkont()
{
    // The query on KUR comes first, and the window's rows are searched only when it finds nothing.
    // Both tests read the current record, so the cursor must be on the row in question.
    if (d->pairStored() || d->pairOnAnotherRow()) {
        core::UyariGoster(Duplicate);
        return QStringLiteral("0");
    }
    return QStringLiteral("1");
}

void Tfkur::kurBeforePost()
{
    const platform::Field &tarih = d->kur.fieldByName(QStringLiteral("TARIH"));
    // A code of blanks alone counts as missing, and the day must be known before the period check
    // below can use it.
    if (tarih.isNull() || d->kur.fieldByName(QStringLiteral("DOVKOD")).asString().trimmed().isEmpty()) {
        core::UyariGoster(messages::MissingInformation);
        throw platform::Abort();
    }
    // A negative or non-finite rate is the cache's to refuse, with its range.
    const platform::Field &satis = d->kur.fieldByName(QStringLiteral("SATIS"));
    // An empty rate and a rate of 0 get the same message, while -1.5 passes this test and is left
    // to the cache.
    if (satis.isNull() || satis.asFloat() == 0) {
        core::UyariGoster(messages::NoSellingRate);
        throw platform::Abort();
    }
    if (!core::DonemKontrol(session(), tarih.asDateTime()))
        throw platform::Abort();
}

void Tfkur::kurBeforeDelete()
{
    // The deleted row's own day is tested. Private::discard also comes through here when it
    // deletes a refused insert.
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
    // A lookup left without a choice returns before edit(), so the row is not put into editing for
    // nothing.
    if (!chosen || chosen->isEmpty())
        return;
    // The row must be in editing before a value is set. The code chosen is subject to the same
    // change handler as a typed one.
    d->kur.edit();
    d->kur.fieldByName(QStringLiteral("DOVKOD")).setValue(chosen->first());
}

void Tfkur::FormClose(QCloseEvent &event)
{
    bool written = false;
    // written stays false when writeOnClose is cut short by an exception, so both that and a plain
    // refusal keep the window open.
    if (!framework::runControlEvent([&] { written = d->writeOnClose(*this); }) || !written) {
        event.ignore();
        return;
    }
    TFmastgrid::FormClose(event);
    // The rows are closed only after the cache has been dealt with, since writeOnClose moves
    // through them and reads their fields.
    d->kur.close();
}

void kurAc(const shell::MenuRequest &request)
{
    // The window is opened before it is filled, and MasterShow has to be called here because the
    // constructor loads nothing.
    auto *form = new Tfkur(request.session);
    framework::openChildWindow(form);
    form->MasterShow();
}

} // namespace vexa::treasury
