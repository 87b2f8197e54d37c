#include "platform/ui/WindowConventions.h"

#include "platform/ui/Accessibility.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Palette.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QWindow>

namespace look {
namespace {

// Marks the windows that carry the look, so the focus frame stays out of other windows (message
// boxes, file choosers).
constexpr char LookProperty[] = "veltranoLook";

bool isPlainButton(const QWidget *w)
{
    return qobject_cast<const QPushButton *>(w) || qobject_cast<const QToolButton *>(w);
}

// The frame drawn around a button that has the focus from the keyboard. It stands beside the
// button, 3 pixels larger on every side, so even an 11-pixel button shows it in full.
class FocusFrame : public QWidget
{
public:
    static constexpr int Margin = 3;

    explicit FocusFrame(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("FocusFrame"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(AccentBlue, 2));
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 3, 3);
    }
};

// Shows the focus frame while the keyboard is in use: a key press shows it around the focused
// button, a mouse press hides it until the next key, as the desktop does with its focus cues.
class KeyboardFocusCues : public QObject
{
public:
    static void install()
    {
        static QPointer<KeyboardFocusCues> cues;
        if (!cues && qApp)
            cues = new KeyboardFocusCues(qApp);
    }

private:
    explicit KeyboardFocusCues(QApplication *app)
        : QObject(app)
    {
        app->installEventFilter(this);
        connect(app, &QApplication::focusChanged, this, [this] { update(); });
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (!m_keyboard) {
                m_keyboard = true;
                update();
            }
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (m_keyboard) {
                m_keyboard = false;
                update();
            }
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Hide:
        case QEvent::Show:
            if (watched == m_target)
                update();
            break;
        default:
            break;
        }
        return false;
    }

    void update()
    {
        QWidget *focus = QApplication::focusWidget();
        const bool show = m_keyboard && focus && isPlainButton(focus) && focus->isVisible() && focus->parentWidget()
            && focus->window()->property(LookProperty).toBool();
        m_target = show ? focus : nullptr;
        if (!show) {
            if (m_frame)
                m_frame->hide();
            return;
        }
        QWidget *host = focus->parentWidget();
        if (!m_frame)
            m_frame = new FocusFrame(host);
        else if (m_frame->parentWidget() != host)
            m_frame->setParent(host);
        m_frame->setGeometry(focus->geometry().adjusted(
            -FocusFrame::Margin, -FocusFrame::Margin, FocusFrame::Margin, FocusFrame::Margin));
        m_frame->raise();
        m_frame->show();
    }

    bool m_keyboard = false;
    QPointer<QWidget> m_target;
    QPointer<FocusFrame> m_frame;
};

// The margins of the window frames of this run: a window's own once the window system told
// them, else those of any window shown before.
QMargins frameMarginsFor(const QWidget *window)
{
    static QMargins known;
    const auto measured = [](const QWidget *w) {
        const QWindow *handle = w->windowHandle();
        return handle ? handle->frameMargins() : QMargins();
    };
    if (const QMargins own = measured(window); !own.isNull())
        return known = own;
    if (known.isNull()) {
        for (const QWidget *w : QApplication::topLevelWidgets()) {
            if (w->isVisible()) {
                if (const QMargins m = measured(w); !m.isNull())
                    return known = m;
            }
        }
    }
    return known;
}

// The keyboard conventions and the centring of one window.
class WindowConventions : public QObject
{
public:
    explicit WindowConventions(QWidget *window)
        : QObject(window)
        , m_window(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window)
            return false;
        if (event->type() == QEvent::Show && !event->spontaneous()) {
            centreOnScreen(m_window);
        } else if (event->type() == QEvent::KeyPress) {
            // A button that lets Enter pass (a tool button, a push button outside a dialog)
            // is pressed by it, as by Space: Enter never reaches the default button past it.
            const auto *key = static_cast<QKeyEvent *>(event);
            const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            QWidget *focus = QApplication::focusWidget();
            if (enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && focus
                && focus->window() == m_window && isPlainButton(focus) && focus->isEnabled()) {
                static_cast<QAbstractButton *>(focus)->click();
                return true;
            }
        }
        return false;
    }

private:
    QWidget *m_window;
};

} // namespace

void applyWindowLook(QWidget *window)
{
    installAccessibility();
    QPalette pal = window->palette();
    // The fixed background takes fixed text: the labels, check boxes and group captions on it
    // stay dark under a dark desktop palette. Controls with a background of the desktop's
    // (edit boxes, lists, drop-downs) keep the desktop's text colours.
    setFixedColours(pal, QPalette::Window, QPalette::WindowText);
    pal.setColor(QPalette::Link, LinkBlue);
    pal.setColor(QPalette::LinkVisited, LinkBlue);
    window->setPalette(pal);
    window->setAutoFillBackground(true);
    window->setFont(windowFont());
    window->setProperty(LookProperty, true);
    if (qApp && QApplication::windowIcon().isNull())
        QApplication::setWindowIcon(productIcon());
    new WindowConventions(window);
    KeyboardFocusCues::install();
}

void setFixedDialogFlags(QWidget *dialog)
{
    dialog->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowCloseButtonHint);
}

void centreOnScreen(QWidget *window)
{
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    const QMargins margins = frameMarginsFor(window);
    QRect frame(QPoint(), window->size().grownBy(margins));
    frame.moveCenter(screen->availableGeometry().center());
    // The client area's place, which means the same before and after the window has a frame.
    window->setGeometry(QRect(frame.topLeft() + QPoint(margins.left(), margins.top()), window->size()));
}

bool canTakeFocus(const QWidget *widget)
{
    return widget->isEnabled() && widget->isVisible() && (widget->focusPolicy() & Qt::TabFocus);
}

} // namespace look
