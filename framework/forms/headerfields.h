#pragma once

#include "platform/data/dataset.h"
#include "platform/data/field.h"

#include <QString>
#include <cstddef>
#include <utility>

namespace vexa::framework {

// A document model's header shown in a record of the form's header dataset:
// its text and number members, each by the column that shows it. A column
// the record does not hold is passed over.

/// Takes the members from the fields of `record`.
template <class Header, std::size_t TextCount, std::size_t NumberCount>
void takeHeaderFields(const platform::Dataset &record, Header &header,
                      const std::pair<QString, QString Header::*> (&texts)[TextCount],
                      const std::pair<QString, double Header::*> (&numbers)[NumberCount])
{
    for (const auto &[name, member] : texts)
        if (const platform::Field *f = record.findField(name))
            header.*member = f->asString();
    for (const auto &[name, member] : numbers)
        if (const platform::Field *f = record.findField(name))
            header.*member = f->asFloat();
}

/// Writes the members into the fields of `record`.
template <class Header, std::size_t TextCount, std::size_t NumberCount>
void showHeaderFields(platform::Dataset &record, const Header &header,
                      const std::pair<QString, QString Header::*> (&texts)[TextCount],
                      const std::pair<QString, double Header::*> (&numbers)[NumberCount])
{
    for (const auto &[name, member] : texts)
        if (platform::Field *f = record.findField(name))
            f->setValue(header.*member);
    for (const auto &[name, member] : numbers)
        if (platform::Field *f = record.findField(name))
            f->setValue(header.*member);
}

} // namespace vexa::framework
