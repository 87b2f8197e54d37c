#include "platform/ui/CollapsibleGroup.h"

#include "platform/ui/Fonts.h"
#include "platform/ui/Palette.h"
#include "platform/ui/PictureButtons.h"
#include "platform/ui/UserActions.h"

#include <QToolButton>

namespace look {
namespace {

// The caption stands in the frame's top line, as the 26-pixel collapsed height expects; what
// stands on the group's fixed background keeps its text colour and font under the sheet.
QString groupRules()
{
    return QStringLiteral("QGroupBox { border: 1px solid %1; border-radius: 2px; margin-top: 6px; }"
                          "QGroupBox::title { subcontrol-origin: margin; left: 8px; }")
               .arg(rgb(GroupFrame))
        + inkRules(QStringLiteral("QGroupBox, QLabel, QCheckBox")) + windowFontRules();
}

} // namespace

CollapsibleGroup::CollapsibleGroup(
    QWidget *parent, const char *name, const char *collapseName, const char *expandName, QRect buttonRect)
    : QGroupBox(parent)
{
    setObjectName(QString::fromLatin1(name));
    static const QString rules = groupRules();
    setStyleSheet(rules);
    m_collapse = makeIconButton(this, collapseName, buttonRect, Icon::Collapse);
    m_expand = makeIconButton(this, expandName, buttonRect, Icon::Expand);
    m_expand->hide();
    onClicked(m_collapse, this, [this] { collapse(); });
    onClicked(m_expand, this, [this] { expand(); });
}

void CollapsibleGroup::setContent(std::vector<QWidget *> content, int expandedHeight)
{
    m_content = std::move(content);
    m_expandedHeight = expandedHeight;
}

void CollapsibleGroup::setButtonTexts(const QString &collapse, const QString &expand)
{
    m_collapse->setToolTip(collapse);
    m_collapse->setAccessibleName(collapse);
    m_expand->setToolTip(expand);
    m_expand->setAccessibleName(expand);
}

void CollapsibleGroup::collapse()
{
    fold(false);
}

void CollapsibleGroup::expand()
{
    fold(true);
}

void CollapsibleGroup::fold(bool expanded)
{
    QToolButton *shown = expanded ? m_collapse : m_expand;
    QToolButton *hidden = expanded ? m_expand : m_collapse;
    const bool hadFocus = hidden->hasFocus();
    resize(width(), expanded ? m_expandedHeight : CollapsedHeight);
    // Collapsed, the first row would show through the caption line. The rows below are
    // clipped anyway; hiding them too keeps Tab from landing on a box nobody can see.
    for (QWidget *w : m_content)
        w->setVisible(expanded);
    shown->show();
    hidden->hide();
    if (hadFocus)
        shown->setFocus(Qt::OtherFocusReason);
    m_expanded = expanded;
    emit foldChanged();
}

} // namespace look
