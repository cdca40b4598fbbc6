/*
 * Collects a posting run's warnings and progress messages in the order they arrive, keeping the
 * first 200 characters of each.
 */
#include "ledger/posting/postinglog.h"

namespace vexa::ledger {

namespace {
constexpr int TextLength = 200;
}

void PostingLog::UyariEkle(const QString &text, double refNo)
{
    m_warnings.append({text.left(TextLength), refNo});
}

void PostingLog::MesajEkle(const QString &text)
{
    m_messages.append(text.left(TextLength));
}

void PostingLog::clear()
{
    m_warnings.clear();
    m_messages.clear();
}

} // namespace vexa::ledger
