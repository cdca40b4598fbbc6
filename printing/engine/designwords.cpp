/*
 * Holds the registered words, header words and lookup keys and finds them by name. Each search
 * runs through its list in order of registration, ignoring case, and the first match wins. The
 * results point into the lists, so they must not be kept across a later registration, which may
 * move the elements.
 */
#include "printing/engine/designwords.h"

namespace vexa::printing {

bool DesignWord::matches(const QString &item) const
{
    // The item must be longer than the name, since arguments drops a last character as the closing
    // bracket.
    return isFunction() ? item.startsWith(name, Qt::CaseInsensitive) && item.size() > name.size()
                        : item.compare(name, Qt::CaseInsensitive) == 0;
}

QStringList DesignWord::arguments(const QString &item) const
{
    if (!isFunction())
        return {};
    // CARP(MIKTAR;2) has 14 characters and its name 5, so the 8 in between, MIKTAR;2, are split in
    // two. Empty brackets give one empty argument, not none.
    QStringList args = item.mid(name.size(), item.size() - name.size() - 1).split(separator);
    if (trimmed)
        for (QString &a : args)
            a = a.trimmed();
    return args;
}

void DesignWords::add(DesignWord word)
{
    m_words.append(std::move(word));
}

void DesignWords::addHeaderWord(HeaderWord word)
{
    m_headerWords.append(std::move(word));
}

void DesignWords::addLookupKey(LookupKey key)
{
    m_lookupKeys.append(std::move(key));
}

const DesignWord *DesignWords::find(const QString &item) const
{
    for (const DesignWord &w : m_words)
        if (w.matches(item))
            return &w;
    return nullptr;
}

const HeaderWord *DesignWords::headerWord(const QString &item) const
{
    for (const HeaderWord &w : m_headerWords)
        if (item.compare(w.name, Qt::CaseInsensitive) == 0)
            return &w;
    return nullptr;
}

const LookupKey *DesignWords::lookupKey(const QString &table, DesignSection section) const
{
    const LookupKey::From side = section == DesignSection::Line ? LookupKey::From::Line : LookupKey::From::Header;
    for (const LookupKey &key : m_lookupKeys)
        if (key.from == side && key.table.compare(table, Qt::CaseInsensitive) == 0)
            return &key;
    return nullptr;
}

} // namespace vexa::printing
