#pragma once

#include "framework/lookups/lookupsettings.h"
#include "framework/widgets/dblookupedit.h"

#include <QPixmap>
#include <functional>

namespace vexa::core {
class Session;
}

namespace vexa::framework {

/// The lookup edit of a code field: a data-aware edit with a button at its
/// right end (DbLookupEdit), the lookup settings of the field and the three
/// standard handlers a form binds: btnclick (the lookup list, or the colour
/// dialog of an "XCOLOR" field) to OnClickButton, OnExitXX (the code check,
/// lookupExitCheck) to the exit, OnKeyDownXX to the keys. The button and F6
/// run the OnClickButton handler, when one is set; F6 is the edit's own key
/// and needs no binding. Every handler runs through runControlEvent.
class TQVLDBComEdit5 : public DbLookupEdit, public LookupSettingsAccess
{
    Q_OBJECT
    Q_PROPERTY(QString XlTable READ XlTable WRITE setXlTable)
    Q_PROPERTY(QString XlFilter READ XlFilter WRITE setXlFilter)
    Q_PROPERTY(QString XlOrder READ XlOrder WRITE setXlOrder)
    Q_PROPERTY(QString XlKey READ XlKey WRITE setXlKey)
    Q_PROPERTY(TButtonGlyphKind ButtonGlyphKind READ ButtonGlyphKind WRITE setButtonGlyphKind)
    Q_PROPERTY(TButtonLayout ButtonLayout READ ButtonLayout WRITE setButtonLayout)
    Q_PROPERTY(bool ButtonFlat READ ButtonFlat WRITE setButtonFlat)
    Q_PROPERTY(QString ButtonHint READ ButtonHint WRITE setButtonHint)
    Q_PROPERTY(TButtonCursor ButtonCursor READ ButtonCursor WRITE setButtonCursor)
    Q_PROPERTY(QPixmap ButtonGlyph READ ButtonGlyph WRITE setButtonGlyph)
    Q_PROPERTY(int ButtonWidth READ ButtonWidth WRITE setButtonWidth)
    Q_PROPERTY(int ButtonNumGlyphs READ ButtonNumGlyphs WRITE setButtonNumGlyphs)
    Q_PROPERTY(QString ButtonCaption READ ButtonCaption WRITE setButtonCaption)

public:
    /// The built-in glyphs; each but gkCustom is a 13 × 13 image of the
    /// program's resources (lupadbce, disketadbce, …).
    enum class TButtonGlyphKind {
        gkSearch, gkSave, gkFile, gkAdd, gkRemove, gkHome, gkOpen, gkCheck,
        gkEllipsis, gkMail, gkTime, gkDate, gkCustom, gkHelp, gkSilly, gkCancel,
    };
    Q_ENUM(TButtonGlyphKind)
    enum class TButtonLayout { boGlyphLeft, boGlyphRight };
    Q_ENUM(TButtonLayout)
    enum class TButtonCursor { cuHandPoint, cuArrow };
    Q_ENUM(TButtonCursor)

    using Handler = std::function<void()>;

    explicit TQVLDBComEdit5(core::Session &session, QWidget *parent = nullptr);
    ~TQVLDBComEdit5() override;

    TButtonGlyphKind ButtonGlyphKind() const { return m_glyphKind; }
    /// A new kind loads its image as one glyph cell (gkCustom loads nothing).
    void setButtonGlyphKind(TButtonGlyphKind kind);
    TButtonLayout ButtonLayout() const;
    void setButtonLayout(TButtonLayout layout);
    bool ButtonFlat() const;
    void setButtonFlat(bool flat);
    QString ButtonHint() const;
    void setButtonHint(const QString &hint);
    TButtonCursor ButtonCursor() const { return m_cursor; }
    void setButtonCursor(TButtonCursor cursor);
    QPixmap ButtonGlyph() const { return m_glyph; }
    /// The glyph's cells: one for an image narrower than high or an empty
    /// one, width ÷ height for a width that is a whole multiple of the
    /// height, else as they were. The kind becomes gkCustom.
    void setButtonGlyph(const QPixmap &glyph);
    int ButtonWidth() const;
    void setButtonWidth(int width);
    /// The glyph cells side by side in the image: normal, disabled, pressed,
    /// down; 1 to 4 (more are taken as 4).
    int ButtonNumGlyphs() const { return m_numGlyphs; }
    void setButtonNumGlyphs(int cells);
    QString ButtonCaption() const;
    void setButtonCaption(const QString &caption);

    /// The button's (and F6's) handler; none: they do nothing.
    const Handler &OnClickButton() const { return m_onClickButton; }
    void setOnClickButton(Handler handler) { m_onClickButton = std::move(handler); }
    /// Runs when the focus leaves the edit for another control of its
    /// window, after what was typed is stored.
    const Handler &OnExit() const { return m_onExit; }
    void setOnExit(Handler handler) { m_onExit = std::move(handler); }

    /// The standard button handler: the lookup list of the settings on the
    /// edit's record, searching the edit's text, whose choice (the values
    /// joined by ";") is stored in the field. A colour field opens the
    /// colour dialog on the colour its text names (black for no number),
    /// stores the chosen colour's number (a cancelled dialog stores the
    /// start colour) and shows the edit in that colour.
    void btnclick();
    /// A colour field as a swatch: the number its text names (every "."
    /// removed) is its background and its text colour; a text that is no
    /// number shows the edit in the session's colours. A colour field shows
    /// itself so whenever it shows its field's value.
    void showAsSwatch();
    /// The standard exit handler: lookupExitCheck on the edit's record and
    /// the field's text, the nearest form holding the edit as the sender;
    /// the edit takes the focus back when the record lacks what a new
    /// record needs.
    void OnExitXX();
    /// The standard key handler: F6 presses the button (while it shows);
    /// true when the key was F6.
    bool OnKeyDownXX(int key);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void showValue(const QVariant &value) override;

private:
    void clickButton();
    void applyGlyph();

    core::Session &m_session;
    TButtonGlyphKind m_glyphKind = TButtonGlyphKind::gkCustom;
    TButtonCursor m_cursor = TButtonCursor::cuArrow;
    QPixmap m_glyph;
    int m_numGlyphs = 1;
    Handler m_onClickButton;
    Handler m_onExit;
};

} // namespace vexa::framework
