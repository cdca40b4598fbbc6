/*
 * Shows an account's balance in a small popup at the mouse pointer. BakiyeDurumAc reads the code
 * and name from the list's current row, and the constructor fetches the balance and fills the
 * labels.
 */
#include "accounts/cardactions/tfbakiyedurum.h"

#include "accounts/cardactions/balancelines.h"
#include "platform/data/field.h"
#include "platform/data/querydataset.h"

#include <QCursor>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace vexa::accounts {

TfBakiyeDurum::TfBakiyeDurum(core::Session &session, const QString &kodu, const QString &firma, QWidget *parent)
    : QWidget(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("fBakiyeDurum"));
    // Closing deletes the object, so it has to be created with new, and a pointer kept by the
    // caller dangles once the popup is gone.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Bakiye Bilgisi"));
    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    auto *layout = new QVBoxLayout(frame);
    lblBaslik = new QLabel(firma.isEmpty() ? kodu : kodu + QStringLiteral(" - ") + firma, frame);
    lblBaslik->setObjectName(QStringLiteral("lblBaslik"));
    QFont bold = lblBaslik->font();
    bold.setBold(true);
    lblBaslik->setFont(bold);
    // Read once here; later movements do not change an open window.
    lblBakiye = new QLabel(balanceLines(session, kodu).join(QLatin1Char('\n')), frame);
    lblBakiye->setObjectName(QStringLiteral("lblBakiye"));
    layout->addWidget(lblBaslik);
    layout->addWidget(lblBakiye);
}

TfBakiyeDurum *BakiyeDurumAc(core::Session &session, const platform::QueryDataset &rows)
{
    if (!rows.isActive() || rows.isEmpty())
        return nullptr;
    // findField allows for a list without FIRMA; the title is then the code alone.
    const platform::Field *firma = rows.findField(QStringLiteral("FIRMA"));
    auto *window = new TfBakiyeDurum(session, rows.fieldByName(QStringLiteral("KODU")).asString(),
                                     firma ? firma->asString() : QString());
    // Sized after the labels are filled, and placed before show so that it does not appear
    // elsewhere first.
    window->adjustSize();
    window->move(QCursor::pos());
    window->show();
    return window;
}

} // namespace vexa::accounts
