// The one widget for clickable text and pictures: a link whose text comes from a language file
// and never acts as markup, reached by Tab and opened by Enter; or a caption or picture the
// mouse opens. Either opens only on a click that starts and ends inside it.
#pragma once

#include <QLabel>
#include <QRect>

namespace look {

class LinkLabel : public QLabel
{
    Q_OBJECT
public:
    explicit LinkLabel(QWidget *parent = nullptr);

    // Shows <a href="url">text</a>, both escaped: underlined in the link colour, reached by
    // Tab and opened by Enter or a click on the link. A text wider than the label (when it was
    // given a width) is cut with "…", and the whole text is the tool tip.
    void setLink(const QString &url, const QString &text);
    // Shows text as plain text, cut as a link's: no link, nothing to open.
    void setPlainText(const QString &text);
    // Shows text (plain) or picture in the label's own colours, opened by a click of the
    // mouse inside it; the keyboard reaches the same page by a text link beside it.
    void setClickableText(const QString &text);
    void setClickablePicture(const QPixmap &picture);

signals:
    // The link (or the caption or picture) was opened.
    void activated();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    enum class Mode { Plain, Link, Clickable };
    void setMode(Mode mode);
    // text as it fits the label's width; sets the tool tip to the whole text when it is cut.
    QString fitted(const QString &text);

    Mode m_mode = Mode::Plain;
    // A link set while hidden waits for the show to become rich text.
    bool m_waiting = false;
    bool m_pressedInside = false;
};

// A link label named for tests and assistive tools at geometry; activating it runs onClick
// inside the user-action guard.
LinkLabel *makeLinkLabel(QWidget *parent, const char *name, QRect geometry, std::function<void()> onClick);

} // namespace look
