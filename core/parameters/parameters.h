#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace vexa::platform {
class Database;
}

namespace vexa::core {

class Session;

/// Firm-wide parameter `key` of PARL, matched ignoring case. Empty text when
/// no row matches, otherwise PARDATA unchanged (a null QVariant when it is
/// null). Every call reads the database, unless a ParameterHold lives on
/// the session.
QVariant ParlOku(Session &session, const QString &key);

/// While it lives, ParlOku on its session reads each key once and answers
/// again from what it read: for a run of checks over many lines, which
/// reads the same settings for each. Holds nest; the last one to go
/// forgets the values.
class ParameterHold
{
public:
    explicit ParameterHold(Session &session);
    ~ParameterHold();
    ParameterHold(const ParameterHold &) = delete;
    ParameterHold &operator=(const ParameterHold &) = delete;

private:
    Session &m_session;
};
/// The same on `db`, for the login, which reads the firm's parameters before
/// the session is on the firm.
QVariant ParlOku(platform::Database &db, const QString &key);

/// Per-user setting of PARL2: `user` empty (after trimming) means the current
/// user. Group and key are matched ignoring case, the user exactly. Results
/// as ParlOku.
QVariant Parl2Oku(Session &session, const QString &user, const QString &group, const QString &key);
/// Writes the current user's setting in one transaction; an existing row
/// takes the group and key in this call's letter case.
void Parl2Yaz(Session &session, const QString &group, const QString &key, const QString &value);
/// Deletes the current user's setting, or the whole group when `key` is empty
/// after trimming.
void Parl2Sil(Session &session, const QString &group, const QString &key);

/// A parameter value as text; null gives empty (never null) text.
QString parameterText(const QVariant &value);

/// How a parameter's text is taken before it is used or compared: as
/// ParlOku gives it, trimmed, or trimmed and in capitals (QString::toUpper,
/// so "i" gives "I" as in English).
enum class StoredText { AsStored, Trimmed, TrimmedUpper };
/// Firm parameter `key` as text (ParlOku), taken as `rule` says.
QString parameterText(Session &session, const QString &key, StoredText rule);
QString parameterText(platform::Database &db, const QString &key, StoredText rule);
/// The value as a whole number (trimmed); nothing for any other text.
std::optional<int> parameterInt(const QVariant &value);
/// The value as a whole number; anything else (empty, null, "1.5", "abc")
/// throws UserError naming `key`.
int parameterIntStrict(const QVariant &value, const QString &key);
/// The value as a whole number; anything else gives 0.
int parameterIntLenient(const QVariant &value);

} // namespace vexa::core
