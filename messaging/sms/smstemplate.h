#pragma once

#include <QString>
#include <QStringList>

namespace vexa::core {
class Session;
}

namespace vexa::messaging {

/// A message template merged with an account's data: every "<COLUMN>" of
/// the template (case as written) becomes the account's value of that
/// column. The columns are those of the list layout "L_KART_MAILMERGE",
/// every one a column of KART in the dictionary; without any, all of KART's.
class SmsTemplateMerge
{
public:
    /// Reads the layout; throws UserError for a column KART does not have.
    explicit SmsTemplateMerge(core::Session &session);

    const QStringList &columns() const { return m_columns; }

    /// `text` merged with the account `code`; as it is when there is no
    /// such account.
    QString merged(const QString &text, const QString &code) const;

private:
    core::Session &m_session;
    QStringList m_columns;
};

} // namespace vexa::messaging
