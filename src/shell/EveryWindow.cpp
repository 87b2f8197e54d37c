#include "shell/EveryWindow.h"

#include "comm/UParGen.h"
#include "dmx/UDMXDefVal.h"
#include "options/USoftOptions.h"
#include "shell/UAbout.h"
#include "shell/UNew_Project.h"
#include "shell/UOpenConf.h"
#include "shell/UVeltranoreFirmWare.h"
#include "update/UBootTCP.h"
#include "update/UFindDevice.h"

namespace shell {

namespace {

template<class Dialog>
void add(UComon &state, QWidget *parent, QList<QWidget *> &windows, QList<std::function<void()>> &setLang)
{
    auto *dialog = new Dialog(state, parent);
    windows.append(dialog);
    setLang.append([dialog] { dialog->Set_Lang(); });
}

} // namespace

EveryWindow::EveryWindow(UComon &state)
    : m_main(std::make_unique<TFVeltranoreFirmWare>(state))
{
    TFVeltranoreFirmWare *main = m_main.get();
    m_windows.append(main);
    m_setLang.append([main] { main->Set_Lang(); });
    add<TFNew_Project>(state, main, m_windows, m_setLang);
    add<TFOpenConf>(state, main, m_windows, m_setLang);
    add<TFParGen>(state, main, m_windows, m_setLang);
    add<TFDMXDefVal>(state, main, m_windows, m_setLang);
    add<TFBootTCP>(state, main, m_windows, m_setLang);
    add<TFFindDevice>(state, main, m_windows, m_setLang);
    add<TFSoftOptions>(state, main, m_windows, m_setLang);
    // Fixed English texts.
    m_windows.append(new TFAbout(state, main));
}

EveryWindow::~EveryWindow() = default;

void EveryWindow::applyTexts() const
{
    for (const auto &setLang : m_setLang)
        setLang();
}

} // namespace shell
