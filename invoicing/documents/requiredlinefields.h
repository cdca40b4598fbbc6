#pragma once

#include <QString>
#include <QStringList>

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class Dataset;
}

namespace vexa::invoicing {

/// The line fields a parameter's text names, separated by ";" (blank names
/// left out), that the current line of `lines` has: a name that is no
/// field of the lines (no column of their table) is passed over.
QStringList requiredLineFields(const platform::Dataset &lines, const QString &names);

/// Refuses the current line of `lines` when one of `fields` is blank: the
/// field's label in double quotes, " alanı boş geçilemez." and, on the next
/// line, "İşleme devam edemezsiniz." (core::refuse).
void checkRequiredLineFields(core::Session &session, const platform::Dataset &lines, const QStringList &fields);

} // namespace vexa::invoicing
