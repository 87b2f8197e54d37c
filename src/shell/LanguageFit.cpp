#include "shell/LanguageFit.h"

#include "lang/ULanguage.h"
#include "platform/ui/DialogParts.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QStackedWidget>

#include <QHash>

#include <algorithm>
#include <optional>

namespace shell {

namespace {

// The entries that may stand in a caption, longest first, so that a caption built of several
// texts is named by its main one.
QList<std::pair<int, QString>> tableCaptions(const TextTable &table)
{
    QList<std::pair<int, QString>> entries;
    for (int i = 0; i < TextTable::TextCount; ++i) {
        const QString t = table.text(i).trimmed();
        if (t.size() >= 2)
            entries.append({i, t});
    }
    std::stable_sort(
        entries.begin(), entries.end(), [](const auto &a, const auto &b) { return a.second.size() > b.second.size(); });
    return entries;
}

int entryIn(const QString &caption, const QList<std::pair<int, QString>> &entries)
{
    for (const auto &[index, text] : entries) {
        if (caption.contains(text))
            return index;
    }
    return -1;
}

QString wholeText(const QWidget *w, const QString &shown)
{
    const QVariant whole = w->property(look::WholeTextProperty);
    return whole.isValid() ? whole.toString() : shown;
}

// The width of w that its window shows: a control that runs past its parent's edge, or its
// window's, is cut there.
// The width of w that its window shows: a control that runs past its parent's left or right
// edge, or its window's, is cut there. Only the width counts: a control below the bottom of a
// collapsed group is hidden, not cut.
int visibleWidth(const QWidget *w)
{
    int left = 0; // in the coordinates of the widget the walk has reached
    int right = w->width();
    for (const QWidget *p = w; !p->isWindow() && p->parentWidget(); p = p->parentWidget()) {
        left = std::max(left + p->x(), 0);
        right = std::min(right + p->x(), p->parentWidget()->width());
    }
    return std::max(right - left, 0);
}

struct Measure
{
    QString text;
    int needed = 0;
    int available = 0;
    bool lines = false;
};

std::optional<Measure> measure(QWidget *w)
{
    if (auto *label = qobject_cast<QLabel *>(w)) {
        const QString text = wholeText(label, label->text());
        if (text.isEmpty()
            || (label->textFormat() == Qt::RichText && !label->property(look::WholeTextProperty).isValid()))
            return std::nullopt;
        const QFontMetrics fm = label->fontMetrics();
        const int around = label->width() - label->contentsRect().width();
        if (label->wordWrap()) {
            const int width = std::min(label->contentsRect().width(), visibleWidth(label) - around);
            const QRect need = fm.boundingRect(QRect(0, 0, std::max(width, 1), 100000), Qt::TextWordWrap, text);
            const int lineHeight = std::max(fm.lineSpacing(), 1);
            return Measure {text, (need.height() + lineHeight - 1) / lineHeight,
                std::max(label->contentsRect().height(), 0) / lineHeight, true};
        }
        return Measure {text, fm.horizontalAdvance(text) + around, visibleWidth(label), false};
    }
    if (auto *button = qobject_cast<QAbstractButton *>(w)) {
        const QString text = wholeText(button, button->text());
        if (text.isEmpty())
            return std::nullopt;
        const QFontMetrics fm = button->fontMetrics();
        // What the button adds around its caption, as setFittedText counts it.
        const int around = button->sizeHint().width() - fm.horizontalAdvance(button->text());
        return Measure {text, fm.horizontalAdvance(text) + around, visibleWidth(button), false};
    }
    if (auto *group = qobject_cast<QGroupBox *>(w)) {
        if (group->title().isEmpty())
            return std::nullopt;
        const QFontMetrics fm = group->fontMetrics();
        // The caption stands inside the frame, a blank's width in from each side.
        const int around = 2 * fm.horizontalAdvance(u' ') + 8;
        return Measure {group->title(), fm.horizontalAdvance(group->title()) + around, visibleWidth(group), false};
    }
    return std::nullopt;
}

} // namespace

QList<CutCaption> cutCaptions(QWidget *window, const TextTable &table)
{
    const auto entries = tableCaptions(table);
    // A page of a tab or stack is measured while it is the one shown, when it has its size.
    auto onHiddenPage = [](const QWidget *w) {
        for (const QWidget *p = w; p && !p->isWindow(); p = p->parentWidget()) {
            if (const auto *stack = qobject_cast<const QStackedWidget *>(p->parentWidget());
                stack && stack->currentWidget() != p)
                return true;
        }
        return false;
    };
    QList<QWidget *> order;
    QHash<QWidget *, CutCaption> found;
    auto pass = [&](QWidget *root) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QList<QWidget *> controls = root->findChildren<QWidget *>();
        controls.prepend(root);
        for (QWidget *w : controls) {
            // The dialogs are children of the main window, and each is measured on its own.
            if (w->window() != window || onHiddenPage(w))
                continue;
            const std::optional<Measure> m = measure(w);
            const int index = m && m->needed > m->available ? entryIn(m->text, entries) : -1;
            if (index < 0) {
                found.remove(w);
                continue;
            }
            if (!found.contains(w))
                order.append(w);
            found.insert(w,
                CutCaption {
                    w->window()->objectName(), w->objectName(), index, m->text, m->needed, m->available, m->lines});
        }
    };
    pass(window);
    for (QStackedWidget *stack : window->findChildren<QStackedWidget *>()) {
        const int shown = stack->currentIndex();
        for (int i = 0; i < stack->count(); ++i) {
            stack->setCurrentIndex(i);
            // A page gets its size from the stack's layout when it is first shown.
            if (stack->layout())
                stack->layout()->setGeometry(stack->contentsRect());
            pass(stack->widget(i));
        }
        stack->setCurrentIndex(shown);
    }
    QList<CutCaption> cuts;
    for (QWidget *w : order) {
        if (found.contains(w))
            cuts.append(found.value(w));
    }
    return cuts;
}

QString describe(const CutCaption &cut)
{
    const QString unit = cut.lines ? QStringLiteral("lines") : QStringLiteral("px");
    return QStringLiteral("%1 %2, STR%3: \"%4\" needs %5 %6, has %7")
        .arg(cut.window, cut.control, QString::number(cut.index), cut.text, QString::number(cut.needed), unit,
            QString::number(cut.available));
}

} // namespace shell
