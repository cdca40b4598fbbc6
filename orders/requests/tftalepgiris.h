#pragma once

#include "framework/forms/tfmastdet2i.h"

#include <QPointer>
#include <memory>

class QAction;
class QToolButton;

namespace vexa::orders::requests {

class RequestEntry;

/// "Talep Giriş": the request entry, a header whose values every line
/// takes above the stock lines. What it decides is RequestEntry's, bound
/// as its record editor's writer; the form adds the lookups of the line
/// cells, the line moves, the outputs and, when closed, the request list's
/// refresh. It only adds requests: there is no edit button.
class Tftalepgiris final : public framework::Tfmastdet2i
{
public:
    explicit Tftalepgiris(core::Session &session, QWidget *parent = nullptr);
    ~Tftalepgiris() override;

    QPointer<QObject> SenderForm;

    RequestEntry &entry() const;

    void MasterShow() override;
    /// SatirEkleTalep of the entry (planning fills the form through it).
    bool SatirEkleTalep(const QDateTime &dTarih, const QString &cKodu, const QString &cStokKod, const QString &cBirim,
                        double nMiktar, const QDateTime &dIstenenTarih);
    void cxGrid1DBTableView1KeyDown(QKeyEvent &key, bool &consumed) override;
    void cxGrid1DBTableView1EditKeyDown(QWidget &editor, QKeyEvent &key, bool &consumed) override;
    void cxGrid1DBTableView1ButtonClick(const QString &fieldName, QObject *sender, int buttonIndex) override;
    void FormClose(QCloseEvent &event) override;

    void sbYukariClick();
    void sbAsagiClick();
    void TalepYazdir1Click();
    void WordDokumu1Click();
    void ExcelDokumu1Click();
    void CariKart1Click();
    void StokBilgi1Click();
    void ExcelFormDizayni1Click();
    void TalepFormDizayn1Click();

    QToolButton *sbYukari;
    QToolButton *sbAsagi;

private:
    /// The stock code's check on the stock cards (a missing one offers the
    /// card), once set by the user or the entry.
    void stockCodeChanged(platform::Field &field);
    void output(int kind);

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace vexa::orders::requests
