/*
 * Gives windows and controls a fixed appearance and shared keyboard behaviour. applyWindowLook
 * sets palette, font and a marker property, then attaches a filter that centres the window on show
 * and lets Enter press the focused button. One application-wide filter frames that button while
 * the keyboard is in use, in marked windows only. The make functions build buttons, labels,
 * headers and bars from the same colours and fonts, and click callbacks run through runGuarded.
 * The fitted-text setters shorten a caption to its room and keep the whole text as tool tip and
 * accessible name.
 */
#include "platform/ui/Look.h"

#include "platform/Guard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QWindow>
#include <QtMath>

#include <algorithm>

namespace look {
namespace {

// Writes a colour as style sheets read it, without its alpha: QColor(0, 110, 170) gives
// rgb(0,110,170).
QString rgb(const QColor &c)
{
    return QStringLiteral("rgb(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

// Sized in pixels, not points, so the text keeps its proportion to the fixed pixel geometry of the
// controls whatever the desktop's font resolution.
QFont verdana(int pixelSize, bool bold = false)
{
    QFont f(QStringLiteral("Verdana"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

// Coordinates are in a 32 by 32 space that icon() scales beforehand. Cases change pen and brush
// without restoring them, so a painter should serve one picture only.
void drawIcon(QPainter &p, Icon which)
{
    const QColor ink(51, 51, 51);
    const QColor accent(0, 110, 170);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(ink, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (which) {
    case Icon::New: {
        QPainterPath sheet;
        sheet.moveTo(8, 4);
        sheet.lineTo(19, 4);
        sheet.lineTo(25, 10);
        sheet.lineTo(25, 28);
        sheet.lineTo(8, 28);
        sheet.closeSubpath();
        p.setBrush(Qt::white);
        p.drawPath(sheet);
        p.setPen(QPen(accent, 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(16.5, 13), QPointF(16.5, 23));
        p.drawLine(QPointF(11.5, 18), QPointF(21.5, 18));
        break;
    }
    case Icon::Open: {
        p.setBrush(QColor(250, 215, 120));
        QPainterPath folder;
        folder.moveTo(4, 9);
        folder.lineTo(12, 9);
        folder.lineTo(14, 12);
        folder.lineTo(28, 12);
        folder.lineTo(28, 26);
        folder.lineTo(4, 26);
        folder.closeSubpath();
        p.drawPath(folder);
        break;
    }
    case Icon::Communication:
        p.setBrush(QColor(210, 230, 245));
        p.drawRect(QRectF(11, 4, 10, 7));
        p.drawRect(QRectF(3, 21, 10, 7));
        p.drawRect(QRectF(19, 21, 10, 7));
        p.drawLine(QPointF(16, 11), QPointF(16, 16));
        p.drawLine(QPointF(8, 16), QPointF(24, 16));
        p.drawLine(QPointF(8, 16), QPointF(8, 21));
        p.drawLine(QPointF(24, 16), QPointF(24, 21));
        break;
    case Icon::Dmx:
        for (int i = 0; i < 3; ++i) {
            const qreal x = 8 + i * 8;
            p.drawLine(QPointF(x, 5), QPointF(x, 27));
            // Gives 9, 16 and 23 for the three sliders, so the knobs stand at different heights.
            const qreal knob = 9 + ((i * 7) % 15);
            p.setBrush(accent);
            p.drawRect(QRectF(x - 3, knob, 6, 5));
            p.setBrush(Qt::NoBrush);
        }
        break;
    case Icon::UpdateDevice:
        p.setBrush(QColor(200, 200, 190));
        p.drawRect(QRectF(5, 18, 22, 10));
        p.setPen(QPen(accent, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(16, 3), QPointF(16, 14));
        p.drawLine(QPointF(11, 9), QPointF(16, 14));
        p.drawLine(QPointF(21, 9), QPointF(16, 14));
        break;
    case Icon::Info:
        p.setBrush(QColor(210, 230, 245));
        p.drawEllipse(QRectF(4, 4, 24, 24));
        p.setPen(QPen(accent, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawPoint(QPointF(16, 10));
        p.drawLine(QPointF(16, 15), QPointF(16, 23));
        break;
    case Icon::Options: {
        // Teeth first, then the body over their inner ends: stroking the merged outline of
        // the whole gear cost more than every other icon of the main window together.
        p.setBrush(QColor(220, 220, 210));
        for (int i = 0; i < 8; ++i) {
            // Each tooth starts as the same upright rectangle above the origin; rotation must come
            // before the move to (16, 16), hence translate is called first.
            QTransform t;
            t.translate(16, 16);
            t.rotate(i * 45);
            p.drawPolygon(t.map(QPolygonF(QRectF(-2.5, -13, 5, 6))));
        }
        p.drawEllipse(QPointF(16, 16), 9, 9);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(16, 16), 3.5, 3.5);
        break;
    }
    case Icon::Close:
        p.setPen(QPen(QColor(190, 40, 40), 3.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8, 8), QPointF(24, 24));
        p.drawLine(QPointF(24, 8), QPointF(8, 24));
        break;
    case Icon::Ok:
        p.setPen(QPen(QColor(0, 140, 60), 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(7, 17), QPointF(13, 23), QPointF(25, 9)}));
        break;
    case Icon::Cancel:
        p.setPen(QPen(QColor(190, 40, 40), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(9, 9), QPointF(23, 23));
        p.drawLine(QPointF(23, 9), QPointF(9, 23));
        break;
    case Icon::Collapse:
        p.drawLine(QPointF(8, 16), QPointF(24, 16));
        break;
    case Icon::Expand:
        p.drawLine(QPointF(8, 16), QPointF(24, 16));
        p.drawLine(QPointF(16, 8), QPointF(16, 24));
        break;
    case Icon::Previous:
    case Icon::Next: {
        p.setPen(QPen(accent, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // Only the x values depend on the direction; 13 and 19, like 22 and 10, lie equally far
        // from the middle at 16.
        const qreal tip = which == Icon::Next ? 22 : 10;
        const qreal back = which == Icon::Next ? 13 : 19;
        p.drawPolyline(QPolygonF({QPointF(back, 7), QPointF(tip, 16), QPointF(back, 25)}));
        break;
    }
    case Icon::Web:
        p.setBrush(QColor(210, 230, 245));
        p.drawEllipse(QRectF(4, 4, 24, 24));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(10.5, 4, 11, 24));
        p.drawLine(QPointF(4, 16), QPointF(28, 16));
        p.drawLine(QPointF(16, 4), QPointF(16, 28));
        break;
    }
}

// A link label lays its rich text out only once it is shown. Until then it keeps the same text
// as plain text and takes no part in the keyboard, which needs no text document (nor the
// document's own font): the main window's update notice stays hidden in most runs.
class LinkLabel : public QLabel
{
public:
    static constexpr Qt::TextInteractionFlags Interaction = Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard;

    explicit LinkLabel(QWidget *parent)
        : QLabel(parent)
    {
        setTextFormat(Qt::RichText);
        setTextInteractionFlags(Interaction);
    }

    // text is finished markup when link is true, else plain text. m_waiting is worked out first
    // because flags and format depend on it, and both are set before the text, so a hidden label
    // does not lay out markup. Plain text set on a waiting label ends the wait.
    void setContent(const QString &text, bool link)
    {
        m_waiting = link && !isVisible();
        // QLabel derives its focus policy from these flags, so NoTextInteraction also takes a
        // waiting label out of the Tab order.
        setTextInteractionFlags(m_waiting ? Qt::NoTextInteraction : Interaction);
        setTextFormat(link && !m_waiting ? Qt::RichText : Qt::PlainText);
        QLabel::setText(text);
    }

protected:
    // The markup is already stored as the label's text, so switching format and flags is enough to
    // make it a live link.
    void showEvent(QShowEvent *event) override
    {
        if (m_waiting) {
            m_waiting = false;
            setTextFormat(Qt::RichText);
            setTextInteractionFlags(Interaction);
        }
        QLabel::showEvent(event);
    }

private:
    bool m_waiting = false;
};

const QColor FocusBlue(0, 110, 170);

// Marks the windows that carry the look, so the focus frame stays out of other windows (message
// boxes, file choosers).
constexpr char LookProperty[] = "veltranoLook";

// Subclasses count too, but check boxes and radio buttons do not: they get neither the focus frame
// nor the press by Enter. Null gives false.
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
        // A click on the frame must reach the widgets beneath it, and the frame must not take the
        // focus it is marking.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(FocusBlue, 2));
        // A 2-pixel pen covers one pixel on either side of its path, so the path runs 1 pixel
        // inside the edge to keep the stroke whole.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 3, 3);
    }
};

// Shows the focus frame while the keyboard is in use: a key press shows it around the focused
// button, a mouse press hides it until the next key, as the desktop does with its focus cues.
class KeyboardFocusCues : public QObject
{
public:
    // Called for every window but effective once per application object: the QPointer turns null
    // when the application deletes its child, so a later application would get a new filter.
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
        // The focus can also move without a key press, through setFocus for example, so the frame
        // follows this signal as well as the events.
        connect(app, &QApplication::focusChanged, this, [this] { update(); });
    }

    // Only watches: it returns false in every case, so no event is withheld from its receiver.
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
        // The frame is a sibling of the button and does not follow it by itself, so a change in
        // the button's place, size or visibility recomputes it. The frame's own events do not
        // match m_target, so moving it starts no loop.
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

    // Works everything out afresh from the current focus, so it can be called repeatedly and in
    // any order.
    void update()
    {
        QWidget *focus = QApplication::focusWidget();
        // The parent is needed to carry the frame, and the marker property reads as false on a
        // window that applyWindowLook has not treated.
        const bool show = m_keyboard && focus && isPlainButton(focus) && focus->isVisible() && focus->parentWidget()
            && focus->window()->property(LookProperty).toBool();
        m_target = show ? focus : nullptr;
        if (!show) {
            if (m_frame)
                m_frame->hide();
            return;
        }
        QWidget *host = focus->parentWidget();
        // The frame must share the button's parent, because geometry() is relative to it. A frame
        // destroyed with its former host is made anew; otherwise it moves over. setParent hides a
        // widget, which the show() below makes good.
        if (!m_frame)
            m_frame = new FocusFrame(host);
        else if (m_frame->parentWidget() != host)
            m_frame->setParent(host);
        // An 11 by 11 button at (20, 20) gets a frame of 17 by 17 at (17, 17).
        m_frame->setGeometry(focus->geometry().adjusted(
            -FocusFrame::Margin, -FocusFrame::Margin, FocusFrame::Margin, FocusFrame::Margin));
        m_frame->raise();
        m_frame->show();
    }

    // False at start, so no frame shows before the first key press.
    bool m_keyboard = false;
    // Button and frame belong to windows that can be destroyed at any time; these pointers then
    // turn null instead of dangling.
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
    // All four margins at 0 count as not known yet, which is what a window gives before the window
    // system has framed it. A real measurement replaces the remembered one.
    if (const QMargins own = measured(window); !own.isNull())
        return known = own;
    // Searched only while nothing is remembered. If no visible window has margins either, the
    // result is zero and centring goes by the client area alone.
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
        // A spontaneous show comes from the window system, such as restoring a minimised window;
        // centring then would undo the place the user chose. Each show made by the program centres
        // again.
        if (event->type() == QEvent::Show && !event->spontaneous()) {
            centreOnScreen(m_window);
        } else if (event->type() == QEvent::KeyPress) {
            // A button that lets Enter pass (a tool button, a push button outside a dialog)
            // is pressed by it, as by Space: Enter never reaches the default button past it.
            const auto *key = static_cast<QKeyEvent *>(event);
            const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            QWidget *focus = QApplication::focusWidget();
            // Enter on the number pad carries KeypadModifier, which is masked out; with Ctrl, Alt
            // or Shift held, the key is left to others.
            if (enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && focus
                && focus->window() == m_window && isPlainButton(focus) && focus->isEnabled()) {
                // isPlainButton has confirmed the class, and both button classes derive from
                // QAbstractButton, so the cast holds. No member is read after click(), whose
                // handlers may close the window.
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

// background with its fixed text: dark, grey when disabled, whatever the desktop's palette.
static void setFixedColours(QPalette &pal, QPalette::ColorRole background, QPalette::ColorRole text)
{
    pal.setColor(background, WindowBackground);
    // Active and Inactive are set alike, so the text does not change when the window loses the
    // focus. The background above, set without a group, covers all groups.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        pal.setColor(group, text, Ink);
    pal.setColor(QPalette::Disabled, text, DisabledInk);
}

void applyWindowLook(QWidget *window)
{
    // Starts from the window's current palette, so roles not set below keep their values.
    QPalette pal = window->palette();
    // The fixed background takes fixed text: the labels, check boxes and group captions on it
    // stay dark under a dark desktop palette. Controls with a background of the desktop's
    // (edit boxes, lists, drop-downs) keep the desktop's text colours.
    setFixedColours(pal, QPalette::Window, QPalette::WindowText);
    pal.setColor(QPalette::Link, LinkBlue);
    pal.setColor(QPalette::LinkVisited, LinkBlue);
    window->setPalette(pal);
    window->setAutoFillBackground(true);
    window->setFont(verdana(11));
    // KeyboardFocusCues looks for this mark: without it the window's buttons would get no focus
    // frame.
    window->setProperty(LookProperty, true);
    if (qApp && QApplication::windowIcon().isNull())
        QApplication::setWindowIcon(productIcon());
    // The window owns the filter as its child, so the pointer is not kept. Each call adds another
    // filter, so call this once per window.
    new WindowConventions(window);
    KeyboardFocusCues::install();
}

// The pseudo-state goes onto each part of a comma list, since appended once it would bind to the
// last part only: "QLabel, QCheckBox" becomes "QLabel:disabled, QCheckBox:disabled". Empty parts
// are skipped.
QString inkRules(const QString &selector)
{
    QStringList disabled;
    for (const QString &s : selector.split(u',', Qt::SkipEmptyParts))
        disabled << s.trimmed() + QStringLiteral(":disabled");
    return QStringLiteral("%1 { color: %2; } %3 { color: %4; }")
        .arg(selector, rgb(Ink), disabled.join(QStringLiteral(", ")), rgb(DisabledInk));
}

// Uses the same verdana(11) as applyWindowLook; the two sizes must change together.
QString windowFontRules()
{
    const QFont f = verdana(11);
    return QStringLiteral("QWidget { font-family: \"%1\"; font-size: %2px; }").arg(f.family()).arg(f.pixelSize());
}

void useWindowColours(QWidget *control)
{
    QPalette pal = control->palette();
    setFixedColours(pal, QPalette::Button, QPalette::ButtonText);
    control->setPalette(pal);
}

// setWindowFlags replaces the whole set and hides a visible window, so call this before the first
// show. CustomizeWindowHint drops the default title bar parts, so title and close button are asked
// for by name.
void setFixedDialogFlags(QWidget *dialog)
{
    dialog->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowCloseButtonHint);
}

// Plain text format keeps markup in the text from being interpreted, and it is set before
// adjustSize so that the size measured is that of the text as shown.
QLabel *makeLabel(QWidget *parent, const char *name, QPoint pos, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->move(pos);
    label->adjustSize();
    return label;
}

// Needed again after each change of text or font, because a label placed by hand does not resize
// itself.
void fitLabel(QLabel *label)
{
    label->adjustSize();
}

// A text exactly as wide as width stays whole. A negative width, possible when a control's
// surroundings exceed its room, counts as 0.
QString elide(const QString &text, const QFontMetrics &metrics, int width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    return metrics.elidedText(text, Qt::ElideRight, std::max(width, 0));
}

// The label first grows to the whole text to be measured, and is cut back only if that passes
// maxWidth.
void setFittedText(QLabel *label, const QString &text, int maxWidth)
{
    label->setText(text);
    label->adjustSize();
    const bool fits = label->width() <= maxWidth;
    if (!fits) {
        // What the label adds around its text (margins, indent) stays.
        const int around = label->width() - label->fontMetrics().horizontalAdvance(text);
        // For example, a label 130 wide whose text measures 126 has 4 around it; with maxWidth 100
        // the text is cut to 96.
        label->setText(elide(text, label->fontMetrics(), maxWidth - around));
        label->resize(maxWidth, label->height());
    }
    // Both are cleared when the text fits, so nothing lingers from an earlier, longer text.
    label->setToolTip(fits ? QString() : text);
    label->setAccessibleName(fits ? QString() : text);
}

// The button must have its final width and font by now, since the room is worked out from them.
void setFittedText(QAbstractButton *button, const QString &text, const QString &hint)
{
    // The whole text goes in first because sizeHint() below has to measure it.
    button->setText(text);
    button->setAccessibleName(text);
    const QFontMetrics metrics = button->fontMetrics();
    const int advance = metrics.horizontalAdvance(text);
    // What the button adds around its caption: icon or indicator, spacing, padding, border.
    const int room = button->width() - (button->sizeHint().width() - advance);
    // A button 100 wide with a size hint of 120 for a caption of 90 adds 30 around it; that leaves
    // 70, so the caption is cut.
    if (advance <= room) {
        button->setToolTip(hint);
        return;
    }
    button->setText(elide(text, metrics, room));
    button->setToolTip(hint.isEmpty() ? text : text + u'\n' + hint);
}

// The fixed face of the buttons made here, for the button class of selector; extra adds to its
// main rule.
static QString buttonFaceRules(const QString &selector, const QColor &hoverColour, int radius, const QString &extra)
{
    // The first arg() fills %1 to %6 in one pass, the second puts the radius into %7. The second
    // scans the finished text, so selector and extra must hold no place marker of their own.
    return QStringLiteral("%1 { %6 border: 1px solid %2; border-radius: %7px; background: %3; color: rgb(51,51,51); }"
                          "%1:hover { background: %4; }"
                          "%1:pressed { background: %5; }"
                          "%1:disabled { color: %2; }")
        .arg(selector, rgb(Grey), rgb(WindowBackground.lighter(103)), rgb(hoverColour), rgb(PressedOrange), extra)
        .arg(radius);
}

QPushButton *makePictureButton(QWidget *parent, const char *name, QRect geometry, Icon which, Hover hover)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    button->setIcon(icon(which));
    // Leaves 4 pixels above and below, up to a side of 32: a button 28 high gets a 20-pixel icon,
    // one 48 high gets 32.
    const int side = std::min(geometry.height() - 8, 32);
    button->setIconSize(QSize(side, side));
    button->setCursor(Qt::PointingHandCursor);
    const QColor hoverColour = hover == Hover::SkyBlue ? HoverSkyBlue : HoverYellow;
    // Polished first, the button reads its style sheet once: set on a button not yet polished,
    // the sheet is read at once and read again when the button is polished.
    button->ensurePolished();
    button->setStyleSheet(buttonFaceRules(
        QStringLiteral("QPushButton"), hoverColour, 3, QStringLiteral("text-align: left; padding: 2px 6px;")));
    return button;
}

QToolButton *makeIconButton(QWidget *parent, const char *name, QRect geometry, Icon which)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    button->setIcon(icon(which));
    // One pixel stays free on each side for the border of the style sheet.
    button->setIconSize(geometry.size() - QSize(2, 2));
    // Reached by Tab only: a mouse click leaves the focus where it was, in an edit box for
    // example.
    button->setFocusPolicy(Qt::TabFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->ensurePolished();
    button->setStyleSheet(
        buttonFaceRules(QStringLiteral("QToolButton"), HoverYellow, 2, QStringLiteral("padding: 0;")));
    return button;
}

QIcon icon(Icon which)
{
    // Drawn once, at the screen's pixel density: icons are at most 32 pixels wide.
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    // Rounded up to whole pixels, and the scale below is taken from side, not ratio, so the
    // picture fills the pixmap: a ratio of 1.33 gives 42.56, hence side 43 and scale 1.34375.
    const int side = qCeil(32 * ratio);
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.scale(side / 32.0, side / 32.0);
    drawIcon(p, which);
    p.end();
    // Makes the pixmap count as about 32 points wide instead of side. Set before painting, the
    // ratio would also scale the painter, and the picture would be enlarged twice.
    pixmap.setDevicePixelRatio(ratio);
    return QIcon(pixmap);
}

// With a panel the labels are its children and hide or move with it. Their coordinates serve both
// cases because the panel starts at (0, 0).
Header makeHeader(QWidget *dialog, int width, const QString &softwareCode, bool withPanel)
{
    Header h;
    QWidget *host = dialog;
    if (withPanel) {
        h.panel = new QWidget(dialog);
        h.panel->setObjectName(QStringLiteral("P_Title"));
        h.panel->setGeometry(0, 0, width, 69);
        host = h.panel;
    }
    h.code = makeLabel(host, "L_SW_Code", QPoint(16, 8));
    h.code->setFont(verdana(32));
    h.code->setText(softwareCode);
    // makeLabel measured the label before it had this font and text, so it is fitted again.
    fitLabel(h.code);
    h.desc = makeLabel(host, "L_SW_Desc", QPoint(16, 42));
    h.desc->setFont(verdana(11, true));
    for (QLabel *l : {h.code, h.desc}) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, Grey);
        l->setPalette(pal);
    }
    return h;
}

OkCancel makeOkCancel(QWidget *host, QRect okGeometry, QRect cancelGeometry)
{
    OkCancel b;
    b.ok = makePictureButton(host, "Btn_OK", okGeometry, Icon::Ok);
    b.cancel = makePictureButton(host, "Btn_Cancel", cancelGeometry, Icon::Cancel);
    // Enter in an edit box of the dialog presses OK; with a button in focus, that button is
    // pressed instead.
    b.ok->setDefault(true);
    return b;
}

// The bar itself gets no geometry here, so the caller must place it. The buttons reach from y 6 to
// 34, which sets its least height.
ButtonBar makeOkCancelBar(QWidget *dialog, int okLeft, int cancelLeft)
{
    ButtonBar b;
    b.bar = new QWidget(dialog);
    b.bar->setObjectName(QStringLiteral("P_Buttons"));
    const OkCancel buttons = makeOkCancel(b.bar, QRect(okLeft, 6, 110, 28), QRect(cancelLeft, 6, 110, 28));
    b.ok = buttons.ok;
    b.cancel = buttons.cancel;
    return b;
}

QLabel *makeLinkLabel(QWidget *parent, const char *name, QRect geometry, std::function<void()> onClick)
{
    auto *label = new LinkLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    // The link's address is ignored: onClick alone decides what happens. The label is also the
    // context, so the connection ends with it.
    QObject::connect(label, &QLabel::linkActivated, label,
        [onClick = std::move(onClick)](const QString &) { platform::runGuarded(onClick); });
    return label;
}

void setLink(QLabel *label, const QString &url, const QString &text)
{
    // Escaping keeps a quote in url from ending the attribute and a < in text from starting a tag.
    // Both values go in by one arg() call, so a percent code in the url is not taken for a place
    // marker.
    const QString link = QStringLiteral("<a href=\"%1\">%2</a>").arg(url.toHtmlEscaped(), text.toHtmlEscaped());
    // LinkLabel has no Q_OBJECT, so qobject_cast could not find it. Any other label takes the
    // markup at once, shown or not.
    if (auto *linkLabel = dynamic_cast<LinkLabel *>(label)) {
        linkLabel->setContent(link, true);
        return;
    }
    label->setTextFormat(Qt::RichText);
    label->setText(link);
}

void setPlainText(QLabel *label, const QString &text)
{
    if (auto *linkLabel = dynamic_cast<LinkLabel *>(label)) {
        linkLabel->setContent(text, false);
        return;
    }
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
}

// Centres the window together with its frame in the part of the screen left free by task bars;
// with no screen it stays where it is.
void centreOnScreen(QWidget *window)
{
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    const QMargins margins = frameMarginsFor(window);
    // A client area of 400 by 300 with margins of 8 left, 31 top, 8 right and 8 bottom gives a
    // frame of 416 by 339; the client then starts 8 right of and 31 below the frame's corner.
    QRect frame(QPoint(), window->size().grownBy(margins));
    frame.moveCenter(screen->availableGeometry().center());
    // The client area's place, which means the same before and after the window has a frame.
    window->setGeometry(QRect(frame.topLeft() + QPoint(margins.left(), margins.top()), window->size()));
}

// isVisible() also needs the parents shown, so this is false before the window's first show. The
// bit test accepts every policy that includes Tab, StrongFocus among them.
bool canTakeFocus(const QWidget *widget)
{
    return widget->isEnabled() && widget->isVisible() && (widget->focusPolicy() & Qt::TabFocus);
}

// The result tells whether the key was a dot, not whether the focus moved: in the last box, in one
// outside chain or before one that cannot take the focus, the dot is swallowed without a move.
bool dotJumpsToNextBox(const QKeyEvent *event, const QLineEdit *box, std::span<QLineEdit *const> chain)
{
    if (event->text() != u".")
        return false;
    const auto it = std::find(chain.begin(), chain.end(), box);
    if (it != chain.end() && std::next(it) != chain.end() && canTakeFocus(*std::next(it))) {
        QLineEdit *next = *std::next(it);
        next->setFocus(Qt::TabFocusReason);
        // Ready to be typed over, as after Tab.
        next->selectAll();
    }
    return true;
}

// The connection ends when button or context is destroyed, so whatever action refers to must live
// as long as the shorter-lived of the two.
void onClicked(QAbstractButton *button, QObject *context, std::function<void()> action)
{
    QObject::connect(
        button, &QAbstractButton::clicked, context, [action = std::move(action)] { platform::runGuarded(action); });
}

} // namespace look
