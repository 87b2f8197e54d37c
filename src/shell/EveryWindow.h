// The main window and every dialog it can open, made at once: for the fit check of a language
// file and for the tests that walk all windows.
#pragma once

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

class TFVeltranoreFirmWare;
struct UComon;

namespace shell {

class EveryWindow
{
public:
    // Runs the main window's start-up on state, then makes each dialog with the table's texts.
    explicit EveryWindow(UComon &state);
    ~EveryWindow();

    // The main window first, then the dialogs, each with its texts applied.
    const QList<QWidget *> &windows() const { return m_windows; }
    TFVeltranoreFirmWare &mainWindow() const { return *m_main; }
    // Applies the table's current texts to every window again (after the table changed).
    void applyTexts() const;

private:
    std::unique_ptr<TFVeltranoreFirmWare> m_main;
    QList<QWidget *> m_windows;
    QList<std::function<void()>> m_setLang;
};

} // namespace shell
