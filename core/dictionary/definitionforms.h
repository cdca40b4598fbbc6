#pragma once

#include "platform/db/sqlcondition.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QObject;

namespace vexa::core {

class Session;

/// What the definition card of a table is opened with: the filter of the
/// code field that missed, the default values (the typed code first, then
/// what the card's owner adds), an extra value (a default brand) and the
/// form that holds the code field (or none).
struct DefinitionFormRequest
{
    Session &session;
    QString table;
    platform::SqlCondition filter;
    QStringList defaultValues;
    QString extraValue;
    QObject *sender = nullptr;
};

/// What a missing code's new record starts from: the code typed, the value
/// the field's filter was made for, the filter itself.
struct NewRecordRequest
{
    Session &session;
    QString table;
    platform::SqlCondition filter;
    QString extra;
    QString code;
};

/// The definition-form dispatcher's table, a part of the application's
/// registry: which card opens, in new-record mode, for a table whose code
/// was not found, and what the card starts from. The subsystems that own the
/// cards register both at start-up; the core only looks them up, so it
/// needs no form. Tables are matched exactly, case included. Used on the
/// user-interface thread only.
class DefinitionForms
{
public:
    using Opener = std::function<void(const DefinitionFormRequest &)>;
    /// The default values of a new record; none ends the check (the owner
    /// has told the user what is missing).
    using Defaults = std::function<std::optional<QStringList>(const NewRecordRequest &)>;

    /// Sets the opener of `table`, replacing any earlier one.
    void registerOpener(const QString &table, Opener opener);
    void unregisterOpener(const QString &table);
    bool hasOpener(const QString &table) const;
    /// The tables that have an opener, sorted.
    QStringList tables() const;
    /// Runs the table's opener; a table without one opens nothing.
    void open(const DefinitionFormRequest &request) const;

    /// Sets what a new record of `table` starts from; without it, the code.
    void registerDefaults(const QString &table, Defaults defaults);
    std::optional<QStringList> defaults(const NewRecordRequest &request) const;

private:
    QHash<QString, Opener> m_openers;
    QHash<QString, Defaults> m_defaults;
};

/// Opens the definition card of `table` with the default values (see
/// DefinitionForms), through the session's registry.
void TanimFormuAc(Session &session, const QString &table, const platform::SqlCondition &filter,
                  const QStringList &defaultValues, const QString &extraValue, QObject *sender);

} // namespace vexa::core
