#pragma once

#include <span>

class QWidget;

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
}

namespace vexa::invoicing {

/// A read-only label of the header's lookup field `name` right of the
/// screen item of `code`, `width` pixels wide.
struct CodeName
{
    const char *code;
    const char *name;
    int width;
};

/// The names beside their codes on a document's "Bilgi" page, as "lbl" +
/// the name field, where the page's screen has the code's item: screens
/// name only table columns, so the labels are the form's.
void showCodeNames(core::Session &session, QWidget &page, platform::Dataset &header, std::span<const CodeName> names);

} // namespace vexa::invoicing
