// For widget tests: acts on a modal dialog once exec() has shown it, so that a test can
// press a button that opens one without blocking.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

#include <functional>
#include <memory>

namespace testsupport {

// Runs the action on the next modal dialog that appears while this object lives (and
// within a few seconds). Keep it on the test's stack, so the action never outlives what it
// refers to.
class OnNextModal
{
public:
    explicit OnNextModal(std::function<void(QDialog *)> action)
        : m_action(std::move(action))
    {
        m_clock.start();
        m_timer->setInterval(5);
        QObject::connect(m_timer.get(), &QTimer::timeout, [this] { poll(); });
        m_timer->start();
    }

    bool happened() const { return m_happened; }

private:
    void poll()
    {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            if (m_clock.elapsed() > 5000)
                m_timer->stop();
            return;
        }
        m_timer->stop();
        m_happened = true;
        m_action(dialog);
    }

    std::function<void(QDialog *)> m_action;
    std::unique_ptr<QTimer> m_timer = std::make_unique<QTimer>();
    QElapsedTimer m_clock;
    bool m_happened = false;
};

} // namespace testsupport
