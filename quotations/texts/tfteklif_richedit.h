#pragma once

#include "framework/forms/tfbaseform.h"

#include <QString>
#include <memory>

class QToolButton;

namespace vexa::platform {
class Dataset;
}
namespace vexa::framework {
class DbRichEdit;
class RichTextBar;
} // namespace vexa::framework

namespace vexa::quotations {

/// The long-text editor of one field of a caller's record (a line
/// description), in a window of its own: the text with its formatting, or
/// plain in memo mode. "Belge aç" puts a file's content in place of the
/// text, "Sil" clears it, "Kaydet" posts the record and closes, "Vazgeç"
/// closes and leaves the record in edit, the text typed kept in it, for the
/// caller's own save or cancel.
class Tfteklif_RichEdit final : public framework::TfBaseForm
{
public:
    explicit Tfteklif_RichEdit(core::Session &session, QWidget *parent = nullptr);
    ~Tfteklif_RichEdit() override;

    /// Binds the editor to `field` of `data`, which must outlive the
    /// binding, and puts the record into edit unless it is being edited.
    void bind(platform::Dataset &data, const QString &field, bool memoMode);

    platform::Dataset *FdData() const;
    const QString &FcField() const;
    bool FlMemoMode() const;

    void BelgeAcClick();
    void SilClick();
    void KaydetClick();
    void VazgecClick();

    framework::DbRichEdit *RichEdit;
    framework::RichTextBar *RichBar;
    QToolButton *tbBelgeAc;
    QToolButton *tbSil;
    QToolButton *tbKaydet;
    QToolButton *tbVazgec;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

/// Opens the editor (`teklif_RichEditAc`) on `field` of `data`'s current
/// record as a child window, formatted or, with `memoMode`, plain. The
/// record goes into edit unless it is being edited; a record that may not
/// change ends in platform::Abort and opens nothing. The caller closes the
/// editor (a QPointer to it) before its dataset goes.
Tfteklif_RichEdit *teklif_RichEditAc(core::Session &session, platform::Dataset &data, const QString &field, bool memoMode);

} // namespace vexa::quotations
