#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

namespace vexa::testing {

/// Collects what reaches Qt's message handler (qWarning, qCritical, …)
/// while it lives, in place of printing it.
class LogCapture
{
public:
    struct Entry
    {
        QtMsgType type;
        QString text;
    };

    LogCapture()
        : m_previous(qInstallMessageHandler(&LogCapture::collect))
    {
        s_current = this;
    }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    const QList<Entry> &entries() const { return m_entries; }
    /// The entries of one type whose text contains `part`.
    QList<Entry> matching(QtMsgType type, const QString &part) const
    {
        QList<Entry> result;
        for (const Entry &e : m_entries)
            if (e.type == type && e.text.contains(part))
                result << e;
        return result;
    }

private:
    static void collect(QtMsgType type, const QMessageLogContext &, const QString &text)
    {
        s_current->m_entries.append({type, text});
    }

    inline static LogCapture *s_current = nullptr;
    QtMessageHandler m_previous;
    QList<Entry> m_entries;
};

} // namespace vexa::testing
