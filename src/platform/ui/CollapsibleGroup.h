// A group box that folds to its caption line: a collapse button in its top-right corner hides
// its content, an expand button in the same place shows it again.
#pragma once

#include <QGroupBox>

#include <vector>

class QToolButton;

namespace look {

class CollapsibleGroup : public QGroupBox
{
    Q_OBJECT
public:
    // The group name, with its buttons collapseName and expandName at buttonRect.
    CollapsibleGroup(
        QWidget *parent, const char *name, const char *collapseName, const char *expandName, QRect buttonRect);

    static constexpr int CollapsedHeight = 26;

    // The controls hidden while collapsed, and the group's height when expanded.
    void setContent(std::vector<QWidget *> content, int expandedHeight);
    // The hint and the name a screen reader says for each button.
    void setButtonTexts(const QString &collapse, const QString &expand);

    bool isExpanded() const { return m_expanded; }
    void collapse();
    void expand();
    QToolButton *collapseButton() const { return m_collapse; }
    QToolButton *expandButton() const { return m_expand; }

signals:
    // Collapsed or expanded: the window lays its groups out again.
    void foldChanged();

private:
    void fold(bool expanded);

    QToolButton *m_collapse;
    QToolButton *m_expand;
    std::vector<QWidget *> m_content;
    int m_expandedHeight = 0;
    bool m_expanded = true;
};

} // namespace look
