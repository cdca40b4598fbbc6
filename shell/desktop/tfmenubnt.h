#pragma once

#include "framework/forms/tfbaseformdbm.h"

#include <QPointer>

class QPushButton;

namespace vexa::shell {

/// The tile editor "Menü Kısayolları" on MENUBTN (module M_99, open to
/// every user): the captions, group, size, pictures, fonts, animation,
/// colours and outside program of a user's tiles. Tiles are made from the
/// menu only, so it starts no new row.
class TfMenuBnt final : public framework::TfBaseFormDBM
{
public:
    explicit TfMenuBnt(core::Session &session, QWidget *parent = nullptr);

    /// The form that opened the editor; a desktop is built anew when the
    /// editor closes.
    QPointer<QWidget> SenderForm;
    /// "Uygulama": picks the outside program of the tile.
    QPushButton *btnUygulama;

    void MasterShow() override;
    /// Refuses with "Menü den kısayol oluşturunuz".
    void btnyeniClick() override;
    void dSourceStateChange() override;
    void FormClose(QCloseEvent &event) override;
    /// A file dialog; the chosen file's full path goes into UYGULAMA.
    void btnUygulamaClick();
};

/// Opens the tile editor: with `lsorgu` the filter dialog first (cancelled:
/// no editor, nullptr); `lyeni` on a new record, `csorgu` narrowing its
/// list, `cActivePage` "1" on the entry page of the row `csorgu` selects,
/// `sender` the form that opened it.
TfMenuBnt *MenuBntAc(core::Session &session, bool lsorgu, bool lyeni, const platform::SqlCondition &csorgu,
                     const QString &cActivePage, QWidget *sender);

} // namespace vexa::shell
