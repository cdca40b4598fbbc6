#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>

namespace vexa::core {

/// One object of each type asked for, made empty on first use and owned
/// here: the store behind the application's registry and the session's
/// slots, so that a new kind of registration or cache is a type of its own
/// and never a member added to a shared class.
class TypedParts
{
public:
    TypedParts() = default;
    TypedParts(const TypedParts &) = delete;
    TypedParts &operator=(const TypedParts &) = delete;

    template<typename Part>
    Part &get()
    {
        std::unique_ptr<Holder> &held = m_parts[std::type_index(typeid(Part))];
        if (!held)
            held = std::make_unique<Held<Part>>();
        return static_cast<Held<Part> &>(*held).value;
    }

private:
    struct Holder
    {
        virtual ~Holder() = default;
    };
    template<typename Part>
    struct Held final : Holder
    {
        Part value;
    };
    std::unordered_map<std::type_index, std::unique_ptr<Holder>> m_parts;
};

} // namespace vexa::core
