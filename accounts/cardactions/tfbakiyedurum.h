#pragma once

#include <QWidget>

class QLabel;

namespace vexa::core {
class Session;
}
namespace vexa::platform {
class QueryDataset;
}

namespace vexa::accounts {

/// The floating balance window of an account list: a small window at the
/// mouse that shows the balance of the account at the list's cursor, per
/// currency, and goes away with the next click elsewhere.
class TfBakiyeDurum : public QWidget
{
public:
    TfBakiyeDurum(core::Session &session, const QString &kodu, const QString &firma, QWidget *parent = nullptr);

    QLabel *lblBaslik;
    QLabel *lblBakiye;
};

/// `BakiyeDurumAc` for "KART": the balance window of the account at the
/// cursor of `rows` (a list holding KODU, and FIRMA when it shows it);
/// nothing on an empty list. Returns the window, which frees itself.
TfBakiyeDurum *BakiyeDurumAc(core::Session &session, const platform::QueryDataset &rows);

} // namespace vexa::accounts
