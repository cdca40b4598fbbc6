#pragma once

#include "platform/report/pagemodel.h"

#include <QString>

namespace vexa::core {
class Session;
}

namespace vexa::platform {
class Dataset;
}

namespace vexa::printing {

struct LabelSettings;

/// The label layout file `name`, found where the form layouts are (the
/// template folder, else the layouts shipped beside the program); empty
/// when neither has it.
QString findLabelLayout(core::Session &session, const QString &name);

/// The sheets of labels of `rows` as the settings lay them out: the
/// settings' numbers and bar type are checked first, then the layout they
/// name is found ("Belirtilen dosya bulunamadı" when it is nowhere) and
/// its fields checked against the rows. Every refusal is a
/// platform::UserError and nothing is laid out.
platform::report::PageModel labelPages(core::Session &session, const LabelSettings &settings, platform::Dataset &rows);

} // namespace vexa::printing
