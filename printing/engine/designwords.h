#pragma once

#include "printing/engine/designcontext.h"
#include "printing/engine/designvalue.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace vexa::core {
class Session;
}

namespace vexa::printing {

struct DesignEvaluation;

/// One word of the form-design language: a keyword ("OBAKIYE") or a
/// function ("SERINO(n,m)"), the sections it prints in (in another it
/// prints nothing) and how it is evaluated.
struct DesignWord
{
    /// Whether the word reads the row's dataset; one that does not prints
    /// even when the row's DOSYA names nothing.
    enum class Needs { Dataset, Nothing };
    using Evaluate = std::function<DesignValue(const DesignEvaluation &e, const QStringList &args)>;

    /// The keyword, or the function's name with its "(": matched without
    /// case, a function by its first characters (its last closes it).
    QString name{};
    DesignSections sections{};
    Needs needs = Needs::Dataset;
    /// Arguments split at ";" (the arithmetic ones) or ",".
    QChar separator{};
    /// Whether the arguments are trimmed.
    bool trimmed = false;
    Evaluate evaluate{};

    bool isFunction() const { return name.endsWith(QLatin1Char('(')); }
    bool matches(const QString &item) const;
    /// The arguments `item` passes to the function; none for a keyword.
    QStringList arguments(const QString &item) const;
};

/// A word that every row but the lines prints from the document's header,
/// whatever the row's kind, at the row's own line on every page.
struct HeaderWord
{
    /// Matched without case.
    QString name{};
    std::function<QString(core::Session &session, const platform::Dataset &header)> evaluate{};
};

/// The key SAHABUL(table,expression) binds for a table: the table's `column`
/// equals the field of that name of the document's line (in line rows) or
/// of its header (in the other rows); in the rows of the other side it
/// reads the table without a key.
struct LookupKey
{
    enum class From { Line, Header };

    /// Matched without case.
    QString table{};
    QString column{};
    From from = From::Line;
};

/// The words of the form-design language that read a subsystem's tables,
/// a part of the application's registry: the subsystem that owns the
/// tables registers them (the account balance, the exchange rates, a
/// ticket's notes …); the printing engine keeps the generic words, which a
/// registered word never shadows (docs/printing.md).
///
///     registry.part<DesignWords>().add({.name = "SBAKIYE", .sections = DesignSection::EveryPage, …});
class DesignWords
{
public:
    void add(DesignWord word);
    void addHeaderWord(HeaderWord word);
    void addLookupKey(LookupKey key);

    /// The word `item` is (the first registered that matches); nullptr for none.
    const DesignWord *find(const QString &item) const;
    const HeaderWord *headerWord(const QString &item) const;
    /// The key SAHABUL binds for `table` in a row of `section`; nullptr for none.
    const LookupKey *lookupKey(const QString &table, DesignSection section) const;

private:
    QList<DesignWord> m_words;
    QList<HeaderWord> m_headerWords;
    QList<LookupKey> m_lookupKeys;
};

} // namespace vexa::printing
