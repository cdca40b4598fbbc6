/*
 * Gives a data-bound edit a lookup button with its glyph, the lookup behind it and its exit and
 * key handling. Button requests end in clickButton, which runs the handler a form has set,
 * typically btnclick; that one opens the lookup list or the colour dialog and writes the choice
 * through the edit's link. Values shown by the link come back through showValue, which turns a
 * colour field into a swatch. The glyph setters share m_glyph and m_numGlyphs and finish in
 * applyGlyph, which cuts the image into the button's icon.
 */
#include "framework/lookups/tqvldbcomedit5.h"

#include "framework/forms/windowhost.h"
#include "framework/lookups/listedensec.h"
#include "framework/lookups/lookupexitcheck.h"
#include "framework/lookups/u4color.h"
#include "framework/widgets/controlevent.h"
#include "framework/widgets/editbutton.h"
#include "framework/widgets/editorcolors.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QIcon>
#include <QTimer>

namespace vexa::framework {

namespace {

using Kind = TQVLDBComEdit5::TButtonGlyphKind;

/// The resource image of a built-in glyph; empty for gkCustom.
QString glyphResource(Kind kind)
{
    switch (kind) {
    case Kind::gkSearch: return QStringLiteral("lupadbce");
    case Kind::gkSave: return QStringLiteral("disketadbce");
    case Kind::gkFile: return QStringLiteral("filedbce");
    case Kind::gkAdd: return QStringLiteral("plusdbce");
    case Kind::gkRemove: return QStringLiteral("minusdbce");
    case Kind::gkHome: return QStringLiteral("homedbce");
    case Kind::gkOpen: return QStringLiteral("opendbce");
    case Kind::gkCheck: return QStringLiteral("checkdbce");
    case Kind::gkEllipsis: return QStringLiteral("eladbce");
    case Kind::gkMail: return QStringLiteral("maildbce");
    case Kind::gkTime: return QStringLiteral("satdbce");
    case Kind::gkDate: return QStringLiteral("datedbce");
    case Kind::gkCustom: return QString();
    case Kind::gkHelp: return QStringLiteral("helpdbce");
    case Kind::gkSilly: return QStringLiteral("glupdbce");
    case Kind::gkCancel: return QStringLiteral("deldbce");
    }
    // Reached only by a value outside the enumeration, since each enumerator returns above.
    return QString();
}

} // namespace

TQVLDBComEdit5::TQVLDBComEdit5(core::Session &session, QWidget *parent)
    : DbLookupEdit(parent)
    , m_session(session)
{
    // The handler is looked up at the time of the click, so a form may set or replace it after
    // construction.
    connect(this, &DbLookupEdit::lookupRequested, this, &TQVLDBComEdit5::clickButton);
}

TQVLDBComEdit5::~TQVLDBComEdit5() = default;

void TQVLDBComEdit5::setButtonGlyphKind(TButtonGlyphKind kind)
{
    // Setting the current kind again changes neither the image nor its cell count.
    if (kind == m_glyphKind)
        return;
    m_glyphKind = kind;
    m_numGlyphs = 1;
    const QString resource = glyphResource(kind);
    // gkSearch, for example, loads ":/glyphs/lupadbce.xpm". gkCustom has no resource, so the
    // present image stays and is now taken as a single cell.
    if (!resource.isEmpty())
        m_glyph = QPixmap(QLatin1String(":/glyphs/") + resource + QLatin1String(".xpm"));
    applyGlyph();
}

TQVLDBComEdit5::TButtonLayout TQVLDBComEdit5::ButtonLayout() const
{
    // The layout has no field of its own; it is read back from the button's direction, since a
    // right-to-left button draws its icon on the right.
    return button()->layoutDirection() == Qt::RightToLeft ? TButtonLayout::boGlyphRight : TButtonLayout::boGlyphLeft;
}

void TQVLDBComEdit5::setButtonLayout(TButtonLayout layout)
{
    button()->setLayoutDirection(layout == TButtonLayout::boGlyphRight ? Qt::RightToLeft : Qt::LeftToRight);
}

bool TQVLDBComEdit5::ButtonFlat() const { return button()->autoRaise(); }
void TQVLDBComEdit5::setButtonFlat(bool flat) { button()->setAutoRaise(flat); }
QString TQVLDBComEdit5::ButtonHint() const { return button()->toolTip(); }
void TQVLDBComEdit5::setButtonHint(const QString &hint) { button()->setToolTip(hint); }

void TQVLDBComEdit5::setButtonCursor(TButtonCursor cursor)
{
    m_cursor = cursor;
    button()->setCursor(cursor == TButtonCursor::cuHandPoint ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TQVLDBComEdit5::setButtonGlyph(const QPixmap &glyph)
{
    m_glyph = glyph;
    m_glyphKind = TButtonGlyphKind::gkCustom;
    // The null test comes first because an empty pixmap has height 0, which the remainder below
    // would divide by. A 26 × 13 image gives 2 cells and a 52 × 13 one gives 4, while 20 × 13
    // leaves the count unchanged.
    if (glyph.isNull() || glyph.width() < glyph.height())
        m_numGlyphs = 1;
    else if (glyph.width() % glyph.height() == 0)
        m_numGlyphs = std::min(glyph.width() / glyph.height(), 4);
    applyGlyph();
}

int TQVLDBComEdit5::ButtonWidth() const { return button()->buttonWidth(); }
void TQVLDBComEdit5::setButtonWidth(int width) { button()->setButtonWidth(width); }

void TQVLDBComEdit5::setButtonNumGlyphs(int cells)
{
    // The lower bound matters most: applyGlyph divides the width by this count, so 0 becomes 1. A
    // count of 7 becomes 4.
    m_numGlyphs = std::clamp(cells, 1, 4);
    applyGlyph();
}

QString TQVLDBComEdit5::ButtonCaption() const { return button()->text(); }
void TQVLDBComEdit5::setButtonCaption(const QString &caption) { button()->setText(caption); }

void TQVLDBComEdit5::applyGlyph()
{
    QIcon icon;
    if (!m_glyph.isNull()) {
        // A 52 pixel wide image with 4 cells gives 13 pixels per cell, so cell 2 starts at x = 26.
        const int width = m_glyph.width() / m_numGlyphs;
        const auto cell = [&](int i) { return m_glyph.copy(i * width, 0, width, m_glyph.height()); };
        icon.addPixmap(cell(0), QIcon::Normal, QIcon::Off);
        if (m_numGlyphs > 1)
            icon.addPixmap(cell(1), QIcon::Disabled);
        if (m_numGlyphs > 2)
            icon.addPixmap(cell(2), QIcon::Active);
        if (m_numGlyphs > 3)
            icon.addPixmap(cell(3), QIcon::Normal, QIcon::On);
        button()->setIconSize(QSize(width, m_glyph.height()));
    }
    // Without an image the icon is empty, which clears the one shown before.
    button()->setIcon(icon);
}

void TQVLDBComEdit5::clickButton()
{
    if (m_onClickButton)
        runControlEvent(m_onClickButton);
}

void TQVLDBComEdit5::btnclick()
{
    setFocus();
    if (!m_settings.isColourField()) {
        const LookupResult chosen = ListedenSec(m_session, m_settings.request(link().dataset(), text()));
        // Joining without a separator tells whether the row holds any text at all: two empty
        // values joined by ";" would give ";" and look like a choice. A cancelled or blank choice
        // leaves the field as it was.
        if (chosen && !chosen->join(QString()).isEmpty())
            link().write(chosen->join(QLatin1Char(';')));
        return;
    }
    bool number = false;
    // The text "255" starts the dialog on red, since red is the low byte of a Windows colour.
    const int start = text().trimmed().toInt(&number);
    const WindowsColor colour = u4color(m_session, number ? WindowsColor(start) : 0, this);
    link().write(QString::number(colour));
    showAsSwatch();
}

// The comparison before setColors ends the loop through showValue: the second pass finds the
// colours already set and stops.
void TQVLDBComEdit5::showAsSwatch()
{
    bool number = false;
    // "16.711.680" is read as 16711680, which is full blue, the third byte.
    const qint64 value = text().remove(QLatin1Char('.')).trimmed().toLongLong(&number);
    const QColor c = toQColor(WindowsColor(value));
    // A text that is no colour number shows as an ordinary edit.
    const EditorColors colours = number ? EditorColors{c, c, c, c} : EditorColors::fromSession(m_session);
    // New colours show the value again, which comes back here.
    if (link().colors() != colours)
        link().setColors(colours);
}

void TQVLDBComEdit5::showValue(const QVariant &value)
{
    // The base class must put the new value into the edit first, because showAsSwatch reads the
    // colour from the text.
    DbLookupEdit::showValue(value);
    if (m_settings.isColourField())
        showAsSwatch();
}

void TQVLDBComEdit5::OnExitXX()
{
    const platform::Dataset *record = link().dataset();
    const platform::Field *field = link().field();
    // The order of the tests matters: the record is only touched once a field is known to exist.
    // With no open, filled record the check gets a null record and an empty text.
    const bool hasRecord = field && record->isActive() && !record->isEmpty();
    const LookupExit exit = lookupExitCheck(m_session, m_settings, hasRecord ? record : nullptr,
                                            hasRecord ? field->asString() : QString(), formOf(parentWidget()));
    // Put off until control returns to the event loop, because this handler runs while the focus
    // is still moving. The edit as context drops the call if it is destroyed first.
    if (exit == LookupExit::Incomplete)
        QTimer::singleShot(0, this, [this] { setFocus(); });
}

bool TQVLDBComEdit5::OnKeyDownXX(int key)
{
    if (key != Qt::Key_F6)
        return false;
    // With the button hidden nothing runs, but the key still counts as handled and does not reach
    // the base class.
    if (lookupAction()->isVisible())
        lookupAction()->trigger();
    return true;
}

void TQVLDBComEdit5::keyPressEvent(QKeyEvent *event)
{
    if (!OnKeyDownXX(event->key()))
        DbLookupEdit::keyPressEvent(event);
}

void TQVLDBComEdit5::focusOutEvent(QFocusEvent *event)
{
    DbLookupEdit::focusOutEvent(event); // stores what was typed
    // An opening popup or a switch to another window takes the focus only for a time, so neither
    // counts as leaving the edit.
    if (!m_onExit || event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    // Only a move to another control of the edit's own form is an exit.
    QWidget *next = QApplication::focusWidget();
    // Qt has already recorded the new focus widget when this event arrives; it is null when no
    // widget of the program has the focus.
    if (next && formOf(next) == formOf(this))
        runControlEvent(m_onExit);
}

} // namespace vexa::framework
