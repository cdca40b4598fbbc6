#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace vexa::ledger {

/// A problem a posting run found: its text and the key of the record it
/// concerns (0 for the run as a whole).
struct PostingWarning
{
    QString UYARI;
    double REFNO = 0;
};

/// The warnings and progress messages of one posting run (UyariEkle,
/// MesajEkle), each text cut to 200 characters as its grid holds it.
class PostingLog
{
public:
    void UyariEkle(const QString &text, double refNo);
    void MesajEkle(const QString &text);
    void clear();

    const QList<PostingWarning> &warnings() const { return m_warnings; }
    const QStringList &messages() const { return m_messages; }

private:
    QList<PostingWarning> m_warnings;
    QStringList m_messages;
};

} // namespace vexa::ledger
