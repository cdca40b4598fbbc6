#pragma once

#include <QString>

/// The messages of the stock status windows that tests compare.
namespace vexa::stock::messages {

using namespace Qt::StringLiterals;

inline const QString CardNotVisible = u"Stok Kartını Görme Yetkiniz Yok."_s;

} // namespace vexa::stock::messages
