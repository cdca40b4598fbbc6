#pragma once

#include "framework/screens/screendesign.h"

#include <QList>
#include <QString>

namespace vexa::platform {
class Database;
}

namespace vexa::framework {

/// Replaces the firm's design of screen `objkod` in YITMLKD by `rows` (the
/// form row "0000" first, which alone carries the screen's table `table`),
/// in one transaction: a failure leaves the earlier design whole. Every row
/// is written with the project code "Vexadesk4", empty texts for what it
/// leaves empty, and VISUSERS and UPDUSERS cut to 1000 characters.
void writeFirmScreenDesign(platform::Database &db, const QString &objkod, const QString &table,
                           const QList<ScreenDesignRow> &rows);

} // namespace vexa::framework
