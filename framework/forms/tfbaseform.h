#pragma once

#include <QWidget>

namespace vexa::core {
class Session;
}

namespace vexa::framework {

/// Gives a form the session's content colour (`IcerikRengi`) as its
/// background.
void paintInContentColour(const core::Session &session, QWidget &form);

/// The root of the base forms of the single-table, card and master/detail
/// kinds: every form of the branch shows in the session's content colour.
/// A derived form that handles showing re-declares FormShow and calls this
/// one first.
class TfBaseForm : public QWidget
{
public:
    explicit TfBaseForm(core::Session &session, QWidget *parent = nullptr);

    core::Session &session() const { return m_session; }

    virtual void FormShow();

protected:
    void showEvent(QShowEvent *event) override;

private:
    core::Session &m_session;
};

} // namespace vexa::framework
