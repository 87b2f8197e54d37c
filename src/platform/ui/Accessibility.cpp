#include "platform/ui/Accessibility.h"

#include <QAccessibleWidget>
#include <QTabWidget>
#include <QWidget>

namespace look {
namespace {

// A widget that only draws: no role, no name, never visible to a screen reader.
class Decoration : public QAccessibleWidget
{
public:
    explicit Decoration(QWidget *widget)
        : QAccessibleWidget(widget, QAccessible::NoRole)
    { }
    QString text(QAccessible::Text) const override { return QString(); }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = true;
        s.focusable = false;
        return s;
    }
};

// A fixed value: its text as the value, never editable.
class FixedValue : public QAccessibleWidget
{
public:
    explicit FixedValue(FixedValueEdit *edit)
        : QAccessibleWidget(edit, QAccessible::EditableText)
    { }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return static_cast<const QLineEdit *>(widget())->text();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.editable = false;
        return s;
    }
};

// A container that hands the focus to a child (a tab widget to its tab bar): the child is what
// takes the focus and is named; the container itself is not a stop of its own.
class FocusByProxy : public QAccessibleWidget
{
public:
    explicit FocusByProxy(QWidget *widget)
        : QAccessibleWidget(widget, QAccessible::Client)
    { }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.focusable = false;
        s.focused = false;
        return s;
    }
};

QAccessibleInterface *configuratorWidgets(const QString &className, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    // Only for the widget's own class: the standard interfaces of its base classes stay.
    if (!widget || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    if (qobject_cast<DecorativeLabel *>(widget) || qobject_cast<DecorativeFrame *>(widget))
        return new Decoration(widget);
    if (auto *edit = qobject_cast<FixedValueEdit *>(widget))
        return new FixedValue(edit);
    if (qobject_cast<QTabWidget *>(widget) && widget->focusProxy())
        return new FocusByProxy(widget);
    if (widget->isWindow() && object->metaObject()->superClass() == &QWidget::staticMetaObject)
        return new QAccessibleWidget(widget, QAccessible::Window);
    return nullptr;
}

} // namespace

void installAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(configuratorWidgets);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace look
