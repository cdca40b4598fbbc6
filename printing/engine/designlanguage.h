#pragma once

#include "printing/engine/designcontext.h"
#include "printing/engine/designvalue.h"

#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::printing {

class DesignWords;
struct DesignWord;
struct HeaderWord;

/// The form-design language: what a SAHA item prints. Its own words are the
/// generic ones (arithmetic, text slices, amounts in words, SAHABUL, the
/// discount tally, the carry-over sums); the words that read a subsystem's
/// tables come from the session's registry (DesignWords). Keywords and
/// function names match without case; a function is known by its first
/// characters and its last character closes it. Values a design names are
/// read bound: no item becomes SQL text. Throws UserError for a field the
/// dataset lacks, an argument that is no whole number, a division by zero.
class DesignLanguage
{
public:
    explicit DesignLanguage(core::Session &session);

    /// Whether `item` needs the row's dataset in `section`; those that do
    /// not are printed even when the row's DOSYA names nothing.
    bool needsDataset(DesignSection section, const QString &item) const;
    DesignValue evaluate(const DesignContext &context, const QString &item);
    /// The header word `item` is (DesignWords::addHeaderWord); nullptr for none.
    const HeaderWord *headerWord(const QString &item) const;

    core::Session &session() const { return m_session; }

private:
    const DesignWord *wordOf(const QString &item) const;

    core::Session &m_session;
    const DesignWords &m_registered;
};

} // namespace vexa::printing
