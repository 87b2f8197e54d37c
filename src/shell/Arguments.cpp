/*
 * Decides from the command line alone whether the program starts or prints something and exits.
 * decideArguments walks the arguments and returns an ArgumentsDecision; the helpers build its
 * texts and exit code without printing, and finish does the output. The option list behind
 * options() feeds both the matching and the help text, so an entry added there shows up in both,
 * while its action belongs in run.
 */
#include "shell/Arguments.h"

#include "app/Product.h"

#include <algorithm>
#include <cstdio>

namespace shell {
namespace {

// Qt's own options of a widget application (QCoreApplication, QGuiApplication, QApplication
// and the xcb platform), which Qt takes out of the arguments itself. Qt reads each also with
// two dashes.
struct QtOption
{
    // Spelled with one dash; qtOption brings an argument to that form before comparing.
    const char *name;
    // Makes decideArguments step over the next argument, so a value is not examined as an option.
    bool takesValue;
};
constexpr QtOption QtOptions[] = {
    {"-platform", true},
    {"-platformpluginpath", true},
    {"-platformtheme", true},
    {"-plugin", true},
    {"-qwindowgeometry", true},
    {"-qwindowtitle", true},
    {"-qwindowicon", true},
    {"-geometry", true},
    {"-title", true},
    {"-icon", true},
    {"-session", true},
    {"-display", true},
    {"-name", true},
    {"-style", true},
    {"-stylesheet", true},
    {"-qmljsdebugger", true},
    {"-reverse", false},
    {"-widgetcount", false},
    {"-testability", false},
    {"-nograb", false},
    {"-dograb", false},
    {"-sync", false},
};
// The options that Qt also reads as -name=value.
constexpr const char *QtJoinedOptions[] = {"-style=", "-stylesheet=", "-qmljsdebugger="};

// The Qt option that argument names, if any.
const QtOption *qtOption(QString argument)
{
    // Removing one dash makes "--style" match "-style". The comparison is then exact, so "-styles"
    // is not taken for it.
    if (argument.startsWith(QLatin1String("--")))
        argument.remove(0, 1);
    for (const QtOption &option : QtOptions) {
        if (argument == QLatin1String(option.name))
            return &option;
    }
    return nullptr;
}

bool isJoinedQtOption(QString argument)
{
    if (argument.startsWith(QLatin1String("--")))
        argument.remove(0, 1);
    // The prefixes include the equals sign: "-style=fusion" matches, plain "-style" does not and
    // is left to qtOption.
    for (const char *prefix : QtJoinedOptions) {
        if (argument.startsWith(QLatin1String(prefix)))
            return true;
    }
    return false;
}

// Our option that argument names.
const Option *ownOption(const QString &argument)
{
    for (const Option &option : options()) {
        if (option.names.contains(argument))
            return &option;
    }
    return nullptr;
}

ArgumentsDecision exitWith(int code, const QString &out, const QString &err = QString())
{
    return {false, code, out, err};
}

ArgumentsDecision refuse(const QString &problem)
{
    // Both values go in with one arg call, which does not search inserted text for markers again,
    // so an argument containing "%1" is quoted unchanged. The exit code is 2, and the message goes
    // to standard error.
    return exitWith(2, QString(), QStringLiteral("%1: %2 (see %1 --help)\n").arg(product::ApplicationName, problem));
}

ArgumentsDecision run(const Option &option)
{
    switch (option.id) {
    case OptionId::Help:
        return exitWith(0, helpText());
    case OptionId::Version:
        return exitWith(
            0, QStringLiteral("%1 %2 (%3)\n").arg(product::ApplicationName, product::Version, product::SoftwareCode));
    case OptionId::CheckLanguage:
        // Taken before the application starts (shell/LanguageFitCheck) when it comes first.
        return refuse(QStringLiteral("%1 FILE must come first and alone").arg(option.names.first()));
    }
    return {};
}

bool written(std::FILE *stream, const QString &text)
{
    if (text.isEmpty())
        return true;
    // Output is buffered, so a full disk may show only when the stream is flushed; both the byte
    // count and the flush have to succeed.
    const QByteArray bytes = text.toLocal8Bit();
    return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream) == size_t(bytes.size())
        && std::fflush(stream) == 0;
}

} // namespace

const std::vector<Option> &options()
{
    // Built once on the first call and kept until the program ends, so pointers from ownOption
    // stay valid. Each entry needs at least one name, since helpText and run read the first.
    static const std::vector<Option> all = {
        {OptionId::Help, {QStringLiteral("-h"), QStringLiteral("--help")}, {},
            QStringLiteral("Print this help and exit.")},
        {OptionId::Version, {QStringLiteral("--version")}, {}, QStringLiteral("Print the version and exit.")},
        {OptionId::CheckLanguage, {QStringLiteral("--check-language")}, QStringLiteral("FILE"),
            QStringLiteral("List the captions a language file cuts, then exit.")},
    };
    return all;
}

QString helpText()
{
    QString text = QStringLiteral("Usage: %1 [OPTION]...\n"
                                  "\n"
                                  "Opens the configurator of the NordvaneCo %2 (%3).\n"
                                  "It needs a graphical session; veltrano-cli does the same from scripts.\n"
                                  "\n"
                                  "Options:\n")
                       .arg(product::ApplicationName, product::SoftwareDescription, product::SoftwareCode);
    // Two passes: the first builds the left column and finds its greatest width, the second pads
    // to it. "--check-language FILE" with its six leading spaces is the widest at 27 characters,
    // so the descriptions start after 29.
    QStringList columns;
    qsizetype width = 0;
    for (const Option &option : options()) {
        QString column = option.names.join(QStringLiteral(", "));
        if (!option.value.isEmpty())
            column += u' ' + option.value;
        // A long option alone lines up with the long names of the others.
        if (!option.names.first().startsWith(QLatin1String("--")))
            column.prepend(QStringLiteral("  "));
        else
            column.prepend(QStringLiteral("      "));
        width = std::max(width, column.size());
        columns.append(column);
    }
    for (size_t i = 0; i < options().size(); ++i)
        text += columns[qsizetype(i)].leftJustified(width + 2) + options()[i].description + u'\n';
    text += QStringLiteral("\n"
                           "Qt's own options, such as -platform NAME, -style NAME and -reverse, go to Qt.\n"
                           "Other arguments are ignored.\n");
    return text;
}

ArgumentsDecision decideArguments(const QStringList &arguments)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == QLatin1String("--"))
            break;
        if (!argument.startsWith(u'-') || argument == QLatin1String("-"))
            continue;
        // Our options are tried before Qt's. In "-platform offscreen --version" the value is
        // stepped over and --version decides; in "-title --help" the second word is the title's
        // value, so the program starts.
        if (const Option *option = ownOption(argument))
            return run(*option);
        if (const QtOption *option = qtOption(argument)) {
            if (option->takesValue)
                ++i;
            continue;
        }
        if (isJoinedQtOption(argument))
            continue;
        return refuse(QStringLiteral("unknown option \"%1\"").arg(argument));
    }
    return {};
}

QStringList argumentsOf(int argc, char **argv)
{
    QStringList arguments;
    // Index 0 holds the program name.
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

int finish(const ArgumentsDecision &decision)
{
    // Only a failure on standard output changes the exit code to 1. The result for standard error
    // is ignored, as there is no other stream left to report it on.
    if (!written(stdout, decision.standardOutput)) {
        std::fprintf(stderr, "%s: cannot write the output\n", qPrintable(product::ApplicationName));
        return 1;
    }
    written(stderr, decision.standardError);
    return decision.exitCode;
}

} // namespace shell
