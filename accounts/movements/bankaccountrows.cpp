#include "accounts/movements/bankaccountrows.h"

#include "accounts/movements/accountmovements.h"
#include "core/registry/registry.h"
#include "treasury/bank/bankservices.h"

using namespace Qt::StringLiterals;

namespace vexa::accounts {

void registerBankAccountRows(core::Registry &registry)
{
    registry.part<treasury::BankMovementServices>().accountRow
        = [](core::Session &session, double brefno, const std::optional<treasury::BankAccountRow> &row) {
              QList<AccountMovement> rows;
              if (row) {
                  AccountMovement m;
                  m.HTARIH = row->TARIH;
                  m.CVADE = row->TARIH;
                  m.KODU = row->KODU;
                  m.BA = row->BA;
                  m.TUTAR = row->TUTAR;
                  m.DOVKOD = row->DOVKOD;
                  m.TUTARTL = row->TUTARTL;
                  m.ICINSI = u"F"_s;
                  m.CEVRAK = row->CEVRAK;
                  m.CACIKLAMA = row->CACIKLAMA;
                  m.OZELKOD = row->OZELKOD;
                  m.MASKOD = row->MASKOD;
                  m.PRJNO = row->PRJNO;
                  rows.append(m);
              }
              AccountMovements(session).replace(MovementSource::linked(u"B"_s, u"BREFNO"_s, brefno), rows);
          };
}

} // namespace vexa::accounts
