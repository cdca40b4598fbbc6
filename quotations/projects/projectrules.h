#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Database;
class Dataset;
class Field;
} // namespace vexa::platform

/// The rules of a project (TEKPROJE) and its steps (TEKPROJEH), which the
/// project card runs on its record: defaults, day counts, the checks of a
/// save and of a deletion, and the deletion itself. Headless.
namespace vexa::quotations::projects {

/// A new project: its key (counter "TEKPRJNO"), not urgent, 0 % done, open,
/// and with YETKIKODUOTM "E" the user's first authorisation code.
void newProjectDefaults(core::Session &session, platform::Dataset &project);

/// `to` − `from` in days with their fractions; none when either is empty.
std::optional<double> dayCount(const QVariant &from, const QVariant &to);
/// TAHGUN and GUN from the planned and the actual dates (null when a date
/// of the pair is empty).
void recomputeDayCounts(platform::Dataset &project);

/// A percentage field's change: a value outside 0..100 is refused ("Lütfen
/// 0-100 arasında bir değer giriniz", the change taken back).
void checkPercentage(core::Session &session, const platform::Field &field);

/// The save's checks that may speak, before its transaction: the
/// authorisation code, then TAKIPREFNO filled by ZamanliAdAl of the account
/// code when empty, and the day counts.
void checkProjectSave(core::Session &session, platform::Dataset &project);
/// Inside the save's transaction: no other project has the same non-empty
/// code. The projects' counter is held, so two workstations saving one new
/// code are kept apart; a taken code refuses with "Aynı proje kod mevcut".
void requireFreeProjectCode(platform::Database &db, const QString &code, double prjNo);

/// A new step of project `prjNo`: its key (counter "TEKPRJHNO"), the
/// working date as its planned start, 0 % done.
void newStepDefaults(core::Session &session, platform::Dataset &step, double prjNo);
/// A step's code field changed: DURUMKOD in the code list "TEKPRJHDRM",
/// DURUMKOD2 in "DURUMKOD2", ILGILI among the personnel. A missing code
/// shows the check's question and is refused either way; an empty one passes.
void checkStepCode(core::Session &session, const platform::Field &field, QObject *sender);
/// The done mark a step is saved with: "X" or empty (trimmed, upper case);
/// none for any other text.
std::optional<QString> stepDoneMark(const QString &typed);

/// The first of the tables whose rows keep a project from being deleted
/// that holds one of project `prjNo`'s, as its message; empty when none.
QString deletionRefusal(platform::Database &db, double prjNo);
/// Inside the deletion's transaction, before the project row goes: the
/// guards again (a refusal throws UserError with its message), then the
/// steps, the plan and the work-time lines deleted and the order and
/// quotation lines unlinked.
void removeProjectLinks(platform::Database &db, double prjNo);

} // namespace vexa::quotations::projects
