/*
 * Describes the two quotation boards to the framework as plain data, one laid out by approval
 * steps and one by groups. Each description starts as a copy of quotationBoard() and then adds its
 * own stage table, screen sets, card fields, sort items, arrangement and captions, so a value
 * changed in quotationBoard() reaches both boards. The small helpers build the panel matches, left
 * places and chooser edits that the arrangements are written with. Nothing is read from the
 * database or the session; the one input is the display column of the group board.
 */
#include "quotations/boards/boarddescriptions.h"

using namespace Qt::StringLiterals;

namespace vexa::quotations {

namespace {

using framework::BoardDescription;
using framework::ChooserEdit;
using framework::LeftPlace;
using framework::PanelMatch;

PanelMatch key(std::initializer_list<double> keys)
{
    return PanelMatch{.keys = keys, .code = {}, .value = {}};
}

// Without `value` the match carries the code and an empty value; the approval board uses both
// forms for "SB".
PanelMatch code(const QString &code, const QString &value = {})
{
    return PanelMatch{.keys = {}, .code = code, .value = value};
}

LeftPlace left(PanelMatch match, int columns, bool gap = false)
{
    return LeftPlace{std::move(match), columns, gap};
}

/// What both boards share: the quotations with their accounts' card
/// fields, and the chooser's lookup of the sales people.
BoardDescription quotationBoard()
{
    BoardDescription board;
    board.recordTable = u"TEKLIF"_s;
    board.recordKey = u"FISNO"_s;
    board.cardFieldKey = u"TEKSTEPHNO"_s;
    board.cardFieldSources = {{u"KART"_s, u"KART"_s, u"KODU"_s, u"KODU"_s}};
    board.defaultSort = u"FISNO"_s;
    board.searchMenuItem = u"Teklif Ara"_s;
    board.searchCaption = u"Teklif Arama"_s;
    board.searchColumn = u"KODU"_s;
    return board;
}

ChooserEdit salesPerson(const QString &column, const QString &caption)
{
    // The lookup is limited to PERS rows with SATELEMAN='E' and names PKODU as its last column, so
    // the stage columns it edits hold personnel codes.
    return ChooserEdit{column, caption, ChooserEdit::Kind::Lookup, u"PERS"_s, u"SATELEMAN='E'"_s, u"PKODU"_s};
}

ChooserEdit colour(const QString &column, const QString &caption)
{
    return ChooserEdit{column, caption, ChooserEdit::Kind::Colour, {}, {}, {}};
}

ChooserEdit title()
{
    return ChooserEdit{u"EKIPADI"_s, u"Başlık"_s, ChooserEdit::Kind::Text, {}, {}, {}};
}

} // namespace

BoardDescription approvalBoardDescription()
{
    BoardDescription board = quotationBoard();
    board.stageTable = u"TEKSTEP"_s;
    // Of these columns only PKODU has an edit in chooserEdits below; ONAYKOD and SEVKENGEL cannot
    // be changed through the chooser.
    board.stageColumns = {u"ONAYKOD"_s, u"PKODU"_s, u"SEVKENGEL"_s};
    board.screenSetTable = u"TEKSTEPEKR"_s;
    board.cardFieldTable = u"TEKSTEPH"_s;
    board.layoutFileName = u"DefEkrTekTakip.txt"_s;
    // Each of these is a column of TEKLIF itself, which approvalColumnStatement relies on: it puts
    // the quotation's alias before whatever sort column it gets, so the account's FIRMA could not
    // be offered here.
    board.sortItems = {{u"Fiş No"_s, u"FISNO"_s}, {u"C.H.Kodu"_s, u"KODU"_s}, {u"Tarih"_s, u"TARIH"_s}, {u"Evrak"_s, u"EVRAKNO"_s}};
    // The lefts form two runs, each counting its columns from 0 to 5. The first run holds the
    // panels topRow names (keys 1 to 4, BB, GB), the second the others, so a panel moved between
    // runs must change in both lists. "SB" stands twice, with value "E" and without, as
    // approvalColumnStatement splits that code by the account's shipping block.
    board.arrangement = {
        .key = framework::StandardArrangement::Key::DefiningRow,
        .shortPanels = {key({5, 6, 7})},
        .topRow = {code(u"BB"_s), code(u"GB"_s), key({1, 2, 3, 4})},
        .lefts = {left(key({1}), 0), left(key({2}), 1), left(key({3}), 2), left(key({4}), 3), left(code(u"BB"_s), 4, true),
                  left(code(u"GB"_s), 5, true), left(key({5}), 0), left(key({6}), 1), left(key({7}), 2),
                  left(code(u"FB"_s), 3, true), left(code(u"SB"_s, u"E"_s), 4, true), left(code(u"SB"_s), 5, true)}};
    board.jumpByCode = false;
    board.title = u"Onay Bazlı Teklif Takip Ekranı"_s;
    board.chooserButton = u"Aşama Seçim"_s;
    board.chooserMenuItem = u"Ekip İşlem"_s;
    board.chooserClass = u"Tfteksteplist"_s;
    board.chooserTitle = u"Teklif Takip Aşama Seçim"_s;
    board.chooserEdits = {title(), salesPerson(u"PKODU"_s, u"Pers.Kodu"_s), colour(u"BTNRENK"_s, u"Buton Renk"_s),
                          colour(u"EKIPRENK"_s, u"Zemin Renk"_s)};
    board.searchPrompt = u"Aranacak kodu giriniz"_s;
    return board;
}

BoardDescription groupBoardDescription(const QString &displayColumn)
{
    BoardDescription board = quotationBoard();
    board.stageTable = u"TEKSTEP2"_s;
    board.stageColumns = {u"ISLAH"_s, u"TEKN"_s, u"TEKN2"_s};
    board.screenSetTable = u"TEKSTEPEKR2"_s;
    // Set for this board only: it is the column that GroupBoardWrites swaps, numbers and clears on
    // a drop.
    board.sequenceColumn = u"ISSIRANO"_s;
    board.cardFieldTable = u"TEKSTEPH2"_s;
    board.layoutFileName = u"DefEkrTekTakip2.txt"_s;
    // With FIRMA as the display column, "C.H.Kodu" sorts by the account's title, which
    // groupColumnStatement orders by its own alias; the other items are columns of the quotation.
    board.sortItems = {{u"Teklif No"_s, u"FISNO"_s},
                       {u"C.H.Kodu"_s, displayColumn},
                       {u"Tarih"_s, u"TARIH"_s},
                       {u"Geçerlilik Tarihi"_s, u"GECERTAR"_s},
                       {u"İş Sıra No"_s, u"ISSIRANO"_s}};
    // Again two runs of columns 0 to 5: keys 1 to 5 and "A", the panels of topRow, then keys 6 to
    // 9, "*" and "B". Key 9 belongs to the second run but is not among the short panels.
    board.arrangement = {
        .key = framework::StandardArrangement::Key::Team,
        .shortPanels = {key({6, 7, 8})},
        .topRow = {code(u"A"_s), key({1, 2, 3, 4, 5})},
        .lefts = {left(key({1}), 0), left(key({2}), 1), left(key({3}), 2), left(key({4}), 3), left(key({5}), 4),
                  left(code(u"A"_s), 5, true), left(key({6}), 0), left(key({7}), 1), left(key({8}), 2), left(key({9}), 3),
                  left(code(u"*"_s), 4, true), left(code(u"B"_s), 5, true)}};
    board.jumpByCode = true;
    board.title = u"Teklif Takip Ekranı"_s;
    board.chooserButton = u"Teklif Grupları"_s;
    board.chooserMenuItem = u"İş Dökümü"_s;
    board.chooserClass = u"Tfteksteplisth2"_s;
    board.chooserTitle = u"Teklif Grubu İşlemleri"_s;
    board.chooserEdits = {title(), salesPerson(u"TEKN"_s, u"Hazırlayan 1"_s), salesPerson(u"TEKN2"_s, u"Hazırlayan 2"_s),
                          colour(u"BTNRENK"_s, u"Buton Renk"_s), colour(u"EKIPRENK"_s, u"Ekip Renk"_s)};
    board.searchPrompt = u"Aranacak cari kodu giriniz"_s;
    return board;
}

} // namespace vexa::quotations
