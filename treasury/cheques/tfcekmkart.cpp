/*
 * Shows one cheque or note and its movements without letting anything be edited. The opener checks
 * the family's menu right, builds the window and puts the number into Fnrefno before MasterShow
 * runs. MasterShow reads the item and its movements into two in-memory datasets, copies the item's
 * values as text into the line edits and shows the movements in the grid. The constructor makes
 * the edits from one table of fields and keeps them by field name, so MasterShow needs no list of
 * its own.
 */
#include "treasury/cheques/tfcekmkart.h"

#include "core/messages/messageservice.h"
#include "core/openers/openerarguments.h"
#include "core/session/session.h"
#include "framework/forms/tfbaseform.h"
#include "framework/grid/datagrid.h"
#include "framework/grid/displayformats.h"
#include "framework/grid/gridlevel.h"
#include "framework/widgets/gridcolors.h"
#include "platform/data/field.h"
#include "platform/data/memorydataset.h"
#include "treasury/cheques/portfolioitem.h"
#include "treasury/cheques/portfoliowindows.h"

#include <QAction>
#include <QGridLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vexa::treasury {

namespace {

const QString ItemNotFound = u"Kayıt bulunamadı"_s;

// The name serves as the item's dataset field, as the edit's object name and as the key in
// Private::fields, so it has to match a field that readPortfolioItem brings.
struct CardField
{
    const char16_t *name;
    const char16_t *caption;
};

// Two columns of captioned fields, left then right.
constexpr CardField ItemFields[] = {
    {u"EREFNO", u"Portföy No"}, {u"BKODU", u"Banka Kodu"},    {u"BANKA", u"Banka"},   {u"BORCLU", u"Borçlu"},
    {u"SUBE", u"Şube"},         {u"HESAPNO", u"Hesap/IBAN No"}, {u"CEKNO", u"Çek No"}, {u"VADE", u"Vade"},
    {u"TUTAR", u"Tutar"},       {u"TUTARTL", u"TL Tutar"},    {u"DOVKOD", u"Döviz"},
};

constexpr PortfolioWindowFamilies CardTexts{{u"Çek Kart", u"L_CEKMKART"}, {u"Senet Kart", u"L_SENMKART"}};

} // namespace

PortfolioItemOpening PortfolioItemOpening::fromCall(const core::OpenerCall &call)
{
    core::OpenerArguments a(call);
    return a.checked(PortfolioItemOpening{.EREFNO = a.number<double>(u"EREFNO"_s)});
}

struct Tfcekmkart::Private
{
    explicit Private(core::Session &s)
        : session(s)
        , level(u"cxGrid1DBTableView1"_s, movements)
    {
    }

    core::Session &session;
    platform::MemoryDataset item;
    // Declared before level, which is built over it.
    platform::MemoryDataset movements;
    framework::GridLevel level;
    // Holds the edits without owning them; they are children of the page widget.
    QHash<QString, QLineEdit *> fields;
};

Tfcekmkart::Tfcekmkart(core::Session &session, QWidget *parent)
    : Tfcekmkart(session, PortfolioFamily::Cheque, parent)
{
}

Tfcekmkart::Tfcekmkart(core::Session &session, PortfolioFamily family, QWidget *parent)
    : QWidget(parent)
    , m_family(family)
    , d(std::make_unique<Private>(session))
{
    setObjectName(family == PortfolioFamily::Cheque ? u"fcekmkart"_s : u"fsenmkart"_s);
    setWindowTitle(CardTexts.title(family));
    resize(760, 520);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ToolBar1 = framework::newFormToolBar(this, 50);
    btnCikis = addPortfolioExitButton(ToolBar1, session, this);
    layout->addWidget(ToolBar1);

    auto *page = new QWidget(this);
    auto *grid = new QGridLayout(page);
    constexpr int PerColumn = 6;
    int i = 0;
    for (const CardField &f : ItemFields) {
        const QString name = QString::fromUtf16(f.name);
        auto *edit = new QLineEdit(page);
        edit->setObjectName(name);
        edit->setReadOnly(true);
        // Each block of six fields takes two grid columns, caption and edit. VADE has index 7: 7 /
        // 6 * 2 gives column 2 for its caption, 3 for its edit, and 7 % 6 gives row 1.
        const int column = (i / PerColumn) * 2;
        grid->addWidget(new QLabel(QString::fromUtf16(f.caption), page), i % PerColumn, column);
        grid->addWidget(edit, i % PerColumn, column + 1);
        d->fields.insert(name, edit);
        ++i;
    }
    layout->addWidget(page);

    cxGrid1 = new framework::DataGrid(this);
    cxGrid1->setObjectName(u"cxGrid1"_s);
    layout->addWidget(cxGrid1, 1);
}

// Done by hand, since QWidget deletes its children only after d has been destroyed.
Tfcekmkart::~Tfcekmkart()
{
    // The grid goes before the level and the rows it shows.
    delete cxGrid1;
}

// Gives null for a name that is not in ItemFields; the case of the letters counts.
QLineEdit *Tfcekmkart::field(const QString &name) const
{
    return d->fields.value(name);
}

platform::MemoryDataset &Tfcekmkart::item() const
{
    return d->item;
}

platform::MemoryDataset &Tfcekmkart::movements() const
{
    return d->movements;
}

void Tfcekmkart::MasterShow()
{
    core::Session &s = d->session;
    framework::paintInContentColour(s, *this);
    const bool found = readPortfolioItem(s, m_family, Fnrefno, d->item, d->movements);
    // Comes before the edits are filled, as they take text() once and do not follow the dataset
    // afterwards.
    framework::FormatAyarlaUni(d->item, s);
    // With no item found each edit is emptied, so nothing of an item shown before remains.
    for (auto it = d->fields.cbegin(); it != d->fields.cend(); ++it)
        it.value()->setText(found ? d->item.fieldByName(it.key()).text() : QString());
    layOutReadOnlyRows(s, d->movements, d->level, CardTexts.layout(m_family));
    cxGrid1->setLevel(&d->level);
    framework::GridRenkAyarla(s, cxGrid1);
    // The message comes last, when the card behind it is already emptied and its grid set.
    if (!found)
        core::UyariGoster(ItemNotFound);
}

Tfsenmkart::Tfsenmkart(core::Session &session, QWidget *parent)
    : Tfcekmkart(session, PortfolioFamily::Note, parent)
{
}

namespace {

template<typename Window>
Tfcekmkart *openItemCard(core::Session &session, PortfolioFamily family, const PortfolioItemOpening &opening)
{
    // The right is asked for even when the list window opens the card. Fnrefno has to be set
    // inside this function, because openPortfolioWindow calls MasterShow soon after it returns.
    return openPortfolioWindow(session, family, true, [&]() -> Tfcekmkart * {
        auto *window = new Window(session);
        window->Fnrefno = opening.EREFNO;
        return window;
    });
}

} // namespace

Tfcekmkart *cekmkartAc(core::Session &session, const PortfolioItemOpening &opening)
{
    return openItemCard<Tfcekmkart>(session, PortfolioFamily::Cheque, opening);
}

Tfcekmkart *senmkartAc(core::Session &session, const PortfolioItemOpening &opening)
{
    return openItemCard<Tfsenmkart>(session, PortfolioFamily::Note, opening);
}

} // namespace vexa::treasury
