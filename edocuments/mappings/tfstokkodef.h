#pragma once

#include "framework/forms/tfmastdet2i.h"

#include <memory>

namespace vexa::core {
struct PlainOpening;
}
namespace vexa::platform {
class Field;
class MemoryDataset;
} // namespace vexa::platform

namespace vexa::edocuments {

/// "Karşı Stok Kodları": an account's item codes (STOKDEFM, screen "1650",
/// right M_EFSTOK) above its lines (STOKDEFH, list "L_STOKDEFH"), each our
/// stock code beside the other party's code and name. The header shows the
/// account's title ("Firma"), each line its item's name ("Cinsi"). A header
/// is saved with an account and at least one line, every line with a stock
/// code that exists and the other party's code or name; the lines go
/// through the base's lines writer in the header's transaction, so a
/// failure keeps the lines stored before.
class Tfstokkodef final : public framework::Tfmastdet2i
{
public:
    explicit Tfstokkodef(core::Session &session, QWidget *parent = nullptr);
    ~Tfstokkodef() override;

    platform::MemoryDataset &stokdefm() const;
    platform::MemoryDataset &stokdefh() const;

    void MasterShow() override;
    void dSetBeforePostCheck() override;
    void cxGrid1DBTableView1EditKeyDown(QWidget &editor, QKeyEvent &key, bool &consumed) override;
    void cxGrid1DBTableView1ButtonClick(const QString &fieldName, QObject *sender, int buttonIndex) override;

    /// "Cari Kart" (F5): the header's account on its card's entry page.
    void CariKart1Click();
    /// "Stok Bilgi" (F8): the current line's stock status.
    void StokBilgi1Click();

protected:
    void readLines() override;

private:
    void stokdefmNewRecord();
    void stokdefhNewRecord();
    /// The account's title beside its code.
    void showAccountName();
    /// The lines' item names ("Cinsi") from their stock codes, in one query.
    void stokqryupd();

    struct Private;
    std::unique_ptr<Private> d;
};

/// Opens the item codes (`stokkodefAc`): with `lsorgu` the filter dialog
/// "Karşı Stok Kodları" first (cancelled: no form, nullptr); the list shows
/// each header's account title.
Tfstokkodef *stokkodefAc(core::Session &session, const core::PlainOpening &opening);

} // namespace vexa::edocuments
