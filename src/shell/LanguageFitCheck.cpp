#include "shell/LanguageFitCheck.h"

#include "app/UComon.h"
#include "shell/EveryWindow.h"
#include "shell/LanguageFit.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstring>

namespace shell {

namespace {

const char Option[] = "--check-language";

int check(const QString &file, QTextStream &out, QTextStream &err)
{
    // The windows start on a folder of their own: the user's settings, projects and languages
    // take no part, and nothing is written beside the configurator.
    QTemporaryDir folder;
    if (!folder.isValid()) {
        err << "veltrano: cannot make a temporary folder: " << folder.errorString() << '\n';
        return 2;
    }
    UComon state(folder.path());
    EveryWindow windows(state);
    state.Texts.Build_Default_Texts();
    QString failure;
    if (!state.Texts.Load_Language_File(file, &failure)) {
        err << "veltrano: " << failure << '\n';
        return 2;
    }
    windows.applyTexts();

    int cut = 0;
    for (QWidget *window : windows.windows()) {
        // Shown on the offscreen screen, so that every layout has its size.
        window->show();
        for (const CutCaption &c : cutCaptions(window, state.Texts)) {
            out << describe(c) << '\n';
            ++cut;
        }
        window->hide();
    }
    if (cut == 0)
        out << "Every caption fits.\n";
    else
        out << cut << (cut == 1 ? " caption is cut.\n" : " captions are cut.\n");
    return cut == 0 ? 0 : 1;
}

} // namespace

std::optional<int> runLanguageCheckOption(int argc, char **argv)
{
    if (argc < 2 || std::strcmp(argv[1], Option) != 0)
        return std::nullopt;
    // The windows are measured, never shown on the desktop.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (argc != 3 || argv[2][0] == '\0') {
        err << "veltrano: " << Option << " needs one language file\n"
            << "usage: veltrano " << Option << " FILE\n";
        return 2;
    }
    return check(QString::fromLocal8Bit(argv[2]), out, err);
}

} // namespace shell
