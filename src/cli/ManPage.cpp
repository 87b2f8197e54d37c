// The man page and the bash completion of veltrano-cli, written from the commands' own
// descriptions, so that they say what the parser accepts.
#include "cli/HelpText.h"

namespace cli {
namespace {

// Text for troff: a backslash and a hyphen written out, a line that would start with a
// control character guarded.
QString roff(const QString &text)
{
    // Backslashes are replaced first, because the hyphen's replacement brings in a backslash of
    // its own that a later pass would escape again. So a-b\c becomes a\-b\ec.
    QString escaped = text;
    escaped.replace(u'\\', QStringLiteral("\\e")).replace(u'-', QStringLiteral("\\-"));
    // The \& prints nothing but stands in front of the control character, so troff sets the line
    // as text instead of running it as a request. The test looks at the start of the text, not at
    // line breaks inside it.
    if (escaped.startsWith(u'.') || escaped.startsWith(u'\''))
        escaped.prepend(QStringLiteral("\\&"));
    return escaped;
}

QString roff(const char *text)
{
    return roff(QString::fromUtf8(text));
}

void manBlocks(const char *description, QTextStream &out)
{
    // A Text block is taken from its first part alone; List and Verbatim blocks use all their
    // parts, one item or one kept line for each.
    for (const Block &b : blocks(description)) {
        switch (b.kind) {
        case Block::Text:
            out << ".PP\n" << roff(b.parts.first()) << '\n';
            break;
        case Block::List:
            for (const QString &item : b.parts)
                out << ".IP \\(bu 2\n" << roff(item) << '\n';
            break;
        case Block::Verbatim:
            // Kept lines are short (examples): they fit the narrowest page.
            out << ".PP\n.RS 4\n.nf\n";
            for (const QString &line : b.parts)
                out << roff(line) << '\n';
            // .fi turns line filling back on and .RE ends the indent; without them the rest of the
            // page would stay unfilled and shifted.
            out << ".fi\n.RE\n";
            break;
        }
    }
}

void manOptions(const QList<Option> &options, QTextStream &out)
{
    for (const Option &o : options) {
        // .TP takes the next input line as the tag and what follows as the indented text, so the
        // name and its value must share one line and the help must start a new one.
        out << ".TP\n";
        out << "\\fB" << roff(QStringLiteral("--") + QLatin1String(o.name)) << "\\fR";
        if (o.valueName)
            out << " \\fI" << roff(o.valueName) << "\\fR";
        // The full stop is added here, so the help texts of options are written without one.
        out << '\n' << roff(o.help) << ".\n";
    }
}

// The synopsis with the command and option names in bold and the values in italics; it
// breaks between words as the page's width needs.
QString manSynopsis(const Command &c)
{
    QString s = synopsis(c);
    QStringList words;
    for (const QString &w : s.split(u' ')) {
        // A capital as the first character marks a value. In "[--output FILE]" the word "FILE]" is
        // italic, while "[--output" starts with a bracket and becomes bold.
        const bool value = !w.isEmpty() && w.at(0).isUpper();
        const QString bare = w;
        words << (value ? QStringLiteral("\\fI%1\\fR").arg(roff(bare)) : QStringLiteral("\\fB%1\\fR").arg(roff(bare)));
    }
    // Brackets and the dots of a repeat are neither bold nor italic.
    QString text = words.join(u' ');
    // Brackets were wrapped together with their word and are now moved outside the font change:
    // \fB[\-\-output\fR \fIFILE]\fR ends, after the closing bracket is moved too, as
    // [\fB\-\-output\fR \fIFILE\fR].
    text.replace(QStringLiteral("\\fB["), QStringLiteral("[\\fB"))
        .replace(QStringLiteral("\\fI["), QStringLiteral("[\\fI"));
    text.replace(QStringLiteral("]\\fR"), QStringLiteral("\\fR]"))
        .replace(QStringLiteral("]...\\fR"), QStringLiteral("\\fR]..."));
    return text;
}

} // namespace

// Fixed sections surround two walks over commands(): the first writes the descriptions, the second
// collects the examples in a section of their own. Literals that begin with a request go out as
// they are, while names and texts taken from the commands pass through roff().
void writeManPage(QTextStream &out, const QString &version, const QString &date)
{
    // The version and date are written without roff(). The date is also unquoted, so it must be a
    // single word, or its remainder would become the next argument of .TH.
    out << ".TH VELTRANO\\-CLI 1 " << date << " \"veltrano\\-cli " << version << "\" \"User Commands\"\n"
        << ".SH NAME\n"
        << "veltrano\\-cli \\- the PX40213 configurator's tools for technicians, translators and scripts\n"
        << ".SH SYNOPSIS\n"
        << ".B veltrano\\-cli\n.I COMMAND\n.RI [ OPTIONS ]\n.RI [ ARGUMENTS ]\n.br\n"
        << ".B veltrano\\-cli help\n.RI [ COMMAND ]\n.br\n"
        << ".B veltrano\\-cli \\-\\-version\n"
        << ".SH DESCRIPTION\n";
    manBlocks(ToolDescription, out);
    out << ".SH COMMANDS\n";
    for (const Command *c : commands()) {
        // The summary, like the option helps and the negative text below, gets its full stop here.
        out << ".SS " << roff(c->name) << '\n' << manSynopsis(*c) << '\n' << ".PP\n" << roff(c->summary) << ".\n";
        manBlocks(c->description, out);
        if (!c->options.isEmpty()) {
            out << ".PP\nOptions:\n";
            manOptions(c->options, out);
        }
        // A null negative means that the command has no outcome of its own for status 1, as with
        // report, and the line is left out.
        if (c->negative)
            out << ".PP\nExit status 1: " << roff(c->negative) << ".\n";
    }
    out << ".SH OPTIONS\n"
        << "Before a command:\n";
    // The short letter is chosen by name: version gets V and anything else gets h. A further tool
    // option would need its own letter here.
    for (const Option &o : toolOptions())
        out << ".TP\n\\fB\\-" << (QByteArray(o.name) == "version" ? 'V' : 'h') << "\\fR, \\fB"
            << roff(QStringLiteral("--") + QLatin1String(o.name)) << "\\fR\n"
            << roff(o.help) << ".\n";
    out << ".PP\nEvery command takes \\fB\\-h\\fR and \\fB\\-\\-help\\fR, which describe it.\n";
    out << ".SH \"EXIT STATUS\"\nEvery command uses the same statuses:\n";
    for (const auto &[status, meaning] : exitStatuses())
        out << ".TP\n.B " << status << '\n' << roff(meaning) << '\n';
    // The files and environment sections are literal text, not drawn from the commands, so a
    // change to the folders or variables has to be repeated here by hand.
    out << ".SH FILES\n"
        << ".TP\n.I ~/.local/share/veltrano\n"
        << roff("The data folder of an installed copy: MASTER (firmware images), PROJECTS (one folder a project), "
                "LANGUAGE (language files) and the settings file Veltrano.xml. A copy that is not installed keeps "
                "them beside its executable when that folder is writable.")
        << '\n'
        << ".TP\n.I /usr/share/veltrano\n"
        << roff("The maker's files of an installed copy: language files, flags, the firmware image "
                "MASTER/sim40213.sim and the update tool TCP_40213_Update.exe. The user's own files override them "
                "by name.")
        << '\n'
        << ".TP\n.I PROJECT/bin/bank.bin\n"
        << roff("The configuration image that build-image and update write.") << '\n'
        << ".SH ENVIRONMENT\n"
        << ".TP\n.B XDG_DATA_HOME\n"
        << roff("Where the data folder of an installed copy is: $XDG_DATA_HOME/veltrano, ~/.local/share/veltrano when "
                "it is not set.")
        << '\n'
        << ".TP\n.B HOME\n"
        << roff("The home folder, for the data folder when XDG_DATA_HOME is not set.") << '\n'
        << ".TP\n.B PATH\n"
        << roff("Where ping and wine are looked for: ping for a user who may not send echo requests "
                "directly, wine for a Windows build of the update tool.")
        << '\n'
        << ".SH EXAMPLES\n";
    for (const Command *c : commands()) {
        // The arguments are printed after the tool's name, so an example may go on into a
        // pipeline, as the second one of show-image does.
        for (const Example &e : c->examples)
            // Left-adjusted, so that a command that wraps keeps single blanks between its words.
            out << ".PP\n"
                << roff(e.what) << ":\n.RS 4\n.ad l\n.B veltrano\\-cli " << roff(e.arguments) << "\n.ad\n.RE\n";
    }
    out << ".SH \"SEE ALSO\"\n"
        << ".BR veltrano (1),\n.BR ping (8),\n.BR wine (1)\n";
}

// Prints a shell script whose logic is fixed and whose tables come from commands(). The script
// first finds the command, lets a case branch set options, values and operands for it, and then
// completes an option's value, an option or an operand. Names are placed between single quotes, so
// they must not contain one.
void writeBashCompletion(QTextStream &out)
{
    // These words are a contract with the script: _veltrano_cli_value branches on them, and the
    // test for sub-command names lists them again. A new kind has to be added in all three places.
    auto kindWord = [](ValueKind k) {
        switch (k) {
        case ValueKind::None:
            return "none";
        case ValueKind::File:
            return "file";
        case ValueKind::Folder:
            return "folder";
        case ValueKind::Project:
            return "project";
        case ValueKind::Image:
            return "image";
        }
        // Reached only by a value outside the enumerators; the switch has no default, so a
        // compiler can warn of a kind that lacks a case.
        return "none";
    };
    QStringList top;
    for (const Command *c : commands()) {
        // A name with a blank is a sub-command, offered after its group and not as a first word.
        if (!QByteArray(c->name).contains(' '))
            top << QString::fromLatin1(c->name);
    }
    top << QStringLiteral("help");
    // Project names come from the data folder that the tool prints with --version, so the "data
    // folder: " line there must keep its wording. IFS is a newline so that names with blanks stay
    // whole, and += keeps the folders already gathered. A leading "--" moves the command to the
    // second word.
    out << "# bash completion for veltrano-cli, written from its commands' own descriptions.\n\n"
        << "_veltrano_cli_projects()\n{\n"
        << "    local data\n"
        << "    data=$(\"${COMP_WORDS[0]}\" --version 2>/dev/null | sed -n 's/^data folder: //p')\n"
        << "    [[ -n $data && -d $data/PROJECTS ]] || return\n"
        << "    local IFS=$'\\n'\n"
        << "    COMPREPLY+=($(cd \"$data/PROJECTS\" && compgen -d -- \"$cur\"))\n"
        << "}\n\n"
        << "_veltrano_cli_value()\n{\n"
        << "    case $1 in\n"
        << "    file | image) mapfile -t COMPREPLY < <(compgen -f -- \"$cur\") ;;\n"
        << "    folder) mapfile -t COMPREPLY < <(compgen -d -- \"$cur\") ;;\n"
        << "    project)\n"
        << "        mapfile -t COMPREPLY < <(compgen -d -- \"$cur\")\n"
        << "        _veltrano_cli_projects\n"
        << "        ;;\n"
        << "    esac\n"
        << "}\n\n"
        << "_veltrano_cli()\n{\n"
        << "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}\n"
        << "    local i=1 command='' options='' values='' operands='' done=0\n"
        << "    COMPREPLY=()\n"
        << "    [[ ${COMP_WORDS[1]:-} == -- ]] && i=2\n"
        << "    # The command: one word, or a group and its sub-command.\n"
        << "    if ((i < COMP_CWORD)); then\n"
        << "        command=${COMP_WORDS[i]}\n"
        << "        ((i++))\n"
        << "        case $command in\n";
    for (const Command *c : commands()) {
        // A command without a run function is a group. Its branch joins the next word to the name,
        // giving "group sub", but only once the cursor is past that word.
        if (c->run)
            continue;
        out << "        " << c->name << ")\n"
            << "            if ((i < COMP_CWORD)); then command+=\" ${COMP_WORDS[i]}\"; ((i++)); fi\n"
            << "            ;;\n";
    }
    // An empty command means that the cursor is still on the first word. After help, i already
    // points at the word behind it, so the top-level names are offered there.
    out << "        esac\n"
        << "    fi\n"
        << "    case $command in\n"
        << "    '')\n"
        << "        if [[ $cur == -* ]]; then\n"
        << "            mapfile -t COMPREPLY < <(compgen -W '-h --help -V --version' -- \"$cur\")\n"
        << "        else\n"
        << "            mapfile -t COMPREPLY < <(compgen -W '" << top.join(u' ') << "' -- \"$cur\")\n"
        << "        fi\n"
        << "        return\n"
        << "        ;;\n"
        << "    help)\n"
        << "        ((COMP_CWORD == i)) && mapfile -t COMPREPLY < <(compgen -W '" << top.join(u' ')
        << "' -- \"$cur\")\n";
    for (const Command *c : commands()) {
        if (c->run)
            continue;
        QStringList subs;
        // Drops the group's own name: "group sub" leaves "sub".
        for (const Command *s : subCommands(*c))
            subs << QString::fromLatin1(s->name).section(u' ', 1);
        // One word further on, help completes the sub-commands, provided that the word before the
        // cursor is this group.
        out << "        ((COMP_CWORD == i + 1)) && [[ ${COMP_WORDS[i]} == " << c->name
            << " ]] && mapfile -t COMPREPLY < <(compgen -W '" << subs.join(u' ') << "' -- \"$cur\")\n";
    }
    out << "        return\n"
        << "        ;;\n";
    for (const Command *c : commands()) {
        QStringList options {QStringLiteral("-h"), QStringLiteral("--help")}, values;
        for (const Option &o : c->options) {
            options << QStringLiteral("--") + QLatin1String(o.name);
            // Each entry pairs an option with the kind of its value, as in --output=file, and the
            // script cuts it at the equals sign. Kind none completes nothing, but the entry is
            // still needed: it tells the script to skip the value when it counts operands.
            if (o.valueName)
                values << QStringLiteral("--%1=%2").arg(QLatin1String(o.name), QLatin1String(kindWord(o.kind)));
        }
        QStringList operands;
        for (const Operand &o : c->operands) {
            operands << QLatin1String(kindWord(o.kind));
            // The dots are a word of their own after the kind they repeat, so a repeated file
            // operand reads "file ...".
            if (o.count == Operand::Many)
                operands << QStringLiteral("...");
        }
        // For a group the same variable holds sub-command names instead of kinds. The script tells
        // them apart by the first word, so the first sub-command must not be named like a kind.
        if (!c->run) {
            for (const Command *s : subCommands(*c))
                operands << QString::fromLatin1(s->name).section(u' ', 1);
        }
        // The quotes make a name with a blank a single case pattern.
        out << "    '" << c->name << "')\n"
            << "        options='" << options.join(u' ') << "'\n"
            << "        values='" << values.join(u' ') << "'\n"
            << "        operands='" << operands.join(u' ') << "'\n"
            << "        ;;\n";
    }
    // Operands are counted in n, passing over options and their values; after "--" words with a
    // hyphen count too, and a lone "-" does in either case. With the dots at index w, n is held at
    // w - 1: for "project file ..." a count of 3 becomes 1, so every later operand completes as a
    // file.
    out << "    *) return ;;\n"
        << "    esac\n"
        << "    # The value of an option that takes one.\n"
        << "    local v\n"
        << "    for v in $values; do\n"
        << "        if [[ $prev == \"${v%%=*}\" ]]; then\n"
        << "            _veltrano_cli_value \"${v#*=}\"\n"
        << "            return\n"
        << "        fi\n"
        << "    done\n"
        << "    if [[ $cur == -* ]]; then\n"
        << "        mapfile -t COMPREPLY < <(compgen -W \"$options\" -- \"$cur\")\n"
        << "        return\n"
        << "    fi\n"
        << "    # Which operand this is: the words since the command that are neither options nor their values.\n"
        << "    local n=0 w skip=0\n"
        << "    for ((; i < COMP_CWORD; i++)); do\n"
        << "        w=${COMP_WORDS[i]}\n"
        << "        if ((skip)); then skip=0; continue; fi\n"
        << "        if ((done == 0)) && [[ $w == -- ]]; then done=1; continue; fi\n"
        << "        if ((done == 0)) && [[ $w == -?* ]]; then\n"
        << "            for v in $values; do [[ $w == \"${v%%=*}\" ]] && skip=1; done\n"
        << "            continue\n"
        << "        fi\n"
        << "        ((n++))\n"
        << "    done\n"
        << "    local kinds=($operands) last=''\n"
        << "    if [[ ${kinds[1]:-} != ... && ${kinds[0]:-none} != none && ${kinds[0]} != file && ${kinds[0]} != "
           "folder && "
           "${kinds[0]} != project && ${kinds[0]} != image ]]; then\n"
        << "        ((n == 0)) && mapfile -t COMPREPLY < <(compgen -W \"$operands\" -- \"$cur\")\n"
        << "        return\n"
        << "    fi\n"
        << "    for ((w = 0; w < ${#kinds[@]}; w++)); do\n"
        << "        [[ ${kinds[w]} == ... ]] && { ((n >= w - 1)) && n=$((w - 1)); break; }\n"
        << "    done\n"
        << "    [[ -n ${kinds[n]:-} ]] && _veltrano_cli_value \"${kinds[n]}\"\n"
        << "}\n"
        << "complete -F _veltrano_cli veltrano-cli\n";
}

} // namespace cli
