/*
 * Makes four line edits and three dot labels as children of the host and steers the "." key
 * between them. An event filter on the boxes sees each key press first; a dot moves the focus to
 * the following box, or from the last box to the first one of the linked edit.
 */
#include "platform/ui/Ipv4Edit.h"

#include "platform/ui/Accessibility.h"
#include "platform/ui/WindowConventions.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace look {

// The host owns this object, the boxes and the dots alike, so nothing is deleted here. The boxes
// are made in octet order, which is also their default tab order.
Ipv4Edit::Ipv4Edit(QWidget *host, const Layout &layout, LastDot lastDot)
    : QObject(host)
    , m_lastDot(lastDot)
{
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        auto *box = new QLineEdit(host);
        box->setObjectName(QString::fromLatin1(layout.boxNames[i]));
        box->setGeometry(QRect(QPoint(layout.boxLefts[i], layout.top), layout.boxSize));
        box->installEventFilter(this);
        m_boxes[i] = box;
    }
    // The dots only draw: the boxes' names carry the octet numbers.
    for (std::size_t i = 0; i < m_dots.size(); ++i) {
        auto *dot = new DecorativeLabel(QStringLiteral("."), host);
        dot->setObjectName(QString::fromLatin1(layout.dotNames[i]));
        dot->setTextFormat(Qt::PlainText);
        dot->move(layout.dotLefts[i], layout.dotTop);
        dot->adjustSize();
        m_dots[i] = dot;
    }
}

void Ipv4Edit::setCaption(const QString &caption)
{
    for (std::size_t i = 0; i < m_boxes.size(); ++i)
        m_boxes[i]->setAccessibleName(caption + u' ' + QString::number(i + 1));
}

std::array<QString, 4> Ipv4Edit::octets() const
{
    return {m_boxes[0]->text(), m_boxes[1]->text(), m_boxes[2]->text(), m_boxes[3]->text()};
}

void Ipv4Edit::setOctets(const std::array<QString, 4> &octets)
{
    for (std::size_t i = 0; i < m_boxes.size(); ++i)
        m_boxes[i]->setText(octets[i]);
}

void Ipv4Edit::setVisible(bool visible)
{
    for (QLineEdit *box : m_boxes)
        box->setVisible(visible);
    for (QLabel *dot : m_dots)
        dot->setVisible(visible);
}

void Ipv4Edit::showRefused(QLineEdit *box)
{
    if (!canTakeFocus(box))
        return;
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
}

bool Ipv4Edit::eventFilter(QObject *watched, QEvent *event)
{
    // The typed text is compared, not the key code, so a number pad key that types a dot counts
    // too.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->text() == u".")
        return dotKey(static_cast<QLineEdit *>(watched));
    return false;
}

// box must be one of the four, or std::next would step past the end; the filter is installed on
// those boxes only.
bool Ipv4Edit::dotKey(const QLineEdit *box)
{
    const auto it = std::find(m_boxes.begin(), m_boxes.end(), box);
    QLineEdit *next = nullptr;
    // With no next edit, Typed lets the key through, while Swallowed goes on without a target and
    // still returns true.
    if (std::next(it) != m_boxes.end())
        next = *std::next(it);
    else if (m_next)
        next = m_next->box(0);
    else if (m_lastDot == LastDot::Typed)
        return false;
    if (next && canTakeFocus(next)) {
        next->setFocus(Qt::TabFocusReason);
        // Ready to be typed over, as after Tab.
        next->selectAll();
    }
    return true;
}

} // namespace look
