// An IPv4 address typed in four octet boxes with "." labels between them. The boxes stand on
// the host widget itself, each at its own place, so a dialog lays them out with its other
// controls; this object gives them their keys and their names.
#pragma once

#include <QObject>
#include <QSize>
#include <QString>

#include <array>

class QLabel;
class QLineEdit;
class QWidget;

namespace look {

class Ipv4Edit : public QObject
{
public:
    // Where the boxes and the dots stand on the host, and their object names.
    struct Layout
    {
        std::array<int, 4> boxLefts;
        std::array<int, 3> dotLefts;
        int top;
        QSize boxSize;
        int dotTop;
        std::array<const char *, 4> boxNames;
        std::array<const char *, 3> dotNames;
    };
    // What the "." key does in the last box when no edit follows: swallowed, or typed as any
    // other character (the address check then refuses it).
    enum class LastDot { Swallowed, Typed };

    Ipv4Edit(QWidget *host, const Layout &layout, LastDot lastDot = LastDot::Swallowed);

    QLineEdit *box(int octet) const { return m_boxes[std::size_t(octet)]; }
    const std::array<QLineEdit *, 4> &boxes() const { return m_boxes; }
    const std::array<QLabel *, 3> &dots() const { return m_dots; }

    // The "." key in this edit's last box moves on to next's first box.
    void setNext(Ipv4Edit *next) { m_next = next; }
    // Names each box for assistive tools: "caption 1" to "caption 4".
    void setCaption(const QString &caption);
    // The four texts as typed.
    std::array<QString, 4> octets() const;
    void setOctets(const std::array<QString, 4> &octets);
    // Shows the boxes and dots, or hides them.
    void setVisible(bool visible);

    // A refused box: focused (when it can be), its text selected to be typed over.
    static void showRefused(QLineEdit *box);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The "." key in box: true when it is swallowed.
    bool dotKey(const QLineEdit *box);

    std::array<QLineEdit *, 4> m_boxes {};
    std::array<QLabel *, 3> m_dots {};
    Ipv4Edit *m_next = nullptr;
    LastDot m_lastDot;
};

} // namespace look
