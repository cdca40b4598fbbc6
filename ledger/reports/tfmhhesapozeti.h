#pragma once

#include <QDialog>

#include <memory>

class QPushButton;

namespace vexa::core {
class Session;
}
namespace vexa::framework {
class DataGrid;
}
namespace vexa::platform {
class MemoryDataset;
}

namespace vexa::ledger {

struct CodeTree;

/// "Hesap Özeti": the working year of one account (or, as
/// TfMasrafHesapOzeti, one cost centre) month by month (codeSummary), in a
/// read-only grid; "Çıkış" (Esc) closes it.
class TfmhHesapOzeti : public QDialog
{
public:
    TfmhHesapOzeti(core::Session &session, const QString &code, QWidget *parent = nullptr);
    ~TfmhHesapOzeti() override;

    /// The rows: AYLAR, BORC, ALACAK, BAKIYE, BA1, KBAKIYE, BA2.
    platform::MemoryDataset &rows() const;

    framework::DataGrid *cxGrid1;
    QPushButton *btnCikis;

protected:
    TfmhHesapOzeti(core::Session &session, const CodeTree &tree, const QString &code, const QString &runningCaption,
                   QWidget *parent);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

/// The cost centres' "Hesap Özeti".
class TfMasrafHesapOzeti final : public TfmhHesapOzeti
{
public:
    TfMasrafHesapOzeti(core::Session &session, const QString &code, QWidget *parent = nullptr);
};

/// `mhHesapOzetiAc`: the summary of account `code`, modal.
void mhHesapOzetiAc(core::Session &session, const QString &code);
/// `mhMasrafHesapOzetiAc`: the summary of cost centre `code`, modal.
void mhMasrafHesapOzetiAc(core::Session &session, const QString &code);

} // namespace vexa::ledger
