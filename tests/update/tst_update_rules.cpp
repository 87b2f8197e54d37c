/*
 * Feeds address texts, project settings and scripted echo replies to Valid_IP, toolCommand,
 * missingFiles and Ping_Device, and compares the whole outcome, including what comes back for
 * refused input. The update tool is never started; its command is compared as text and as an
 * argument list, and the file check runs in a temporary directory. Ping_Device is given no echo
 * client, so one has to be in place before each call: scripted in two tests, and the system's own
 * in the last, which pings loopback.
 */
#include "app/UComon.h"
#include "lang/texts/BootTexts.h"
#include "platform/IcmpEchoClient.h"
#include "support/TestSupport.h"
#include "update/IpAddress.h"
#include "update/PingProcedure.h"
#include "update/ToolCommand.h"

#include <QProcess>
#include <QTest>

using namespace boottcp;
using Reply = platform::EchoClient::Reply;

Q_DECLARE_METATYPE(Reply)

Q_DECLARE_METATYPE(PingVerdict)

// The widget-free rules of Update Device: the address check, the ping procedure (with a
// scripted echo client and a clock the test moves) and the update tool's command line.
class TestUpdateRules : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls the slot ending in _data first, then runs the slot of the same name once per
    // row. A renamed slot needs its partner renamed too.
    void validIp_data();
    void validIp();
    void commandLine_data();
    void commandLine();
    void missingFilesAreNamed();
    void pingProcedure_data();
    void pingProcedure();
    void closingTheDialogAbandonsThePing();
    void pingsLoopbackForReal();
};

// The parts column is what the split leaves, and it is filled for invalid addresses as well. The
// first three parts each end at a dot; the fourth takes the rest of the text.
void TestUpdateRules::validIp_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QStringList>("parts");
    QTest::newRow("plain") << "192.168.2.205" << true << QStringList {"192", "168", "2", "205"};
    QTest::newRow("blanks around parts and ends") << " 10 . 0 .0. 7 " << true << QStringList {"10", "0", "0", "7"};
    QTest::newRow("control characters at the ends") << "\t10.0.0.7\r\n" << true << QStringList {"10", "0", "0", "7"};
    QTest::newRow("lowest and highest") << "0.255.0.255" << true << QStringList {"0", "255", "0", "255"};
    // The parts are whole integers: hexadecimal, a sign and leading zeros count.
    QTest::newRow("whole-integer forms") << "$FF.0x0A.+1.007" << true << QStringList {"$FF", "0x0A", "+1", "007"};
    QTest::newRow("octet above 255") << "300.1.1.1" << false << QStringList {"300", "1", "1", "1"};
    QTest::newRow("negative octet") << "1.-1.1.1" << false << QStringList {"1", "-1", "1", "1"};
    // The 3 has no dot after it, so it is not kept as the third part, and the last two stay empty.
    QTest::newRow("three parts") << "1.2.3" << false << QStringList {"1", "2", "", ""};
    // The fourth part takes everything after the third dot, here "4.5", which is not a whole
    // number.
    QTest::newRow("five parts") << "1.2.3.4.5" << false << QStringList {"1", "2", "3", "4.5"};
    QTest::newRow("letters") << "a.b.c.d" << false << QStringList {"a", "b", "c", "d"};
    QTest::newRow("empty part") << "1..2.3" << false << QStringList {"1", "", "2", "3"};
    QTest::newRow("empty") << "" << false << QStringList {"", "", "", ""};
    // Without a dot even the first part stays empty; the text is not returned in it.
    QTest::newRow("no dot") << "192168" << false << QStringList {"", "", "", ""};
}

void TestUpdateRules::validIp()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QStringList, parts);
    const IpParts result = Valid_IP(text);
    QCOMPARE(result.valid, valid);
    QCOMPARE(QStringList(result.parts.begin(), result.parts.end()), parts);
}

// The four options stand for FW, FR, PW and PR, in that order. A cleared one becomes NO instead of
// vanishing, so the two paths stay the seventh and eighth arguments.
void TestUpdateRules::commandLine_data()
{
    QTest::addColumn<QString>("exeDir");
    QTest::addColumn<QString>("project");
    QTest::addColumn<QStringList>("octets");
    QTest::addColumn<QList<bool>>("options");
    QTest::addColumn<QString>("parameters");
    QTest::addColumn<QStringList>("arguments");

    const QStringList address {"192", "168", "2", "205"};
    QTest::newRow("all ticked")
        << "/opt/velt"
        << "Demo" << address << QList<bool> {true, true, true, true}
        << R"(192.168.2.205 2007 FW FR PW PR "/opt/velt/MASTER/sim40213.sim" "/opt/velt/PROJECTS/Demo/bin/bank.bin")"
        << QStringList {"192.168.2.205", "2007", "FW", "FR", "PW", "PR", "/opt/velt/MASTER/sim40213.sim",
               "/opt/velt/PROJECTS/Demo/bin/bank.bin"};
    QTest::newRow("all cleared")
        << "/opt/velt"
        << "Demo" << address << QList<bool> {false, false, false, false}
        << R"(192.168.2.205 2007 NO NO NO NO "/opt/velt/MASTER/sim40213.sim" "/opt/velt/PROJECTS/Demo/bin/bank.bin")"
        << QStringList {"192.168.2.205", "2007", "NO", "NO", "NO", "NO", "/opt/velt/MASTER/sim40213.sim",
               "/opt/velt/PROJECTS/Demo/bin/bank.bin"};
    QTest::newRow("read-backs cleared")
        << "/opt/velt"
        << "Demo" << address << QList<bool> {true, false, true, false}
        << R"(192.168.2.205 2007 FW NO PW NO "/opt/velt/MASTER/sim40213.sim" "/opt/velt/PROJECTS/Demo/bin/bank.bin")"
        << QStringList {"192.168.2.205", "2007", "FW", "NO", "PW", "NO", "/opt/velt/MASTER/sim40213.sim",
               "/opt/velt/PROJECTS/Demo/bin/bank.bin"};
    // Blanks inside the paths make the quotes in the parameter string necessary; the argument list
    // carries the same paths without quotes.
    QTest::newRow("paths with blanks")
        << "/home/tech/Veltrano Tools"
        << "Hall A" << QStringList {"10", "0", "0", "7"} << QList<bool> {true, true, true, true}
        << R"(10.0.0.7 2007 FW FR PW PR "/home/tech/Veltrano Tools/MASTER/sim40213.sim" "/home/tech/Veltrano Tools/PROJECTS/Hall A/bin/bank.bin")"
        << QStringList {"10.0.0.7", "2007", "FW", "FR", "PW", "PR", "/home/tech/Veltrano Tools/MASTER/sim40213.sim",
               "/home/tech/Veltrano Tools/PROJECTS/Hall A/bin/bank.bin"};
}

void TestUpdateRules::commandLine()
{
    QFETCH(QString, exeDir);
    QFETCH(QString, project);
    QFETCH(QStringList, octets);
    QFETCH(QList<bool>, options);
    QFETCH(QString, parameters);
    QFETCH(QStringList, arguments);

    UComon state(exeDir);
    state.ProjectName = project;
    state.ProjectDir = state.ProjectsDir + u'/' + project;
    // Octets and options are handed over by position, so each row must supply four of both; a
    // shorter list would be indexed past its end.
    const ToolCommand c = toolCommand(state, {octets[0], octets[1], octets[2], octets[3]},
        UpdateOptions {options[0], options[1], options[2], options[3]});
    // The program path is kept apart: it appears in neither the parameter string nor the argument
    // list.
    QCOMPARE(c.program, exeDir + QStringLiteral("/TCP_40213_Update.exe"));
    QCOMPARE(c.parameters, parameters);
    QCOMPARE(c.arguments, arguments);
    // The string a person copies splits, on its blanks and quotes, into what the tool gets.
    QCOMPARE(QProcess::splitCommand(c.parameters), c.arguments);
}

// One command is checked three times while files appear on disk, so missingFiles has to look at
// the disk on each call. With both absent, the firmware image is listed first.
void TestUpdateRules::missingFilesAreNamed()
{
    testsupport::TempExeDir dir;
    UComon state(dir.path());
    state.ProjectDir = dir.filePath(QStringLiteral("PROJECTS/P"));
    const ToolCommand c = toolCommand(state, {"10", "0", "0", "7"}, UpdateOptions {});
    QCOMPARE(missingFiles(c), (QStringList {c.firmwareImage, c.configurationImage}));
    dir.write(QStringLiteral("PROJECTS/P/bin/bank.bin"), "image");
    QCOMPARE(missingFiles(c), QStringList {c.firmwareImage});
    dir.write(QStringLiteral("MASTER/sim40213.sim"), "firmware");
    QCOMPARE(missingFiles(c), QStringList());

    // A blank typed around an octet stays in the string shown, not in the tool's argument.
    const ToolCommand typed = toolCommand(state, {" 10", "0", "0", "7 "}, UpdateOptions {});
    // " 10" and "7 " are joined as typed, and the separator adds a second blank before 2007. The
    // FW shows that default options have the first one ticked.
    QVERIFY(typed.parameters.startsWith(QStringLiteral(" 10.0.0.7  2007 FW ")));
    QCOMPARE(typed.arguments.first(), QStringLiteral("10.0.0.7"));
}

// The last reply of a script repeats for as long as echoes are sent, which is how a single
// answered entry yields two answers.
void TestUpdateRules::pingProcedure_data()
{
    QTest::addColumn<QList<Reply>>("script");
    QTest::addColumn<PingVerdict>("verdict");
    QTest::addColumn<int>("echoes");
    QTest::addColumn<int>("answers");
    const Reply answered {17, QString()};
    const Reply silent {0, QString()};
    const Reply failed {0, QStringLiteral("\"x\" does not resolve")};
    QTest::newRow("found after two answers") << QList<Reply> {answered} << PingVerdict::Found << 2 << 2;
    // Each unanswered echo waits its 400 ms, then 10 ms of message processing: the 25th
    // ends past the 10 s.
    QTest::newRow("never answers") << QList<Reply> {silent} << PingVerdict::NotFound << 25 << 0;
    QTest::newRow("silent, then two answers") << QList<Reply> {silent, answered} << PingVerdict::Found << 3 << 2;
    // The verdict comes from the last reply.
    QTest::newRow("one answer, then silence") << QList<Reply> {answered, silent} << PingVerdict::NotFound << 26 << 1;
    QTest::newRow("error") << QList<Reply> {failed} << PingVerdict::Error << 1 << 0;
    // An error ends the procedure at once, but the answer counted before it is kept.
    QTest::newRow("error after an answer") << QList<Reply> {answered, failed} << PingVerdict::Error << 2 << 1;
}

void TestUpdateRules::pingProcedure()
{
    QFETCH(QList<Reply>, script);
    QFETCH(PingVerdict, verdict);
    QFETCH(int, echoes);
    QFETCH(int, answers);
    testsupport::SteppingClock clock;
    testsupport::ScriptedEchoClient echo;
    echo.script = script;
    // Only a silent reply costs the full wait. After one answer, 24 silent echoes take 24 x 410 =
    // 9840 ms, still inside the 10 s, so a 25th follows and the total is 26.
    echo.onSend = [&clock](const Reply &reply) {
        if (reply.bytesReceived == 0 && !reply.failed())
            clock.now += EchoWaitMs;
    };

    const PingResult result = Ping_Device(QStringLiteral("192.168.2.205"));
    QCOMPARE(result.verdict, verdict);
    QCOMPARE(result.echoes, echoes);
    QCOMPARE(result.answers, answers);
    QCOMPARE(result.error, verdict == PingVerdict::Error ? QStringLiteral("\"x\" does not resolve") : QString());
    // One host, the address text as each echo's data, the 400 ms wait.
    QCOMPARE(echo.hosts, QStringList(echoes, QStringLiteral("192.168.2.205")));
    QCOMPARE(echo.data, QList<QByteArray>(echoes, "192.168.2.205"));
    QCOMPARE(echo.timeouts, QList<int>(echoes, EchoWaitMs));
}

// The same script without the callback ends in Found after two echoes. Here the callback reports
// the closing after the first, and one answer is not enough for Found.
void TestUpdateRules::closingTheDialogAbandonsThePing()
{
    testsupport::SteppingClock clock;
    testsupport::ScriptedEchoClient echo;
    echo.script = {Reply {17, QString()}};
    const PingResult result = Ping_Device(QStringLiteral("10.0.0.7"), [] { return true; });
    QCOMPARE(result.verdict, PingVerdict::NotFound);
    QCOMPARE(result.echoes, 1);
}

void TestUpdateRules::pingsLoopbackForReal()
{
    platform::IcmpEchoClient client;
    platform::installEchoClient(&client);
    const PingResult result = Ping_Device(QStringLiteral("127.0.0.1"));
    // The client is a local object, so it is uninstalled before the checks: QSKIP and a failed
    // QCOMPARE return early and would leave a dangling pointer installed.
    platform::installEchoClient(nullptr);
    // Some systems do not let an ordinary process send ICMP echoes; that skips the test instead of
    // failing it.
    if (result.error.contains(QStringLiteral("cannot send ICMP echo requests")))
        QSKIP(qPrintable(result.error));
    QCOMPARE(result.verdict, PingVerdict::Found);
    QCOMPARE(result.echoes, 2);
    QCOMPARE(verdictText(result.verdict), int(TxtDeviceFound));
}

// This main creates a QCoreApplication without a GUI, so the tests need no display.
QTEST_GUILESS_MAIN(TestUpdateRules)
#include "tst_update_rules.moc"
