#include "platform/ui/LinkLabel.h"

#include "platform/GuardedConnect.h"
#include "platform/ui/DialogParts.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace look {
namespace {

constexpr Qt::TextInteractionFlags LinkInteraction = Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard;

} // namespace

LinkLabel::LinkLabel(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    // QLabel opens a link only when the press and the release are both on it.
    connect(this, &QLabel::linkActivated, this, &LinkLabel::activated);
}

void LinkLabel::setMode(Mode mode)
{
    m_mode = mode;
    // A rich-text label lays its text out only once it is shown. A link set on a label hidden
    // on purpose keeps the same text as plain text until its show and takes no part in the
    // keyboard, which needs no text document (nor the document's own font): the main window's
    // update notice stays hidden in most runs.
    m_waiting = mode == Mode::Link && isHidden();
    const bool link = mode == Mode::Link && !m_waiting;
    setTextInteractionFlags(link ? LinkInteraction : Qt::NoTextInteraction);
    setTextFormat(link ? Qt::RichText : Qt::PlainText);
    setCursor(mode == Mode::Plain ? Qt::ArrowCursor : Qt::PointingHandCursor);
    if (mode == Mode::Clickable)
        setFocusPolicy(Qt::NoFocus);
}

QString LinkLabel::fitted(const QString &text)
{
    // A label made with no width grows to its text; one given its room keeps to it.
    const int room = contentsRect().width();
    const QString shown = room > 0 ? elide(text, fontMetrics(), room) : text;
    setToolTip(shown == text ? QString() : text);
    // The fit check measures the whole text, not what is shown of it.
    setProperty(WholeTextProperty, text);
    return shown;
}

void LinkLabel::setLink(const QString &url, const QString &text)
{
    setMode(Mode::Link);
    setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(url.toHtmlEscaped(), fitted(text).toHtmlEscaped()));
    // What a screen reader says is the whole text, never the link's markup (which a link set
    // while hidden still holds as plain text).
    setAccessibleName(text);
}

void LinkLabel::setPlainText(const QString &text)
{
    setMode(Mode::Plain);
    const QString shown = fitted(text);
    setText(shown);
    // A label's name is its text; a cut one is named by the whole text.
    setAccessibleName(shown == text ? QString() : text);
}

void LinkLabel::setClickableText(const QString &text)
{
    setMode(Mode::Clickable);
    setText(text);
    setAccessibleName(QString());
    setProperty(WholeTextProperty, QVariant());
}

void LinkLabel::setClickablePicture(const QPixmap &picture)
{
    setMode(Mode::Clickable);
    setPixmap(picture);
}

void LinkLabel::showEvent(QShowEvent *event)
{
    if (m_waiting) {
        m_waiting = false;
        setTextFormat(Qt::RichText);
        setTextInteractionFlags(LinkInteraction);
    }
    QLabel::showEvent(event);
}

void LinkLabel::keyPressEvent(QKeyEvent *event)
{
    // The label holds one link: Enter or Space on the label opens it, whether or not the
    // label has moved its own focus onto the link yet.
    const int key = event->key();
    if (m_mode == Mode::Link && !m_waiting && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier
        && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        event->accept();
        emit activated();
        return;
    }
    QLabel::keyPressEvent(event);
}

void LinkLabel::mousePressEvent(QMouseEvent *event)
{
    if (m_mode == Mode::Clickable && event->button() == Qt::LeftButton) {
        m_pressedInside = true;
        event->accept();
        return;
    }
    QLabel::mousePressEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_mode == Mode::Clickable && event->button() == Qt::LeftButton) {
        const bool inside = m_pressedInside && rect().contains(event->position().toPoint());
        m_pressedInside = false;
        event->accept();
        if (inside)
            emit activated();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

LinkLabel *makeLinkLabel(QWidget *parent, const char *name, QRect geometry, std::function<void()> onClick)
{
    auto *label = new LinkLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    platform::connectGuarded(label, &LinkLabel::activated, label, std::move(onClick));
    return label;
}

} // namespace look
