#pragma once

#include "core/messages/messageservice.h"

#include <QList>
#include <QQueue>
#include <QStringList>

namespace vexa::core {

/// For tests: answers come from a queue (Esc's answer when it runs dry) and
/// every box shown is recorded. Installs itself for its lifetime.
class ScriptedMessages final : public MessageService
{
public:
    struct Shown
    {
        QString text;
        QString caption;
        int kind;
    };

    ScriptedMessages();
    ~ScriptedMessages() override;

    void answer(int result) { m_answers.enqueue(result); }
    int show(const QString &text, const QString &caption, int kind) override;

    const QList<Shown> &shown() const { return m_shown; }
    /// The text of the last box shown, or empty.
    QString lastText() const { return m_shown.isEmpty() ? QString() : m_shown.last().text; }
    void clear() { m_shown.clear(); m_answers.clear(); }
    /// The texts of the boxes shown so far, in order; then clear().
    QStringList takeTexts()
    {
        QStringList texts;
        for (const Shown &box : std::as_const(m_shown))
            texts << box.text;
        clear();
        return texts;
    }

private:
    QQueue<int> m_answers;
    QList<Shown> m_shown;
    MessageService *m_previous;
};

} // namespace vexa::core
