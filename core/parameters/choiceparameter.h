#pragma once

#include "core/parameters/parameterdeclarations.h"
#include "core/parameters/parameters.h"

namespace vexa::core {

class Session;

/// A firm parameter whose row offers a fixed list of texts (PARPAR), each
/// standing for a value of the reader's own type, declared by the
/// subsystem that reads it. A text that is none of them reads as
/// `otherwise`:
///
///     inline const core::ChoiceParameter<RateKind> RatesToFetch{
///         .key = u"KURAL"_s,
///         .items = {{u"Döviz"_s, RateKind::Forex}, {u"Efektif"_s, RateKind::Banknote}, {u"Yok"_s, {}}}};
template<typename Value>
struct ChoiceParameter
{
    struct Item
    {
        QString text;
        Value value;
    };

    QString key;
    /// In the order of the row's PARPAR.
    QList<Item> items;
    Value otherwise{};
    StoredText text = StoredText::AsStored;

    Value read(Session &session) const { return valueOf(parameterText(session, key, text)); }
    /// The value a text, taken as `text` says, stands for.
    Value valueOf(const QString &value) const
    {
        for (const Item &item : items)
            if (item.text == value)
                return item.value;
        return otherwise;
    }
    ParameterDeclaration declaration() const
    {
        ParameterDeclaration declared{key, ParameterDeclaration::Kind::Choice};
        for (const Item &item : items)
            declared.choices << item.text;
        return declared;
    }
};

} // namespace vexa::core
