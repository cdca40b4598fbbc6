#pragma once

#include <QLatin1String>
#include <QVariant>
#include <memory>
#include <utility>

namespace vexa::documents {

/// How a draft of a new document, made by a document built before the
/// document's own module, reaches that document's opener: a shared handoff
/// under the opener call's extra "taslak", from which the form that now
/// holds the draft takes it, so that the sender knows a form came back.
/// `Handoff` is the derived class itself, registered as a Qt meta type.
template<class Draft, class Handoff>
class DraftHandoff
{
public:
    static constexpr const char *extraName = "taslak";

    explicit DraftHandoff(Draft draft)
        : m_draft(std::move(draft))
    {
    }

    /// The handoff an opener call's extras carry, or null.
    template<class Extras>
    static std::shared_ptr<Handoff> ofExtras(const Extras &extras)
    {
        return extras.value(QLatin1String(extraName)).template value<std::shared_ptr<Handoff>>();
    }

    /// The draft, for a form that now holds it.
    Draft take()
    {
        m_taken = true;
        return m_draft;
    }
    /// Whether a form took the draft: false when none was opened.
    bool taken() const { return m_taken; }

private:
    Draft m_draft;
    bool m_taken = false;
};

} // namespace vexa::documents
