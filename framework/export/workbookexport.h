#pragma once

#include <QString>
#include <functional>

namespace vexa::framework {

class XlsxBook;

/// Writes the workbook at `path` (replacing a file there once it is
/// complete) with `fill`, under the busy cursor. A failure of the workbook
/// is logged with the library's reason and shown as "Excel aktarım
/// işleminde hata oluştu."; other errors pass through. True when the file
/// was written.
bool writeWorkbook(const QString &path, const std::function<void(XlsxBook &)> &fill);

} // namespace vexa::framework
