/*
 * Fills, checks and deletes projects and their steps on the caller's dataset or database. A save
 * takes two stages: checkProjectSave runs before the transaction and may change the record, then
 * requireFreeProjectCode runs inside it under the counter lock. A deletion goes through
 * removeProjectLinks, which asks deletionRefusal once more before it changes any row. Refusals
 * leave by different ways: some are raised here as UserError, others go through the core helpers,
 * and deletionRefusal and stepDoneMark only return a result.
 */
#include "quotations/projects/projectrules.h"

#include "quotations/projects/projectmessages.h"

#include "core/counters/counterlock.h"
#include "core/counters/generatednames.h"
#include "core/counters/keys.h"
#include "core/dictionary/valuelookup.h"
#include "core/messages/refusal.h"
#include "core/parameters/coreparameters.h"
#include "core/rights/rights.h"
#include "core/session/session.h"
#include "platform/abort.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/db/database.h"
#include "platform/db/sqlcondition.h"
#include "platform/db/sqldialect.h"
#include "platform/usererror.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace vexa::quotations::projects {

using platform::SqlCondition;

namespace {

const QString Prjno = u"PRJNO"_s;
const QString Warning = u"Uyarı"_s;

/// The tables whose rows keep a project, in the order they are asked, and
/// what each says. The treasury's card and cheque movements and the work
/// orders are asked once their subsystems have made the tables.
struct Guard
{
    const char16_t *table;
    const char16_t *message;
};
// The order decides which message is shown: deletionRefusal stops at the first table with a row,
// so a project with both CARIHAR and STOKHAR rows reports the CARIHAR text.
constexpr Guard Guards[] = {
    {u"CARIHAR", u"Cari hareket kayıtları var!"},          {u"KASAH", u"Kasa hareket kayıtları var!"},
    {u"BANKAH", u"Banka hareket kayıtları var!"},          {u"KKM", u"Kredi hareket kayıtları var!"},
    {u"CEKB", u"Çek hareket kayıtları var!"},              {u"EMIR", u"Üretim işemri hareket kayıtları var!"},
    {u"STOKHAR", u"Stok hareket kayıtları var!"},          {u"ARZ", u"Servis fiş kayıtları var!"},
};

/// What goes with a project: its steps, plan and work-time lines are
/// deleted, its order and quotation lines lose it.
constexpr const char16_t *LinkStatements[] = {
    u"DELETE FROM TEKPROJEH WHERE PRJNO = :PRJNO",
    u"DELETE FROM TEKPRJPLN WHERE PRJNO = :PRJNO",
    u"DELETE FROM TEKPRJSH WHERE PRJNO = :PRJNO",
    u"UPDATE SIPH SET PRJNO = 0 WHERE PRJNO = :PRJNO",
    u"UPDATE TEKHAR SET PRJNO = 0 WHERE PRJNO = :PRJNO",
};

/// The code list each step column's code lives in, or the personnel.
struct StepCode
{
    const char16_t *column;
    const char16_t *table;
    const char16_t *key;
    const char16_t *list;
};
// OKOD holds several code lists told apart by FALAN, so its entries name their list. PERS needs no
// such filter, which the null list stands for.
constexpr StepCode StepCodes[] = {
    {u"DURUMKOD", u"OKOD", u"OKOD", u"TEKPRJHDRM"},
    {u"DURUMKOD2", u"OKOD", u"OKOD", u"DURUMKOD2"},
    {u"ILGILI", u"PERS", u"PKODU", nullptr},
};

} // namespace

void newProjectDefaults(core::Session &session, platform::Dataset &project)
{
    project.fieldByName(Prjno).setValue(core::NoAl(session, u"TEKPRJNO"_s, u"TEKPROJE"_s, Prjno));
    project.fieldByName(u"ACIL"_s).setValue(u"H"_s);
    project.fieldByName(u"ISYUZDE"_s).setValue(0);
    project.fieldByName(u"KAPALI"_s).setValue(u"H"_s);
    // The user's row is looked up only when the parameter asks for it; otherwise YETKIKODU is left
    // as it was.
    if (core::parameters::CardTakesUserRightCode.read(session))
        project.fieldByName(u"YETKIKODU"_s)
            .setValue(core::DegerAl(session, u"KULLANH"_s, u"YETKIKODU"_s,
                                    SqlCondition::equals(u"KNO"_s, session.KullaniciKodu)));
}

// Whole days and the time of day are counted separately, so a clock change between the dates does
// not shift the result. From the 1st at 18:00 to the 3rd at 06:00 gives 2 days less 12 hours,
// which is 1.5. The result is negative when `to` lies before `from`.
std::optional<double> dayCount(const QVariant &from, const QVariant &to)
{
    const QDateTime a = from.toDateTime();
    const QDateTime b = to.toDateTime();
    if (from.isNull() || to.isNull() || !a.isValid() || !b.isValid())
        return std::nullopt;
    // Civil date-times: the days between them as the calendar counts them.
    return double(a.date().daysTo(b.date())) + double(a.time().msecsTo(b.time())) / 86'400'000.0;
}

void recomputeDayCounts(platform::Dataset &project)
{
    const auto set = [&](const QString &column, const QString &from, const QString &to) {
        const std::optional<double> days =
            dayCount(project.fieldByName(from).value(), project.fieldByName(to).value());
        platform::Field &field = project.fieldByName(column);
        const QVariant value = days ? QVariant(*days) : QVariant();
        // The field is written only when the count differs, so a count that is already right
        // causes no change to the record.
        if (field.value() != value)
            field.setValue(value);
    };
    set(u"TAHGUN"_s, u"TAHBASTAR"_s, u"TAHBITTAR"_s);
    set(u"GUN"_s, u"BASTAR"_s, u"BITTAR"_s);
}

// An empty field passes, and so do 0 and 100 themselves; -0.5 or 100.5 is refused.
void checkPercentage(core::Session &session, const platform::Field &field)
{
    if (field.isNull())
        return;
    const double value = field.asFloat();
    if (value < 0 || value > 100)
        core::refuse(session, messages::PercentageOutOfRange);
}

// The authorisation check comes first, so a refused save leaves the reference and the day counts
// untouched.
void checkProjectSave(core::Session &session, platform::Dataset &project)
{
    core::abortUnless(
        core::YetkiKoduKontrol(session, project.fieldByName(u"YETKIKODU"_s).asString().trimmed(), core::Notify::Show));
    platform::Field &reference = project.fieldByName(u"TAKIPREFNO"_s);
    // A reference already present is kept, so it stays the same over later saves.
    if (reference.asString().trimmed().isEmpty())
        reference.setValue(core::ZamanliAdAl(session, project.fieldByName(u"KODU"_s).asString()));
    recomputeDayCounts(project);
}

// Empty codes may repeat and are not checked. The project's own number is left out of the count,
// so saving it again under its own code is no clash.
void requireFreeProjectCode(platform::Database &db, const QString &code, double prjNo)
{
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty())
        return;
    // The lock must come before the count: otherwise two savers could both count 0 and both store
    // the code. It is the same counter newProjectDefaults draws project numbers from.
    core::lockCounter(db, u"TEKPRJNO"_s);
    const qint64 others = db.scalar(u"SELECT COUNT(*) FROM TEKPROJE WHERE PRJKOD = :PRJKOD AND PRJNO <> :PRJNO"_s,
                                    {{u"PRJKOD"_s, trimmed}, {Prjno, prjNo}})
                              .toLongLong();
    if (others > 0)
        throw platform::UserError(messages::ProjectCodeTaken, Warning);
}

void newStepDefaults(core::Session &session, platform::Dataset &step, double prjNo)
{
    step.fieldByName(Prjno).setValue(prjNo);
    step.fieldByName(u"REFNO"_s).setValue(core::NoAl(session, u"TEKPRJHNO"_s, u"TEKPROJEH"_s, u"REFNO"_s));
    // The date comes from the session, not from the machine's clock, and starts at midnight so
    // that day counts from it begin with a whole day.
    step.fieldByName(u"TAHBASTAR"_s).setValue(QDateTime(session.Bugun, QTime(0, 0)));
    step.fieldByName(u"ISYUZDE"_s).setValue(0);
}

// The field's name picks its entry in StepCodes, whatever its case; a field not listed there
// passes unchecked, so one handler can serve all the step's columns.
void checkStepCode(core::Session &session, const platform::Field &field, QObject *sender)
{
    for (const StepCode &code : StepCodes) {
        if (field.name().compare(QStringView(code.column), Qt::CaseInsensitive) != 0)
            continue;
        const SqlCondition filter = code.list ? SqlCondition::equals(u"FALAN"_s, QString::fromUtf16(code.list))
                                              : SqlCondition();
        core::requireCode(session, QString::fromUtf16(code.table), QString::fromUtf16(code.key),
                          field.asString().trimmed(), filter, code.list ? QString::fromUtf16(code.list) : QString(),
                          sender);
    }
}

// An empty string and no value mean different things here: " x " gives "X", blanks give an empty
// mark that may be saved, and "XX" gives nullopt, meaning the entry is not acceptable.
std::optional<QString> stepDoneMark(const QString &typed)
{
    const QString mark = typed.trimmed().toUpper();
    if (mark.isEmpty() || mark == QLatin1String("X"))
        return mark;
    return std::nullopt;
}

QString deletionRefusal(platform::Database &db, double prjNo)
{
    for (const Guard &guard : Guards) {
        const QString table = QString::fromUtf16(guard.table);
        // Selecting from a table that does not exist would fail, so a missing table counts as
        // holding no rows.
        if (!db.dialect().tableExists(db, table))
            continue;
        const QVariant found =
            db.scalar(u"SELECT 1 FROM "_s + table + u" WHERE PRJNO = :PRJNO LIMIT 1"_s, {{Prjno, prjNo}});
        if (found.isValid() && !found.isNull())
            return QString::fromUtf16(guard.message);
    }
    return {};
}

// The guards are asked again because movements may have been entered since an earlier check. They
// run before the first statement, so a refusal changes nothing. The statements depend on the
// caller's transaction: if a later one fails, only a rollback brings back the lines already
// deleted.
void removeProjectLinks(platform::Database &db, double prjNo)
{
    if (const QString refusal = deletionRefusal(db, prjNo); !refusal.isEmpty())
        throw platform::UserError(refusal, Warning);
    for (const char16_t *statement : LinkStatements)
        db.exec(QString::fromUtf16(statement), {{Prjno, prjNo}});
}

} // namespace vexa::quotations::projects
