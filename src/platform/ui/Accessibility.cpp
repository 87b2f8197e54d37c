#include "platform/ui/Accessibility.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace look {
namespace {

const char DecorationProperty[] = "veltranoDecoration";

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

QAccessibleInterface *configuratorWidgets(const QString &className, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    // Only for the widget's own class: the standard interfaces of its base classes stay.
    if (!widget || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    if (widget->property(DecorationProperty).toBool())
        return new Decoration(widget);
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

void hideFromAssistiveTools(QWidget *widget)
{
    widget->setProperty(DecorationProperty, true);
}

} // namespace look
